// The mask preparation's five executions: bevel ramp, softening, noise and
// gradient.

#include <cmath>
#include <limits>
#include <utility>

#include "KernelRunner.h"

namespace glass_test {
namespace {

const gpu::Kernel prepareMasks = VITREL_KERNEL(prepare_masksKernel);

struct BevelCase {
    const char* name;
    float alpha;
    float distance;
    bool ripples;
    float time;
};

// What execution 0 writes on a 1 x 1 frame whose HeightMap alpha and distance
// are given. The ramp reaches 2 * 0.4^2 of the diagonal: 0.32 * sqrt(2) pixels.
float bevelled(const BevelCase& c, bool bevelEnabled = true)
{
    KernelRunner runner;
    AnimatedParameters params = documentDefaults();
    params.boolValues[GLASS_BEVEL_ENABLE] = bevelEnabled;
    params.boolValues[GLASS_BEVEL_RIPPLE_ENABLE] = c.ripples;
    const Image heightMap(1, 1, float4{0, 0, 0, c.alpha});
    const Image field(1, 1, float4{0, 0, c.distance, 0});
    SourceConnections sources = KernelRunner::sources({0, runner.upload(heightMap), 0, runner.upload(field), 0});
    const Image out = runner.pass(prepareMasks, 1, 1, 0, 0, sources, params, c.time);
    EXPECT_EQ(out.at(0, 0).x, out.at(0, 0).w);
    return out.at(0, 0).w;
}

TEST(PrepareMasksKernelTest, BevelRampsDownOutsideTheShape)
{
    const float reach = 0.32f * std::sqrt(2.0f);
    const float height = 0.065f, falloff = 2.2f;
    const struct {
        BevelCase c;
        float expected;
    } cases[] = {
        {{"inside keeps the alpha", 0.7f, -3.0f, false, 0.0f}, 0.7f},
        {{"at the edge", 0.0f, 0.0f, false, 0.0f}, 0.0f},
        {{"half way", 0.0f, reach / 2, false, 0.0f}, height * std::pow(0.5f, falloff)},
        {{"beyond the ramp", 0.0f, reach * 1.01f, false, 0.0f}, 0.0f},
        {{"NaN distance", 0.2f, NAN, false, 0.0f}, 0.2f},
        {{"alpha above the ramp", 0.9f, reach / 2, false, 0.0f}, 0.9f},
    };
    for (const auto& test : cases) EXPECT_NEAR(bevelled(test.c), test.expected, 1e-6f) << test.c.name;

    // Without bevel the distance is not used at all.
    EXPECT_EQ(bevelled({"off", 0.3f, reach / 2, false, 0.0f}, false), 0.3f);
}

TEST(PrepareMasksKernelTest, RipplesMoveWithTimeAndNegativeOnesLiftToTheAlpha)
{
    const float reach = 0.32f * std::sqrt(2.0f);
    const float d = reach * 0.3f;
    const float t0 = bevelled({"", 0.0f, d, true, 0.0f});
    const float t1 = bevelled({"", 0.0f, d, true, 1.0f});
    EXPECT_NE(t0, t1);  // frequency -0.8 moves them
    // Exactly the ramp plus the ripple term at t = 0.3.
    const float s = 0.7f;
    const float wavelength = 4.8f * (1.0f + 2.5f * 0.3f);
    const float ripple =
        0.065f * std::pow(s, 2.2f) + 0.065f * std::pow(s, 3.5f) * std::sin(3.1415927f * (100.0f * 0.3f / wavelength));
    EXPECT_NEAR(t0, std::max(0.0f, ripple), 2e-5f);
    // Somewhere in the ramp the ripple goes below zero; the maximum with the alpha lifts it.
    for (int i = 1; i < 100; ++i) EXPECT_GE(bevelled({"", 0.25f, reach * i / 100.0f, true, 0.0f}), 0.25f) << i;
}

// The CPU computes the bevel of a row's pixels together, reading the
// HeightMap and the distance field straight from their texels; it must give
// the texture reads' bits with the ramp on and off, with ripples, at
// distances before, on and past the ramp, non-finite ones included, and at
// and past the direct-read limit.
TEST(PrepareMasksKernelTest, BevelRowsMatchTheBevelOfEachPixel)
{
    const float special[] = {NAN, INFINITY, -INFINITY, std::numeric_limits<float>::signaling_NaN(), -0.0f};
    for (const DirectReadCase& c : directReadCases) {
        const Image heightMap(c.imageWidth, c.imageHeight, [&](int x, int y) {
            const int n = x * 7 + y * 3;
            return float4{0, 0, 0, n % 31 == 4 ? special[(n / 31) % 5] : float(n % 9) / 8.0f - 0.1f};
        });
        // The ramp reaches 0.32 of the frame's diagonal: thousands of pixels on the large frames.
        const Image field(c.imageWidth, c.imageHeight, [&](int x, int y) {
            const int n = x * 13 + y * 5;
            return float4{0, 0, n % 37 == 2 ? special[(n / 37) % 5] : float(n % 3500) - 40.0f, 0};
        });
        for (const auto& [bevel, ripples] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, false}}) {
            SCOPED_TRACE(testing::Message()
                         << c.width << "x" << c.height << (bevel ? " bevel" : "") << (ripples ? " with ripples" : ""));
            AnimatedParameters params = documentDefaults();
            params.boolValues[GLASS_BEVEL_ENABLE] = bevel;
            params.boolValues[GLASS_BEVEL_RIPPLE_ENABLE] = ripples;
            expectSamplingPathsAgree([&](KernelRunner& runner) {
                return runner.pass(prepareMasks, c.width, c.height, 0, 0,
                                   KernelRunner::sources({0, runner.upload(heightMap), 0, runner.upload(field), 0}),
                                   params, 0.7f);
            });
        }
    }
}

