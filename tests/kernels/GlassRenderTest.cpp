// The glass effect end to end: the plug-in in our host renders the demo
// frame through the engine and the five kernels on the CPU backend.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "GlassFrame.h"

namespace glass_test {
namespace {

// The image's pixel bytes, row by row.
std::vector<unsigned char> bytesOf(const Image& image)
{
    const size_t rowBytes = static_cast<size_t>(image.width()) * 16;
    std::vector<unsigned char> bytes(rowBytes * image.height());
    for (int y = 0; y < image.height(); ++y) std::memcpy(&bytes[rowBytes * y], image.pixelAddress(0, y), rowBytes);
    return bytes;
}

TEST(GlassRenderTest, DefaultsWithoutHeightMapGiveBackTheSource)
{
    // No HeightMap reads as opaque black: all glass, no edge, a flat surface,
    // so nothing refracts, frosts or lights.
    GlassFrame frame(96, 54);
    frame.disconnectHeightMap();
    ASSERT_EQ(frame.render(), kOfxStatOK);
    EXPECT_EQ(bytesOf(*frame.output), bytesOf(*frame.source));
    EXPECT_TRUE(frame.output->guardsIntact());
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build renders the full-HD frame; others a quarter of it.
constexpr int everyFeatureWidth = 1920, everyFeatureHeight = 1080;
#else
constexpr int everyFeatureWidth = 480, everyFeatureHeight = 270;
#endif

TEST(GlassRenderTest, EveryFeatureChangesTheGlassAndLeavesTheFrameAwayFromItAlone)
{
    const int width = everyFeatureWidth, height = everyFeatureHeight;
    GlassFrame frame(width, height);
    frame.applyDemoSettings();
    ASSERT_EQ(frame.render(2.0), kOfxStatOK);
    ASSERT_TRUE(frame.output->guardsIntact());

    int changedInGlass = 0, glass = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto out = frame.output->pixel(x, y);
            const auto in = frame.source->pixel(x, y);
            for (float v : out) ASSERT_TRUE(std::isfinite(v)) << x << "," << y;
            if (frame.heightMap->pixel(x, y)[3] == 1.0f) {
                ++glass;
                changedInGlass += out != in;
            }
            // The colour bars at the top and the grey ramp at the bottom lie far
            // from the lettering: exactly the Source there (rows count from the bottom).
            if (y < height / 12 || y >= height - height / 12) {
                ASSERT_EQ(out, in) << x << "," << y;
            }
        }
    }
    EXPECT_GT(glass, width * height / 20);
    EXPECT_GT(changedInGlass, glass * 9 / 10);
}

TEST(GlassRenderTest, AnimatedNoiseRepeatsAtATimeAndMovesBetweenTimes)
{
    GlassFrame frame(160, 90);
    frame.applyDemoSettings();
    frame.set("bevel_ripple_enable", {0.0});  // ripples move with time on their own
    auto renderAt = [&](double time) {
        EXPECT_EQ(frame.render(time), kOfxStatOK);
        return bytesOf(*frame.output);
    };
    const auto still = renderAt(3.0);
    EXPECT_EQ(renderAt(4.0), still);  // not animated
    frame.set("imperfection_animate", {1.0});
    frame.set("imperfection_speed_x", {2.0});
    frame.set("imperfection_speed_z", {1.5});
    const auto moving = renderAt(3.0);
    EXPECT_EQ(renderAt(3.0), moving);
    EXPECT_NE(renderAt(4.0), moving);
}

}  // namespace
}  // namespace glass_test
