// Texture fetches of the CPU backend against CUDA's documented sampling:
// texel centres, linear weights quantised to 1/256, address modes, point
// filtering, and handles that are not textures.

#include <cmath>
#include <limits>
#include <set>

#include "CpuTestSupport.h"
#include "gpu/CpuDevice.h"

namespace gpu::testing {
namespace {

// A 4 x 2 float4 texture: texel (i, j) holds (256 i, 10 j, 1, -2), so a blend
// of columns shows in x and a blend of rows in y.
constexpr int texWidth = 4;
constexpr int texHeight = 2;

// Row-major with j outer, so texel (i, j) sits at index j * 4 + i.
std::vector<float4> gridTexels()
{
    std::vector<float4> texels;
    for (int j = 0; j < texHeight; ++j) {
        for (int i = 0; i < texWidth; ++i) texels.push_back({256.0f * i, 10.0f * j, 1.0f, -2.0f});
    }
    return texels;
}

class CpuTextureTest : public ::testing::Test {
protected:
    // A new 4 x 2 array before every test, with makeArray's default flags.
    void SetUp() override { array = makeArray(runtime, texWidth, texHeight, gridTexels()); }

    // Each call creates another texture on the fixture's array; none is destroyed here.
    cudaTextureObject_t makeTexture(const cudaTextureDesc& desc)
    {
        const cudaResourceDesc resource = arrayResource(array);
        cudaTextureObject_t texture = 0;
        EXPECT_EQ(runtime.createTextureObject(&texture, &resource, &desc, nullptr), cudaSuccess);
        return texture;
    }

    std::vector<float4> sample(cudaTextureObject_t texture, const std::vector<float>& coords)
    {
        return sampleThroughKernel(runtime, texture, coords);
    }

    CpuRuntime runtime;
    cudaArray_t array = nullptr;
};

// Only the x and y channels of the fetch are checked.
struct SampleCase {
    const char* what;
    cudaTextureFilterMode filter;
    cudaTextureAddressMode address;
    bool normalized;
    float u, v;
    float expectX, expectY;
};

TEST_F(CpuTextureTest, SamplesAsCudaDocuments)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Linear maps u to u × 4 − 0.5 texels: 1.5/4 gives 1.0, column 1 alone, 256; 1.75/4 gives
    // 1.25, 256 + 64 = 320; 0.45 gives 1.3, weight 76.8 rounded to 77/256, 256 + 77 = 333. v =
    // 0.25 gives row 0 exactly, v = 0.5 gives halfway between 0 and 10, 5.
    const SampleCase cases[] = {
        {"texel centre is exact", cudaFilterModeLinear, cudaAddressModeClamp, true, 1.5f / 4, 0.25f, 256, 0},
        {"quarter between columns", cudaFilterModeLinear, cudaAddressModeClamp, true, 1.75f / 4, 0.25f, 320, 0},
        {"weight rounded to 77/256, not 0.3", cudaFilterModeLinear, cudaAddressModeClamp, true, 0.45f, 0.25f, 333, 0},
        {"between columns and rows", cudaFilterModeLinear, cudaAddressModeClamp, true, 1.75f / 4, 0.5f, 320, 5},
        {"clamp: half a texel inside the edge", cudaFilterModeLinear, cudaAddressModeClamp, true, 0.1f, 0.25f, 0, 0},
        {"clamp: left of the image", cudaFilterModeLinear, cudaAddressModeClamp, true, -0.5f, 0.25f, 0, 0},
        {"clamp: right of and below the image", cudaFilterModeLinear, cudaAddressModeClamp, true, 1.2f, 3.0f, 768, 10},
        {"wrap: blends across the edge", cudaFilterModeLinear, cudaAddressModeWrap, true, 0.0f, 0.25f, 384, 0},
        {"wrap: one period on", cudaFilterModeLinear, cudaAddressModeWrap, true, 1.375f, 0.25f, 256, 0},
        {"mirror: repeats the edge texel", cudaFilterModeLinear, cudaAddressModeMirror, true, 0.0f, 0.25f, 0, 0},
        {"mirror: first texel beyond the edge", cudaFilterModeLinear, cudaAddressModeMirror, true, 1.125f, 0.25f, 768,
         0},
        {"mirror: second texel beyond the edge", cudaFilterModeLinear, cudaAddressModeMirror, true, 1.375f, 0.25f, 512,
         0},
        {"border: blends toward the border colour", cudaFilterModeLinear, cudaAddressModeBorder, true, 0.0f, 0.25f, 500,
         1000},
        {"point: floor of the texel coordinate", cudaFilterModePoint, cudaAddressModeClamp, true, 0.49f, 0.74f, 256,
         10},
        {"point: clamped beyond the right edge", cudaFilterModePoint, cudaAddressModeClamp, true, 1.0f, 0.25f, 768, 0},
        {"point: border outside", cudaFilterModePoint, cudaAddressModeBorder, true, -0.1f, 0.25f, 1000, 2000},
        {"unnormalised: texel centre", cudaFilterModeLinear, cudaAddressModeClamp, false, 2.5f, 1.5f, 512, 10},
        {"unnormalised: wrap silently clamps", cudaFilterModeLinear, cudaAddressModeWrap, false, 5.5f, 0.5f, 768, 0},
        {"NaN coordinate reads as 0", cudaFilterModeLinear, cudaAddressModeClamp, true, nan, 0.25f, 0, 0},
        {"infinite coordinate clamps", cudaFilterModeLinear, cudaAddressModeClamp, true,
         std::numeric_limits<float>::infinity(), 0.25f, 768, 0},
    };
    // Wrap at u = 0 gives −0.5, half column 3 and half column 0, 384; mirror at 1.125 gives 4.0,
    // reflected onto column 3, 768, and at 1.375 gives 5.0, column 2, 512; border at u = 0 blends
    // half the border (1000, 2000) with column 0, (500, 1000).
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Point takes the floor of u × 4 without the half-texel shift: 0.49 gives 1.96, column 1,
        // and v = 0.74 gives 1.48, row 1.
        cudaTextureDesc desc = textureDesc(c.filter, c.address, c.normalized);
        // x and y of the border colour differ, so a border contribution shows in both checked
        // channels.
        desc.borderColor[0] = 1000.0f;
        desc.borderColor[1] = 2000.0f;
        // One fetch per case; the texture made here stays alive for the rest of the test.
        const float4 texel = sample(makeTexture(desc), {c.u, c.v})[0];
        EXPECT_EQ(texel.x, c.expectX);
        EXPECT_EQ(texel.y, c.expectY);
    }
}

