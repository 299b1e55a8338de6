// The CPU backend's fast texture sampling against its general sampler: the
// same fetches, with fast sampling on and off, must agree bit for bit for
// every filter, address mode, channel count and resource kind, at random
// coordinates and at the ones where rounding decides (texel centres, weight
// quantisation steps, edges, NaN and infinities).

#include <cmath>
#include <limits>
#include <random>

#include "CpuTestSupport.h"

namespace gpu::testing {
namespace {

// One configuration to sample: the texture's filter, address mode, coordinate normalisation,
// channel count, resource kind and size in texels.
struct PathCase {
    const char* what;
    cudaTextureFilterMode filter;
    cudaTextureAddressMode address;
    bool normalized;
    int channels;
    bool pitched;  // a Pitch2D resource with padded rows instead of an array
    int width, height;
    // Compared with the clampLinear flag the runtime sets at creation; in the table below it is
    // true only for linear filtering of four channels with clamp addressing or unnormalised
    // coordinates.
    bool fastPath;  // whether the texture qualifies for the fast path
};

// 32-bit float channels: x always, y from two channels on, z and w from three on, so 1 gives {32,
// 0, 0, 0}, 2 gives {32, 32, 0, 0} and 4 gives four 32-bit channels.
cudaChannelFormatDesc channelDesc(int channels)
{
    return {32, channels > 1 ? 32 : 0, channels > 2 ? 32 : 0, channels > 2 ? 32 : 0, cudaChannelFormatKindFloat};
}

// Texels of mixed sign and magnitude, with -0, NaNs (a signalling one, which
// filtering quiets) and an infinity among them.
std::vector<float> texelValues(std::size_t count, std::mt19937& random)
{
    // Indices count floats, not texels: with four channels index 4 is texel 1's x, 9 is texel 2's
    // y and 14 is texel 3's z; index 0 is written unguarded, so count must be at least 1.
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    std::vector<float> values(count);
    for (float& v : values) v = value(random);
    values[0] = -0.0f;
    if (count > 4) values[4] = std::numeric_limits<float>::signaling_NaN();
    if (count > 9) values[9] = std::numeric_limits<float>::quiet_NaN();
    if (count > 14) values[14] = -std::numeric_limits<float>::infinity();
    return values;
}

// Coordinates in texel units along one axis of n texels, scaled to the
// texture's coordinate space afterwards.
std::vector<float> axisCoordinates(int n, std::mt19937& random)
{
    std::vector<float> coords;
    // Centres from k = -2 to n + 2 reach two texels past each edge; per centre the offsets give
    // the centre itself, where the blended pair changes, half and one 1/256 weight step beside it,
    // equal weights at ±0.5, and just short of the next centre, 8 (n + 5) points in all, 48 for n
    // = 1.
    for (int k = -2; k <= n + 2; ++k) {
        const float centre = k + 0.5f;
        for (float d : {0.0f, 1.0f / 512, -1.0f / 512, 1.0f / 256, 0.25f, 0.5f, -0.5f, 0.999f}) {
            coords.push_back(centre + d);
        }
    }
    // 200 random points reaching 0.3 n + 2 texels past each side, -5 to 15 for n = 10.
    std::uniform_real_distribution<float> anywhere(-0.3f * n - 2.0f, 1.3f * n + 2.0f);
    for (int i = 0; i < 200; ++i) coords.push_back(anywhere(random));
    return coords;
}

// One runtime serves every case in the table, so per-case state such as the fast-sampling switch
// has to be put back at the end of each case.
class CpuSamplingPathsTest : public ::testing::Test {
protected:
    std::vector<float4> sample(cudaTextureObject_t texture, const std::vector<float>& coords)
    {
        return sampleThroughKernel(runtime, texture, coords);
    }