TEST(PrepareMasksKernelTest, SofteningBlursTheMaskAlphaOnly)
{
    const int width = 21, height = 17;
    KernelRunner runner;
    AnimatedParameters params = documentDefaults();
    params.floatValues[GLASS_ALPHA_SOFTNESS] = 3.0f;
    const Image heightMap(width, height, [](int x, int y) {
        return float4{9.0f, 9.0f, 9.0f, x >= 7 && x < 14 && y >= 5 && y < 12 ? 1.0f : 0.0f};
    });
    const SourceConnections sources = KernelRunner::sources({0, runner.upload(heightMap)});
    const Image softened = runner.process(prepareMasks, width, height, 3, 0, sources, params);
    // Execution 1 spreads the mask alpha into every channel, execution 2 blurs
    // the fourth vertically: the first three stay horizontal-only.
    EXPECT_EQ(softened.at(10, 2).x, 0.0f);  // above the square: horizontal blur reaches nothing
    EXPECT_GT(softened.at(10, 3).w, 0.0f);  // the vertical blur does
    EXPECT_GT(softened.at(5, 8).x, 0.0f);   // beside the square
    EXPECT_LT(softened.at(10, 8).w, 1.0f + 1e-6f);
    EXPECT_GT(softened.at(10, 8).w, 0.9f);
    // Symmetric about the square's centre.
    EXPECT_NEAR(softened.at(7, 8).w, softened.at(13, 8).w, 1e-6f);
    EXPECT_NEAR(softened.at(10, 5).w, softened.at(10, 11).w, 1e-6f);

    params.floatValues[GLASS_ALPHA_SOFTNESS] = 0.4f;  // below half a pixel: no softening
    const Image sharp = runner.process(prepareMasks, width, height, 3, 0, sources, params);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) EXPECT_EQ(sharp.at(x, y).w, heightMap.at(x, y).w) << x << "," << y;
}

// The CPU blurs the alphas of a row's pixels together, reading them straight
// from the texels; both softening executions must give the general blur's
// bits, with non-finite and subnormal alphas, signalling NaNs passed through
// in the first channels, taps reaching far past the frame's edges, and
// frames at and past the direct-read limit or with an image of another size.
// A NaN alpha's sum is NaN either way; which NaN depends on the compiler's
// operand order (the sanitizer builds' -O1 differs from -O2).
TEST(PrepareMasksKernelTest, SofteningMatchesTheGeneralBlur)
{
    const float special[] = {NAN,
                             INFINITY,
                             -INFINITY,
                             std::numeric_limits<float>::signaling_NaN(),
                             3.0f * std::numeric_limits<float>::denorm_min(),
                             -0.0f};
    for (const DirectReadCase& c : directReadCases) {
        const Image working(c.imageWidth, c.imageHeight, [&](int x, int y) {
            const int n = x * 31 + y * 17;
            const float alpha = n % 23 == 5 ? special[(n / 23) % 6] : float(n % 11) / 10.0f - 0.2f;
            const float first = n % 29 == 3 ? std::numeric_limits<float>::signaling_NaN() : float(n % 7);
            return float4{first, 0.5f, -0.0f, alpha};
        });
        // The widest radius (taps 300 pixels each way) on the small frames only,
        // where the general blur takes a moment for it rather than seconds.
        const bool small = c.width * c.height < 10000;
        for (const float softness : {0.75f, 12.0f, small ? 150.0f : 40.0f}) {
            for (const int execution : {1, 2}) {
                SCOPED_TRACE(testing::Message()
                             << c.width << "x" << c.height << ", softness " << softness << ", execution " << execution);
                AnimatedParameters params = documentDefaults();
                params.floatValues[GLASS_ALPHA_SOFTNESS] = softness;
                expectSamplingPathsAgree(
                    [&](KernelRunner& runner) {
                        return runner.pass(prepareMasks, c.width, c.height, execution, runner.upload(working),
                                           KernelRunner::sources({0, 0}), params);
                    },
                    NanBits::Any);
            }
        }
    }
}