TEST_F(CpuTextureTest, EveryTexelCentreReturnsTheStoredTexelBitExactly)
{
    // Odd sizes make (x + 0.5) / width inexact in float; the rounded weights
    // still land on the texel. A NaN and an Inf neighbour must not leak in.
    const int width = 37;
    const int height = 3;
    std::vector<float4> texels;
    // Every texel differs, and w is -0 so a lost sign shows in the bit comparison.
    for (int i = 0; i < width * height; ++i) texels.push_back({i * 0.37f, -i * 1e-3f, 1.0f / (i + 1), -0.0f});
    texels[5].x = std::numeric_limits<float>::quiet_NaN();
    // The texels around these must still come back bit-exact, so a zero-weight neighbour must not
    // be multiplied in, as 0 × Inf and 0 × NaN are NaN.
    texels[6].y = std::numeric_limits<float>::infinity();
    cudaArray_t odd = makeArray(runtime, width, height, texels);
    const cudaResourceDesc resource = arrayResource(odd);
    const cudaTextureDesc desc = textureDesc(cudaFilterModeLinear, cudaAddressModeClamp, true);
    cudaTextureObject_t texture = 0;
    ASSERT_EQ(runtime.createTextureObject(&texture, &resource, &desc, nullptr), cudaSuccess);

    std::vector<float> coords;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            coords.push_back((x + 0.5f) / width);
            coords.push_back((y + 0.5f) / height);
        }
    }
    const std::vector<float4> out = sample(texture, coords);
    for (int i = 0; i < width * height; ++i) {
        // Texel 5's x is NaN and its payload is not compared; its y, z and w go unchecked too.
        if (i == 5) {
            EXPECT_TRUE(std::isnan(out[i].x));
            continue;
        }
        EXPECT_TRUE(sameBits(out[i], texels[i])) << "texel " << i;
    }
}

TEST_F(CpuTextureTest, HandleZeroAndDestroyedTexturesReadZero)
{
    cudaTextureObject_t texture = makeTexture(textureDesc(cudaFilterModeLinear, cudaAddressModeClamp, true));
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(runtime.destroyTextureObject(texture), cudaSuccess);
    // Handle 0 and the destroyed handle both fetch zeros.
    for (cudaTextureObject_t handle : {cudaTextureObject_t{0}, texture}) {
        const float4 texel = sample(handle, {0.375f, 0.25f})[0];
        EXPECT_TRUE(sameBits(texel, float4{0, 0, 0, 0}));
    }
    // Neither fetch raises a fault at synchronisation.
    EXPECT_EQ(runtime.streamSynchronize(nullptr), cudaSuccess);
    // A second destroy of the same handle is refused.
    EXPECT_EQ(runtime.destroyTextureObject(texture), cudaErrorInvalidValue);
}