    CpuRuntime runtime;
};

TEST_F(CpuSamplingPathsTest, FastSamplingMatchesTheGeneralSamplerBitForBit)
{
    const auto lin = cudaFilterModeLinear;
    const auto point = cudaFilterModePoint;
    // The rows marked clamps are unnormalised wrap and mirror and still expect the fast path;
    // normalised wrap, mirror and border, point filtering and one or two channels expect the
    // general one.
    const PathCase cases[] = {
        {"the effect's textures", lin, cudaAddressModeClamp, true, 4, false, 37, 23, true},
        {"one column", lin, cudaAddressModeClamp, true, 4, false, 1, 31, true},
        {"one row", lin, cudaAddressModeClamp, true, 4, false, 17, 1, true},
        {"pitched rows", lin, cudaAddressModeClamp, true, 4, true, 10, 9, true},
        {"unnormalised", lin, cudaAddressModeClamp, false, 4, false, 13, 7, true},
        {"unnormalised wrap clamps", lin, cudaAddressModeWrap, false, 4, false, 13, 7, true},
        {"unnormalised mirror clamps", lin, cudaAddressModeMirror, false, 4, false, 5, 6, true},
        {"wrap", lin, cudaAddressModeWrap, true, 4, false, 13, 7, false},
        {"mirror", lin, cudaAddressModeMirror, true, 4, false, 13, 7, false},
        {"border", lin, cudaAddressModeBorder, true, 4, false, 13, 7, false},
        {"point", point, cudaAddressModeClamp, true, 4, false, 13, 7, false},
        {"one channel", lin, cudaAddressModeClamp, true, 1, false, 13, 7, false},
        {"two channels", lin, cudaAddressModeClamp, true, 2, true, 8, 7, false},
    };
    // Fixed seed, so texel values and random coordinates repeat from run to run.
    std::mt19937 random(20261212);
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t elementSize = c.channels * sizeof(float);
        const std::size_t rowBytes = c.width * elementSize;
        const std::vector<float> texels =
            texelValues(static_cast<std::size_t>(c.width) * c.height * c.channels, random);

        cudaResourceDesc resource{};
        cudaArray_t array = nullptr;
        void* memory = nullptr;
        const cudaChannelFormatDesc format = channelDesc(c.channels);
        if (c.pitched) {
            // Rows rounded up to 64 bytes plus another 64 of padding, so texels must be found by
            // pitch rather than packed: a 10-texel, four-channel row of 160 bytes gets a pitch of
            // 256.
            const std::size_t pitch = (rowBytes + 63) / 64 * 64 + 64;
            ASSERT_EQ(runtime.malloc(&memory, pitch * c.height), cudaSuccess);
            ASSERT_EQ(
                runtime.memcpy2D(memory, pitch, texels.data(), rowBytes, rowBytes, c.height, cudaMemcpyHostToDevice),
                cudaSuccess);
            resource = pitch2DResource(memory, c.width, c.height, pitch);
            // pitch2DResource sets a float4 format; the case's own channel format replaces it.
            resource.res.pitch2D.desc = format;
        } else {
            ASSERT_EQ(runtime.mallocArray(&array, &format, c.width, c.height), cudaSuccess);
            ASSERT_EQ(runtime.memcpy2DToArray(array, 0, 0, texels.data(), rowBytes, rowBytes, c.height,
                                              cudaMemcpyHostToDevice),
                      cudaSuccess);
            resource = arrayResource(array);
        }
        cudaTextureDesc desc = textureDesc(c.filter, c.address, c.normalized);
        desc.borderColor[0] = 0.5f;
        // A -0 component checks that the sign of zero in the border colour survives, since results
        // are compared by bits.
        desc.borderColor[3] = -0.0f;
        cudaTextureObject_t texture = 0;
        ASSERT_EQ(runtime.createTextureObject(&texture, &resource, &desc), cudaSuccess);
        ASSERT_EQ(runtime.findTexture(texture)->clampLinear, c.fastPath);

        // Every x against a few rows and every y against a few columns, plus
        // coordinates no texture size reaches.
        const float sx = c.normalized ? 1.0f / c.width : 1.0f;
        const float sy = c.normalized ? 1.0f / c.height : 1.0f;
        const std::vector<float> xs = axisCoordinates(c.width, random);
        const std::vector<float> ys = axisCoordinates(c.height, random);
        std::vector<float> coords;
        // Each iteration adds two fetches: x with a y cycled modulo ys.size(), and x along row 0's
        // centre, 0.5 in texel units.
        for (std::size_t i = 0; i < xs.size(); ++i) {
            coords.insert(coords.end(), {xs[i] * sx, ys[i % ys.size()] * sy, xs[i] * sx, 0.5f * sy});
        }
        // The same for y, paired with a cycled x and with column 0's centre.
        for (std::size_t i = 0; i < ys.size(); ++i) {
            coords.insert(coords.end(), {xs[i % xs.size()] * sx, ys[i] * sy, 0.5f * sx, ys[i] * sy});
        }
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Six raw, unscaled fetches: NaN, opposite infinities both ways, near float-max
        // magnitudes, subnormals and the two signed zeros.
        coords.insert(coords.end(), {nan, nan, inf, -inf, -inf, inf, 3e38f, -3e38f, 1e-40f, -1e-40f, 0.0f, -0.0f});

        // Fast path first, then the general one, then fast sampling on again for the next case.
        runtime.setFastSampling(true);
        const std::vector<float4> fast = sample(texture, coords);
        runtime.setFastSampling(false);
        const std::vector<float4> general = sample(texture, coords);
        runtime.setFastSampling(true);
        ASSERT_EQ(fast.size(), general.size());
        int mismatches = 0;
        // Reporting stops after five mismatching fetches to keep the output short; fetch i used
        // coords[2 i] and coords[2 i + 1].
        for (std::size_t i = 0; i < fast.size() && mismatches < 5; ++i) {
            if (sameBits(fast[i], general[i])) continue;
            ++mismatches;
            ADD_FAILURE() << "fetch at (" << coords[2 * i] << ", " << coords[2 * i + 1] << "): fast " << fast[i].x
                          << " " << fast[i].y << " " << fast[i].z << " " << fast[i].w << ", general " << general[i].x
                          << " " << general[i].y << " " << general[i].z << " " << general[i].w;
        }

        // Only one of array and memory was allocated in this case; the other is still null.
        runtime.destroyTextureObject(texture);
        runtime.freeArray(array);
        runtime.free(memory);
    }
}

}  // namespace
}  // namespace gpu::testing