// Execution 3 alone, on a working image of (0.1, 0.2, 0.3, mask) everywhere.
Image noise(const AnimatedParameters& params, float time, float mask = 1.0f, float heightMapAlpha = 0.0f)
{
    const int width = 24, height = 16;
    KernelRunner runner;
    const cudaTextureObject_t working = runner.upload(Image(width, height, float4{0.1f, 0.2f, 0.3f, mask}));
    const SourceConnections sources =
        KernelRunner::sources({0, runner.upload(Image(width, height, float4{0, 0, 0, heightMapAlpha}))});
    return runner.pass(prepareMasks, width, height, 3, working, sources, params, time);
}

bool samePicture(const Image& a, const Image& b)
{
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (!sameBits(a.pixels[i], b.pixels[i])) return false;
    return true;
}

TEST(PrepareMasksKernelTest, NoiseRepeatsForTheSameTimeAndMovesWhenAnimated)
{
    AnimatedParameters params = documentDefaults();
    params.boolValues[GLASS_IMPERFECTION_ENABLE] = 1;
    params.floatValues[GLASS_IMPERFECTION_SCALE] = 30.0f;
    params.floatValues[GLASS_IMPERFECTION_AMPLITUDE] = 2.0f;
    params.floatValues[GLASS_IMPERFECTION_SPEED_X] = 1.0f;
    params.floatValues[GLASS_IMPERFECTION_SPEED_Z] = 2.0f;

    const Image still = noise(params, 0.0f);
    int perturbed = 0;
    for (const float4& p : still.pixels) {
        EXPECT_EQ(p.w, 1.0f);
        EXPECT_EQ(p.x, 0.1f);
        perturbed += p.z != 1.0f;
    }
    EXPECT_GT(perturbed, int(still.pixels.size()) * 9 / 10);

    EXPECT_TRUE(samePicture(noise(params, 0.0f), still));
    EXPECT_TRUE(samePicture(noise(params, 12.0f), still));  // not animated: time does nothing
    params.boolValues[GLASS_IMPERFECTION_ANIMATE] = 1;
    EXPECT_TRUE(samePicture(noise(params, 12.0f), noise(params, 12.0f)));
    EXPECT_FALSE(samePicture(noise(params, 12.0f), still));
}

TEST(PrepareMasksKernelTest, NoiseScalesTheHeightOnlyWhereTheMaskAllows)
{
    AnimatedParameters params = documentDefaults();
    params.boolValues[GLASS_IMPERFECTION_ENABLE] = 1;
    params.floatValues[GLASS_IMPERFECTION_SCALE] = 30.0f;

    // Mask 0: no noise, the height is the mask.
    for (const float4& p : noise(params, 0.0f, 0.0f).pixels) EXPECT_EQ(p.z, 0.0f);
    // Dampen 1 where the HeightMap alpha is 1: none either.
    params.floatValues[GLASS_IMPERFECTION_MASK_DAMPEN] = 1.0f;
    for (const float4& p : noise(params, 0.0f, 0.6f, 1.0f).pixels) EXPECT_EQ(p.z, 0.6f);
    // Noise off: height = mask.
    params.boolValues[GLASS_IMPERFECTION_ENABLE] = 0;
    for (const float4& p : noise(params, 0.0f, 0.6f).pixels) EXPECT_EQ(p.z, 0.6f);
}