TEST_F(CpuTextureTest, LiveTexturesKeepApartInTheThreadsResolvedSlotsAndHandlesAreNeverReused)
{
    // Kernel threads keep a resolved texture in slot handle % slots; textures
    // sharing a slot evicted each other at every fetch of a loop reading both.
    constexpr unsigned int slots = gpu::cpu::resolvedTextureSlots;
    const cudaTextureDesc desc = textureDesc(cudaFilterModeLinear, cudaAddressModeClamp, true);
    // kept stays alive through both loops; every new texture must avoid its slot.
    const cudaTextureObject_t kept = makeTexture(desc);
    std::set<cudaTextureObject_t> issued{kept};
    // Each texture is destroyed at once, so only kept is live; the handles must still be new and
    // must avoid kept's slot.
    for (unsigned int i = 0; i < 2 * slots; ++i) {
        const cudaTextureObject_t texture = makeTexture(desc);
        EXPECT_TRUE(issued.insert(texture).second) << "handle " << texture << " issued twice";
        EXPECT_NE(texture % slots, kept % slots) << "handle " << texture;
        EXPECT_EQ(runtime.destroyTextureObject(texture), cudaSuccess);
    }
    // With every slot taken, textures are still made.
    for (unsigned int i = 0; i < slots; ++i) {
        // kept plus these make slots + 1 live textures, more than there are slots, so some must
        // share one; only creation and unique handles are required.
        const cudaTextureObject_t texture = makeTexture(desc);
        EXPECT_NE(texture, 0u);
        EXPECT_TRUE(issued.insert(texture).second) << "handle " << texture << " issued twice";
    }
}

TEST_F(CpuTextureTest, PitchedTextureNeedsAlignedPitchAndBaseAndReadsCurrentMemory)
{
    // Even-width float4 rows (pitch a multiple of 32) can be wrapped; odd-width
    // rows (pitch 48) and a base off the 512-byte alignment cannot, so callers
    // take their copy-to-array path.
    void* memory = nullptr;
    // 4096 bytes, the bound the pitch-4096 case overruns.
    ASSERT_EQ(runtime.malloc(&memory, 4096), cudaSuccess);
    // Builds a two-row float4 texture over base and returns the error together with the handle.
    auto pitched = [&](void* base, size_t width, size_t pitch) {
        const cudaResourceDesc resource = pitch2DResource(base, width, 2, pitch);
        const cudaTextureDesc desc = textureDesc(cudaFilterModeLinear, cudaAddressModeClamp, true);
        cudaTextureObject_t texture = 0;
        const cudaError_t error = runtime.createTextureObject(&texture, &resource, &desc, nullptr);
        return std::make_pair(error, texture);
    };
    auto* bytes = static_cast<unsigned char*>(memory);
    // 3 texels × 16 = 48 bytes, not a multiple of 32.
    EXPECT_EQ(pitched(bytes, 3, 48).first, cudaErrorInvalidValue);
    // The failure is also recorded for getLastError.
    EXPECT_EQ(runtime.getLastError(), cudaErrorInvalidValue);
    // Base 256 bytes into the allocation.
    EXPECT_EQ(pitched(bytes + 256, 2, 32).first, cudaErrorInvalidValue);
    EXPECT_EQ(pitched(bytes, 4, 32).first, cudaErrorInvalidValue);    // pitch narrower than a row
    EXPECT_EQ(pitched(bytes, 2, 4096).first, cudaErrorInvalidValue);  // second row beyond the allocation
    int host[64] = {};
    // Host stack memory is refused as a base.
    EXPECT_EQ(pitched(host, 2, 32).first, cudaErrorInvalidValue);

    // Two 16-byte texels in 64-byte rows, so row 1 starts at byte 64.
    const auto [error, texture] = pitched(bytes, 2, 64);
    ASSERT_EQ(error, cudaSuccess);
    const float4 texel{7, 8, 9, 10};
    // Written after the texture exists: byte 64 + 16 is row 1, column 1.
    ASSERT_EQ(runtime.memcpy(bytes + 64 + 16, &texel, sizeof texel, cudaMemcpyHostToDevice), cudaSuccess);
    // (0.75, 0.75) maps to 0.75 × 2 − 0.5 = 1.0 on both axes, texel (1, 1) alone, so the fetch
    // must see the value written after creation.
    EXPECT_TRUE(sameBits(sample(texture, {0.75f, 0.75f})[0], texel));
}

}  // namespace
}  // namespace gpu::testing
