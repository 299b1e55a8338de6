// fixtures/center.xml declares no overlays but a 2D "center": the fixed
// crosshair, dragged without edit blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OverlayBench.h"

namespace vitrel_test {
namespace {

// Expected draw text: the colour, then width 2 and stipple 0, then marks that stay the same while
// dragged.
std::string crosshair(const char* colour, const char* at)
{
    return std::string("colour ") + colour + "\nwidth 2\nstipple 0\n" + at;
}

TEST(LegacyOverlayTest, DescribeInstallsTheCrosshairForTheCentreParameter)
{
    // The log target is set before the bench is built, because these describe lines are written
    // while it is being built.
    logTo("vitrel_overlay_legacy_test");
    OverlayBench bench;
    EXPECT_TRUE(containsInOrder(logOf("vitrel_overlay_legacy_test"),
                                {
                                    "[INFO] GenericEffectFactory::describe for 'Center Fixture': hasXmlOverlays=0, "
                                    "hasCenterParam=1, supportsOverlays=1",
                                    "[INFO] Legacy overlay interact registered for effect 'Center Fixture'",
                                }));
    ASSERT_NE(bench.instance.overlay(), nullptr);
}

// Unconnected Source: (0.5, 0.5) is (960, 540). Pixel scale (2, 0.5).
TEST(LegacyOverlayTest, CrosshairIsDrawnWhiteAndGreenWhileDragged)
{
    OverlayBench bench;
    bench.instance.clip("Source")->disconnect();
    host::OverlayView view;
    view.pixelScale = {2.0, 0.5};
    // The 15 unit arms give 30 in x and 7.5 in y at this scale, and the 10.5 unit ellipse gives 21
    // by 5.25. The label sits at 540 − 22.5 × 0.5 = 528.75.
    const std::string marks = "lines 930,540 990,540 960,532.5 960,547.5\nellipse 939,534.75 981,545.25\n"
                              "text 'center' 960,528.75 7\n";
    ASSERT_EQ(bench.overlay().draw(view), kOfxStatOK);
    EXPECT_EQ(describeCalls(bench.overlay().drawCalls()), crosshair("1 1 1 1", marks.c_str()));
    ASSERT_EQ(bench.overlay().penDown({960, 540}, view), kOfxStatOK);
    ASSERT_EQ(bench.overlay().draw(view), kOfxStatOK);
    EXPECT_EQ(describeCalls(bench.overlay().drawCalls()), crosshair("0 1 0 1", marks.c_str()));
    ASSERT_EQ(bench.overlay().penUp({960, 540}, view), kOfxStatOK);
    ASSERT_EQ(bench.overlay().draw(view), kOfxStatOK);
    EXPECT_EQ(describeCalls(bench.overlay().drawCalls()), crosshair("1 1 1 1", marks.c_str()));
}

struct GrabCase {
    OfxPointD pen;
    bool grabbed;
};

TEST(LegacyOverlayTest, CrosshairIsGrabbedWithin15UnitsOnBothAxes)
{
    // 975 and 945 are 15 from 960, and 555 and 525 are 15 from 540. 976 and 524 are each 16 off on
    // one axis.
    const std::vector<GrabCase> cases = {
        {{975, 555}, true},
        {{945, 525}, true},
        {{976, 540}, false},
        {{960, 524}, false},
    };
    for (const GrabCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.pen.x) + ", " + std::to_string(c.pen.y));
        OverlayBench bench;
        // Motion and pen up are answered only when the grab took, so all three statuses follow it.
        EXPECT_EQ(bench.overlay().penDown(c.pen), c.grabbed ? kOfxStatOK : kOfxStatReplyDefault);
        EXPECT_EQ(bench.overlay().penMotion({0, 0}), c.grabbed ? kOfxStatOK : kOfxStatReplyDefault);
        EXPECT_EQ(bench.overlay().penUp({0, 0}), c.grabbed ? kOfxStatOK : kOfxStatReplyDefault);
    }
}

// Every motion is a plain change: no edit block, no clamping, and pen up
// writes nothing more.
TEST(LegacyOverlayTest, DragWritesEachMotionUnclamped)
{
    OverlayBench bench;
    // The redraw count is taken before the drag, so the motions must raise it.
    const int redraws = bench.overlay().interact().redrawRequests;
    ASSERT_EQ(bench.overlay().penDown({960, 540}), kOfxStatOK);
    ASSERT_EQ(bench.overlay().penMotion({-192, 540}), kOfxStatOK);
    // (−192, 540) gives (−192 / 1920, 540 / 1080) = (−0.1, 0.5), written although it lies off the
    // image; (2112, 1296) then gives (1.1, 1.2).
    EXPECT_EQ(bench.value("center"), (std::vector<double>{-0.1, 0.5}));
    ASSERT_EQ(bench.overlay().penMotion({2112, 1296}), kOfxStatOK);
    EXPECT_EQ(bench.value("center"), (std::vector<double>{1.1, 1.2}));
    // A position the host could not place is not written.
    ASSERT_EQ(bench.overlay().penMotion({std::nan(""), 10}), kOfxStatOK);
    EXPECT_EQ(bench.value("center"), (std::vector<double>{1.1, 1.2}));
    ASSERT_EQ(bench.overlay().penUp({0, 0}), kOfxStatOK);
    EXPECT_EQ(bench.value("center"), (std::vector<double>{1.1, 1.2}));
    EXPECT_TRUE(bench.editLabels().empty());
    EXPECT_GT(bench.overlay().interact().redrawRequests, redraws);

    // Losing the focus ends a drag.
    ASSERT_EQ(bench.overlay().penDown({2112, 1296}), kOfxStatOK);
    // After losing the focus the grab is gone, so the next motion is refused and writes nothing.
    EXPECT_EQ(bench.overlay().loseFocus(), kOfxStatOK);
    EXPECT_EQ(bench.overlay().penMotion({960, 540}), kOfxStatReplyDefault);
    EXPECT_EQ(bench.value("center"), (std::vector<double>{1.1, 1.2}));
}

TEST(LegacyOverlayTest, HostWithoutTheDrawSuiteGetsNoCrosshair)
{
    host::HostConfig config;
    // This host lacks the draw suite. Describe then installs no crosshair, and the host records no
    // violation.
    config.omittedSuites.insert(host::OptionalSuite::Draw);
    OverlayBench bench(config);
    EXPECT_EQ(bench.instance.overlay(), nullptr);
    EXPECT_TRUE(bench.host.violations().empty());
}

}  // namespace
}  // namespace vitrel_test
