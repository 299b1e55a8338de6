// Refraction through the mask surface's gradient.

#include <cmath>
#include <limits>

#include "KernelRunner.h"

namespace glass_test {
namespace {

const gpu::Kernel refract = VITREL_KERNEL(refractKernel);

// Refracts `source` through a surface whose gradient is (gx, gy) everywhere.
Image refracted(const Image& source, float gx, float gy, const AnimatedParameters& params)
{
    KernelRunner runner;
    const Image surface(source.width, source.height, float4{gx, gy, 0.5f, 1.0f});
    const SourceConnections sources = KernelRunner::sources({runner.upload(source), 0, 0, 0, runner.upload(surface)});
    return runner.pass(refract, source.width, source.height, 0, 0, sources, params);
}

Image testChart(int width, int height)
{
    return Image(width, height, [](int x, int y) {
        return float4{0.05f * x, 0.1f * y, 0.3f + 0.01f * x * y, (x + y) % 3 ? 1.0f : 0.5f};
    });
}

TEST(RefractKernelTest, FlatSurfaceReturnsTheSourceExactly)
{
    const Image source = testChart(23, 19);
    for (const bool aberration : {false, true}) {
        AnimatedParameters params = documentDefaults();
        params.boolValues[GLASS_CHROMATIC_ABERRATION_ENABLE] = aberration;
        params.intValues[GLASS_EDGE_MODE] = aberration ? 1 : 0;
        const Image out = refracted(source, 0.0f, 0.0f, params);
        for (size_t i = 0; i < source.pixels.size(); ++i)
            EXPECT_TRUE(sameBits(out.pixels[i], source.pixels[i])) << i << (aberration ? " with aberration" : "");
    }
}

TEST(RefractKernelTest, UnshiftedPixelsReadWhatTheGeneralSamplerReadsWithAnyScale)
{
    // Outside the glass the CPU reads the Source texel directly; a
    // non-finite strength or aberration scale makes the zero shift NaN.
    struct Case {
        const char* what;
        float strength, spread;
        bool aberration;
        int edgeMode;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{"plain", 170.0f, 0.5f, true, 1},
                          {"infinite spread", 170.0f, inf, true, 0},
                          {"NaN spread", 170.0f, NAN, true, 1},
                          {"infinite spread, no aberration", 170.0f, inf, false, 1},
                          {"infinite strength", inf, 0.5f, true, 0}};
    const Image source = testChart(23, 19);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimatedParameters params = documentDefaults();
        params.floatValues[GLASS_REFRACTIVE_INDEX] = c.strength;
        params.floatValues[GLASS_COLOR_SPREAD] = c.spread;
        params.boolValues[GLASS_CHROMATIC_ABERRATION_ENABLE] = c.aberration;
        params.intValues[GLASS_EDGE_MODE] = c.edgeMode;
        expectSamplingPathsAgree([&](KernelRunner& runner) {
            // A flat frame with one sloped column.
            const Image surface(source.width, source.height, [](int x, int) {
                return float4{x == 7 ? 0.05f : 0.0f, x == 7 ? -0.03f : 0.0f, 0.5f, 1.0f};
            });
            const SourceConnections sources =
                KernelRunner::sources({runner.upload(source), 0, 0, 0, runner.upload(surface)});
            return runner.pass(refract, source.width, source.height, 0, 0, sources, params);
        });
    }
}

TEST(RefractKernelTest, ShiftFollowsStrengthTimesGradient)
{
    // 170 * 0.1 / 100 of a 17-pixel-wide frame is 2.89 pixels: a horizontal
    // ramp reads 2.89 pixels further right (left for a negative strength).
    const int width = 17, height = 3;
    const Image ramp(width, height, [](int x, int) { return float4{float(x), float(x), float(x), 1.0f}; });
    AnimatedParameters params = documentDefaults();
    const Image right = refracted(ramp, 0.1f, 0.0f, params);
    EXPECT_NEAR(right.at(5, 1).x, 5.0f + 2.89f, 0.01f);
    params.floatValues[GLASS_REFRACTIVE_INDEX] = -170.0f;
    const Image left = refracted(ramp, 0.1f, 0.0f, params);
    EXPECT_NEAR(left.at(5, 1).x, 5.0f - 2.89f, 0.01f);
}

TEST(RefractKernelTest, AberrationShiftsRedAndBlueOppositeWaysAroundGreen)
{
    const int width = 40, height = 2;
    const Image ramp(width, height, [](int x, int) { return float4{float(x), float(x), float(x), 0.25f * (x % 4)}; });
    AnimatedParameters params = documentDefaults();
    params.boolValues[GLASS_CHROMATIC_ABERRATION_ENABLE] = 1;
    params.floatValues[GLASS_COLOR_SPREAD] = 0.5f;
    const Image out = refracted(ramp, 0.1f, 0.0f, params);  // green shifts 6.8 pixels
    const Image plain = refracted(ramp, 0.1f, 0.0f, documentDefaults());
    for (int x = 0; x < 15; ++x) {
        const float4 p = out.at(x, 0);
        EXPECT_NEAR(p.x - p.y, 3.4f, 0.02f) << x;   // red 1.5 times as far
        EXPECT_NEAR(p.z - p.y, -3.4f, 0.02f) << x;  // blue half as far
        EXPECT_EQ(p.y, plain.at(x, 0).y) << x;
        EXPECT_EQ(p.w, plain.at(x, 0).w) << x;  // alpha follows green
    }
    // No spread: the same picture as without aberration.
    params.floatValues[GLASS_COLOR_SPREAD] = 0.0f;
    const Image unspread = refracted(ramp, 0.1f, 0.0f, params);
    for (size_t i = 0; i < plain.pixels.size(); ++i) EXPECT_TRUE(sameBits(unspread.pixels[i], plain.pixels[i])) << i;
}

TEST(RefractKernelTest, ShiftsBeyondTheFrameClampOrMirror)
{
    const int width = 10, height = 1;
    const Image ramp(width, height, [](int x, int) { return float4{float(x), 0, 0, 1}; });
    // Gradient 0.2 at strength 100: a shift of 0.2 of the frame, 2 pixels.
    AnimatedParameters params = documentDefaults();
    params.floatValues[GLASS_REFRACTIVE_INDEX] = 100.0f;
    // Pixel 9's centre 0.95 moves to 1.15: Clamp reads the edge pixel 9,
    // Mirror (any mode but 0) folds it to 0.85, the centre of pixel 8.
    const struct {
        int mode;
        float atPixel9;
    } cases[] = {{0, 9.0f}, {1, 8.0f}, {5, 8.0f}};
    for (const auto& c : cases) {
        params.intValues[GLASS_EDGE_MODE] = c.mode;
        EXPECT_NEAR(refracted(ramp, 0.2f, 0.0f, params).at(9, 0).x, c.atPixel9, 1e-3f) << "edge mode " << c.mode;
    }
}

}  // namespace
}  // namespace glass_test
