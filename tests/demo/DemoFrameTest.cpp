// The demo frame's generated pictures: sizes, value ranges and where the
// glass lies.

#include <gtest/gtest.h>

#include <algorithm>

#include "DemoFrame.h"

namespace vitrel::demo {
namespace {

// Odd and tiny sizes, down to 1 by 1, must still give RGBA floats all within 0 to 1.
TEST(DemoFrameTest, PicturesHaveFourChannelsPerPixelAtAnySize)
{
    const struct {
        int width, height;
    } sizes[] = {{1920, 1080}, {7, 3}, {1, 1}, {33, 200}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        // The product is computed in size_t: 1920 × 1080 × 4 = 8,294,400 floats.
        const size_t floats = static_cast<size_t>(s.width) * s.height * 4;
        for (const std::vector<float>& picture :
             {makeSourcePicture(s.width, s.height), makeHeightMap(s.width, s.height)}) {
            ASSERT_EQ(picture.size(), floats);
            EXPECT_TRUE(std::all_of(picture.begin(), picture.end(), [](float v) { return v >= 0.0f && v <= 1.0f; }));
        }
    }
    // A zero or negative dimension gives an empty picture instead of a failure.
    EXPECT_TRUE(makeSourcePicture(0, 10).empty());
    EXPECT_TRUE(makeHeightMap(10, -1).empty());
}

TEST(DemoFrameTest, SourceIsAnOpaqueColourfulChart)
{
    const int width = 480, height = 270;
    const std::vector<float> source = makeSourcePicture(width, height);
    int reddish = 0, bluish = 0, dark = 0;
    for (size_t i = 0; i < source.size(); i += 4) {
        // Every pixel of the source is opaque.
        EXPECT_EQ(source[i + 3], 1.0f);
        // Each comparison adds 0 or 1. A pixel counts as reddish when red exceeds blue by more
        // than 0.3.
        reddish += source[i] > source[i + 2] + 0.3f;
        bluish += source[i + 2] > source[i] + 0.3f;
        dark += source[i] + source[i + 1] + source[i + 2] < 0.3f;  // lines and text
    }
    const int pixels = width * height;
    // At least 5% of pixels must be reddish and 5% bluish, and at least 2% dark.
    EXPECT_GT(reddish, pixels / 20);
    EXPECT_GT(bluish, pixels / 20);
    EXPECT_GT(dark, pixels / 50);
}

TEST(DemoFrameTest, HeightMapOutlinesLetteringAcrossTheMiddle)
{
    const int width = 640, height = 360;
    const std::vector<float> map = makeHeightMap(width, height);
    // Reads the alpha of pixel (x, y), i.e. the fourth float of its RGBA group.
    auto alpha = [&](int x, int y) { return map[(static_cast<size_t>(y) * width + x) * 4 + 3]; };
    int inside = 0, edge = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float a = alpha(x, y);
            const size_t i = (static_cast<size_t>(y) * width + x) * 4;
            // The height map is grey, with each colour channel equal to alpha.
            EXPECT_TRUE(map[i] == a && map[i + 1] == a && map[i + 2] == a);
            // A margin must stay empty. At 640 by 360 that is rows below 72 and from 288 on, and
            // columns below 32 and from 608 on.
            if (y < height / 5 || y >= height - height / 5 || x < width / 20 || x >= width - width / 20) {
                EXPECT_EQ(a, 0.0f) << x << "," << y;
            }
            inside += a == 1.0f;
            edge += a > 0.0f && a < 1.0f;
        }
    }
    // Solid letters with a soft rim about one pixel wide.
    EXPECT_GT(inside, width * height / 20);
    EXPECT_LT(inside, width * height / 2);
    EXPECT_GT(edge, 0);
    // The soft rim must stay thin: fewer edge pixels than a quarter of the solid ones.
    EXPECT_LT(edge, inside / 4);
    // The middle row crosses every letter: alpha goes up and down at least once per letter.
    int rises = 0;
    // Counts upward crossings of 0.5 along row 180, one for each letter the row passes through.
    for (int x = 1; x < width; ++x) rises += alpha(x - 1, height / 2) < 0.5f && alpha(x, height / 2) >= 0.5f;
    // At least six crossings, hence at least six letters across the middle.
    EXPECT_GE(rises, 6);
}

}  // namespace
}  // namespace vitrel::demo
