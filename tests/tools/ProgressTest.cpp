/*
 * Checks the two modes of Progress on standard error. With the terminal flag set it redraws a bar
 * in place with count, rate and time left; with it clear it writes one plain line per frame and no
 * carriage returns. A failed frame gets its own line in both modes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Progress.h"

namespace vitrel {
namespace tools {
namespace {

TEST(ProgressTest, TerminalShowsABarWithCountRateAndTimeLeft)
{
    std::ostringstream err;
    Progress progress(err, 4, true);
    progress.frameWritten(10, "a.exr");
    progress.frameFailed(11, "cannot read b.exr");
    progress.finish();
    const std::string out = err.str();
    EXPECT_EQ(out.rfind("\r[------------------------------] 0/4 frames", 0), 0u) << out;
    // The bar has 30 cells filled in proportion: 1 of 4 frames gives 7 cells (7.5 cut down), and
    // the failed frame still counts, so 2 of 4 gives 15.
    EXPECT_NE(out.find("\r[#######-----------------------] 1/4 frames  "), std::string::npos) << out;
    EXPECT_NE(out.find(" fps  0:00:"), std::string::npos) << out;
    EXPECT_NE(out.find(" left"), std::string::npos) << out;
    // A failure clears the bar, says so on a line of its own, and the bar goes on below it.
    EXPECT_NE(out.find("\r\033[Kvitrel-render: frame 11 failed: cannot read b.exr\n\r[###############"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.back(), '\n');
}

TEST(ProgressTest, ElsewhereEachFrameGetsOnePlainLine)
{
    std::ostringstream err;
    Progress progress(err, 2, false);
    progress.frameWritten(10, "a.exr");
    progress.frameFailed(11, "cannot read b.exr");
    progress.finish();
    const std::string out = err.str();
    EXPECT_EQ(out.find('\r'), std::string::npos);
    EXPECT_EQ(out.rfind("frame 10 (1/2) written to a.exr in ", 0), 0u) << out;
    EXPECT_NE(out.find(" s\nvitrel-render: frame 11 failed: cannot read b.exr\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace tools
}  // namespace vitrel
