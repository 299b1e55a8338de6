// Events that would divide by a zero or broken image size or pixel scale,
// or carry no usable pen position, must leave finite values everywhere: the
// parameters keep their last good values and every mark is drawn finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "OverlayBench.h"
#include "ofx/ImageEffect.h"
#include "overlays/PointOverlay.h"

namespace vitrel_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

host::OverlayView at(double time, OfxPointD pixelScale = {1.0, 1.0})
{
    host::OverlayView view;
    view.time = time;
    view.pixelScale = pixelScale;
    return view;
}

TEST(OverlayFaultsTest, UnconnectedSourceMeans1920By1080)
{
    OverlayBench bench;
    bench.instance.clip("Source")->disconnect();
    bench.showOnly({"show_point"});
    ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
    EXPECT_EQ(bench.drag({480, 810}, {{1440, 270}}), kOfxStatOK);
    EXPECT_EQ(bench.value("pos"), (std::vector<double>{0.75, 0.25}));
}

// A good 1000 by 500 image at time 0; at time 1 an empty region, at time 2
// an inverted one: the size last seen still applies.
TEST(OverlayFaultsTest, EmptyOrInvertedImageKeepsTheLastGoodSize)
{
    OverlayBench bench;
    host::Clip& source = *bench.instance.clip("Source");
    source.setImageAtTime(0.0, sourceOfSize(1000, 500));
    source.setImageAtTime(1.0, sourceOfSize(0, 0));
    auto inverted = sourceOfSize(10, 10);
    inverted->regionOfDefinition = {100, 50, 40, 20};
    source.setImageAtTime(2.0, inverted);
    bench.showOnly({"show_point"});
    ASSERT_EQ(bench.overlay().draw(at(0.0)), kOfxStatOK);
    for (const double time : {1.0, 2.0}) {
        SCOPED_TRACE(time);
        bench.set("pos", {0.25, 0.75});
        ASSERT_EQ(bench.overlay().draw(at(time)), kOfxStatOK);
        EXPECT_EQ(describeCalls(bench.overlay().drawCalls()),
                  "colour 1 0 0 1\nwidth 2\nstipple 0\nlines 245.5,375 254.5,375 250,370.5 250,379.5\n"
                  "ellipse 242.5,367.5 257.5,382.5\nellipse 235,360 265,390\ntext 'Focus' 250,352.5 7\n");
        ASSERT_EQ(bench.overlay().penDown({250, 375}, at(time)), kOfxStatOK);
        ASSERT_EQ(bench.overlay().penMotion({750, 125}, at(time)), kOfxStatOK);
        ASSERT_EQ(bench.overlay().penUp({750, 125}, at(time)), kOfxStatOK);
        EXPECT_EQ(bench.value("pos"), (std::vector<double>{0.75, 0.25}));
    }
}

// A zero, negative or missing pixel scale draws at the last usable one.
TEST(OverlayFaultsTest, UnusablePixelScaleDrawsAtTheLastUsableOne)
{
    OverlayBench bench;
    bench.showOnly({"show_point", "show_arrow", "show_radius", "show_box", "show_slider", "show_vector", "show_ellipse",
                    "show_orphan"});
    ASSERT_EQ(bench.overlay().draw(at(0.0, {2.0, 0.5})), kOfxStatOK);
    const std::string good = describeCalls(bench.overlay().drawCalls());
    for (const OfxPointD scale : {OfxPointD{0.0, 0.0}, OfxPointD{-1.0, -2.0}, OfxPointD{kNaN, kInf}}) {
        SCOPED_TRACE(std::to_string(scale.x) + ", " + std::to_string(scale.y));
        ASSERT_EQ(bench.overlay().draw(at(0.0, scale)), kOfxStatOK);
        EXPECT_TRUE(allFinite(bench.overlay().drawCalls()));
        EXPECT_EQ(describeCalls(bench.overlay().drawCalls()), good);
    }
}

struct GrabCase {
    const char* shown;
    OfxPointD grab;
    std::vector<const char*> params;
};

// Each kind grabbed, then dragged to positions the host could not place:
// no value changes, nothing drawn turns infinite, and the drag still ends
// in one closed edit block.
TEST(OverlayFaultsTest, PenPositionsThatAreNotFiniteWriteNothing)
{
    const std::vector<GrabCase> cases = {
        {"show_point", {480, 810}, {"pos"}},
        {"show_radius", {696, 810}, {"radius"}},
        {"show_box", {1152, 756}, {"box_scale"}},
        {"show_slider", {1536, 540}, {"level"}},
        {"show_vector", {960, 810}, {"angle", "length"}},
        {"show_ellipse", {1176, 540}, {"radii"}},
    };
    const OfxPointD unplaceable[] = {{kNaN, 500}, {kInf, kInf}, {-kInf, 10}, {10, kNaN}};
    for (const GrabCase& c : cases) {
        SCOPED_TRACE(c.shown);
        OverlayBench bench;
        bench.showOnly({c.shown});
        ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
        std::vector<std::vector<double>> before;
        for (const char* param : c.params) before.push_back(bench.value(param));
        EXPECT_EQ(bench.overlay().penDown({kNaN, kNaN}), kOfxStatReplyDefault);
        ASSERT_EQ(bench.overlay().penDown(c.grab), kOfxStatOK);
        for (const OfxPointD& pen : unplaceable) bench.overlay().penMotion(pen);
        ASSERT_EQ(bench.overlay().penUp(unplaceable[0]), kOfxStatOK);
        for (size_t i = 0; i < c.params.size(); ++i) EXPECT_EQ(bench.value(c.params[i]), before[i]) << c.params[i];
        ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
        EXPECT_TRUE(allFinite(bench.overlay().drawCalls()));
        EXPECT_EQ(bench.editLabels().size(), 1u);
        EXPECT_EQ(bench.editDepth(), 0);
    }
}

// A pen up the host never sent must not leave an edit block open: a new
// grab ends the old drag first, and so does destroying the overlay.
TEST(OverlayFaultsTest, EditBlocksNeverNestOrStayOpen)
{
    OverlayBench bench;
    bench.showOnly({"show_point"});
    ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
    ASSERT_EQ(bench.overlay().penDown({480, 810}), kOfxStatOK);
    ASSERT_EQ(bench.overlay().penDown({480, 810}), kOfxStatOK);
    EXPECT_EQ(bench.editDepth(), 1);
    ASSERT_EQ(bench.overlay().penUp({480, 810}), kOfxStatOK);
    EXPECT_EQ(bench.editDepth(), 0);
    EXPECT_EQ(bench.editLabels().size(), 2u);

    auto* effect = static_cast<OFX::ImageEffect*>(bench.instance.instanceData());
    {
        OFX::PointOverlay point(effect, "pos", "dot");
        OFX::PenArgs pen;
        pen.penPosition = {480, 810};
        ASSERT_TRUE(point.penDown(pen));
        EXPECT_EQ(bench.editDepth(), 1);
    }
    EXPECT_EQ(bench.editDepth(), 0);
    EXPECT_TRUE(bench.host.violations().empty()) << bench.host.violations().front();
}

}  // namespace
}  // namespace vitrel_test