// The CPU computes the noise of several pixels of a row at once; it must be
// the one-pixel noise bit for bit, also where the lattice coordinates leave
// the int range or turn infinite or NaN, on rows whose width is no multiple of
// the batch and whose masked-out pixels start batches anywhere.
TEST(PrepareMasksKernelTest, BatchedNoiseMatchesThePixelByPixelNoise)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float scale, lacunarity, speedX, time;
        int octaves;
        bool animated;
        float dampen;
    } cases[] = {
        {"document scale", 30.0f, 2.0f, 0.0f, 0.0f, 4, false, 0.0f},
        {"fine and animated backwards", 0.5f, 2.3f, -7.0f, 3.5f, 3, true, 0.0f},
        {"coarse, one octave", 100.0f, 2.0f, 0.0f, 0.0f, 1, false, 0.0f},
        {"past 2^23 and the int range", 0.5f, 4000.0f, 0.0f, 0.0f, 4, false, 0.0f},
        {"infinite drift", 30.0f, 2.0f, inf, 1.0f, 2, true, 0.0f},
        {"NaN lacunarity", 30.0f, NAN, 0.0f, 0.0f, 3, false, 0.0f},
        {"no octaves", 30.0f, 2.0f, 0.0f, 0.0f, 0, false, 0.0f},
        {"dampened by the HeightMap", 30.0f, 2.0f, 0.0f, 0.0f, 4, false, 0.6f},
    };
    const int width = 29, height = 5;
    const Image working(width, height, [](int x, int y) {
        return float4{0.1f, x % 4 ? 0.2f : std::numeric_limits<float>::signaling_NaN(), 0.3f,
                      (x + y) % 5 ? 0.7f : 0.0f};
    });
    const Image heightMap(width, height, [](int x, int y) { return float4{0, 0, 0, float(x * y % 3) / 2.0f}; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatedParameters params = documentDefaults();
        params.boolValues[GLASS_IMPERFECTION_ENABLE] = 1;
        params.boolValues[GLASS_IMPERFECTION_ANIMATE] = c.animated;
        params.floatValues[GLASS_IMPERFECTION_SCALE] = c.scale;
        params.floatValues[GLASS_IMPERFECTION_LACUNARITY] = c.lacunarity;
        params.floatValues[GLASS_IMPERFECTION_SPEED_X] = c.speedX;
        params.floatValues[GLASS_IMPERFECTION_SPEED_Z] = 1.5f;
        params.intValues[GLASS_IMPERFECTION_OCTAVES] = c.octaves;
        params.floatValues[GLASS_IMPERFECTION_MASK_DAMPEN] = c.dampen;
        expectSamplingPathsAgree([&](KernelRunner& runner) {
            return runner.pass(prepareMasks, width, height, 3, runner.upload(working),
                               KernelRunner::sources({0, runner.upload(heightMap)}), params, c.time);
        });
    }
}

TEST(PrepareMasksKernelTest, GradientIsHalfTheCentralDifferenceOfTheHeight)
{
    const int width = 6, height = 5;
    KernelRunner runner;
    const Image working(width, height, [](int x, int y) { return float4{0, 0, float(x * x) - 3.0f * y, 0.5f}; });
    const Image out = runner.pass(prepareMasks, width, height, 4, runner.upload(working), KernelRunner::sources({0, 0}),
                                  documentDefaults());
    auto z = [&](int x, int y) { return working.at(std::clamp(x, 0, width - 1), std::clamp(y, 0, height - 1)).z; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float4 p = out.at(x, y);
            EXPECT_EQ(p.x, (z(x + 1, y) - z(x - 1, y)) * 0.5f);
            EXPECT_EQ(p.y, (z(x, y + 1) - z(x, y - 1)) * 0.5f);
            EXPECT_EQ(p.z, working.at(x, y).z);
            EXPECT_EQ(p.w, 0.5f);
        }
    }
    // A sixth execution writes nothing.
    const Image untouched = runner.pass(prepareMasks, width, height, 5, runner.upload(working),
                                        KernelRunner::sources({0, 0}), documentDefaults());
    for (const float4& p : untouched.pixels) EXPECT_EQ(p.x, -7.0f);
}

// The CPU reads the gradient's texels straight from the image up to 8192
// pixels a side; the results must be the texture reads' bit for bit there,
// beyond, and with an image of another size than the frame.
TEST(PrepareMasksKernelTest, DirectGradientReadsMatchTextureReads)
{
    for (const DirectReadCase& c : directReadCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Image working(c.imageWidth, c.imageHeight, [](int x, int y) {
            const float z = x % 7 == 3 ? std::numeric_limits<float>::signaling_NaN() : float(x % 13) - 0.25f * y;
            return float4{0, 0, x % 5 == 1 ? -0.0f : z, 0.5f};
        });
        expectSamplingPathsAgree([&](KernelRunner& runner) {
            return runner.pass(prepareMasks, c.width, c.height, 4, runner.upload(working),
                               KernelRunner::sources({0, 0}), documentDefaults());
        });
    }
}

}  // namespace
}  // namespace glass_test
