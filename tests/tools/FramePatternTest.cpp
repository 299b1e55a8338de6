/*
 * Checks that hasFramePattern and expandFramePattern agree on which output names hold a frame
 * pattern and how a frame number fills it. A run of '#' pads to its own length, and a printf-style
 * %d may carry a width. Names without a pattern come back unchanged.
 */
#include <gtest/gtest.h>

#include "FramePattern.h"

namespace vitrel {
namespace tools {
namespace {

TEST(FramePatternTest, PatternsTakeTheFrameNumber)
{
    struct Case {
        const char* name;
        int frame;
        const char* expanded;  // nullptr: the name holds no pattern
    };
    // Worked cases: "##" with 123 widens to three digits rather than cutting them; -5 under "####"
    // gives "-005", the sign counting toward the width; "%3d" pads with spaces; "%s" and "%123d"
    // are not patterns.
    const Case cases[] = {
        {"out.####.exr", 7, "out.0007.exr"},
        {"out.#.exr", 7, "out.7.exr"},
        {"out.##.exr", 123, "out.123.exr"},
        {"out.####.exr", -5, "out.-005.exr"},
        {"out.%04d.exr", 42, "out.0042.exr"},
        {"out.%d.exr", 42, "out.42.exr"},
        {"out.%3d.exr", 4, "out.  4.exr"},
        {"shot_##/f.####.tif", 9, "shot_09/f.0009.tif"},
        {"####", 12, "0012"},
        {"out.exr", 3, nullptr},
        {"100%.exr", 3, nullptr},
        {"out.%s.exr", 3, nullptr},
        {"out.%123d.exr", 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasFramePattern(c.name), c.expanded != nullptr);
        // A name with no pattern expands to itself, whatever the frame.
        EXPECT_EQ(expandFramePattern(c.name, c.frame), c.expanded ? c.expanded : c.name);
    }
}

}  // namespace
}  // namespace tools
}  // namespace vitrel
