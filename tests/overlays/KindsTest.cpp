// The overlay kinds of fixtures/kinds.xml.in in uv coordinates on a 1920 by
// 1080 Source: what each draws, where it is hit, and what a drag writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "OverlayBench.h"
#include "host/DrawContext.h"
#include "ofx/ImageEffect.h"
#include "overlays/OverlayDefinitionRegistry.h"
#include "overlays/PointOverlay.h"
#include "overlays/RadiusOverlay.h"

namespace vitrel_test {
namespace {

using Settings = std::vector<std::pair<std::string, std::vector<double>>>;

// Writes each setting onto the instance in list order, so a later entry for the same name wins. An
// empty list keeps the fixture's starting values, which the expectations below imply: pos (0.25,
// 0.75), radius 0.2, box_scale (0.1, 0.2), level 0.25, length 0.25 and radii (0.2, 0.1).
void apply(OverlayBench& bench, const Settings& settings)
{
    for (const auto& setting : settings) bench.instance.setValue(setting.first, host::ParamValue::of(setting.second));
}

// Only the pixel scale is set here; every other field, the time included, keeps the OverlayView
// default.
host::OverlayView view(double pixelScaleX, double pixelScaleY)
{
    host::OverlayView v;
    v.pixelScale = {pixelScaleX, pixelScaleY};
    return v;
}

// One draw expectation: the show_ switches to turn on, the values applied after them, and the
// exact text describeCalls must give for the draw.
struct DrawCase {
    const char* name;
    std::vector<const char*> shown;
    Settings settings;
    std::string expected;
};

// Pixel scale (2, 0.5) tells the x and y sizes of the marks apart.
TEST(OverlayKindsTest, EachKindDrawsItsGeometryInItsColours)
{
    // Worked from the first case: pos (0.25, 0.75) on 1920 by 1080 is (480, 810). The inner cross
    // reaches 4.5 units, which is 9 in x at scale 2 (471 to 489) and 2.25 in y at scale 0.5
    // (807.75 to 812.25). Sizes in image units are not scaled. Examples are the radius circle of
    // 0.2 × 1080 = 216 around (960, 540), and the slider handle at level 0.25, drawn at 108 + 0.25
    // × 864 = 324 on its 108 to 972 track.
    const std::vector<DrawCase> cases = {
        {"target point in red, its arrow hidden",
         {"show_point"},
         {},
         "colour 1 0 0 1\nwidth 2\nstipple 0\n"
         "lines 471,810 489,810 480,807.75 480,812.25\n"
         "ellipse 465,806.25 495,813.75\nellipse 450,802.5 510,817.5\n"
         "text 'Focus' 480,798.75 7\n"},
        {"point with its fixed-length arrow, drawn after the marker in its own colour",
         {"show_point", "show_arrow"},
         {{"pos_angle", {0}}},
         "colour 1 0 0 1\nwidth 2\nstipple 0\n"
         "lines 471,810 489,810 480,807.75 480,812.25\n"
         "ellipse 465,806.25 495,813.75\nellipse 450,802.5 510,817.5\n"
         "text 'Focus' 480,798.75 7\n"
         "colour 1 1 1 1\nwidth 2\nstipple 0\n"
         "lines 480,810 588,810\nlines 588,810 566.249,820.143 588,810 566.249,799.857\n"
         "ellipse 472,808 488,812\n"},
        {"radius",
         {"show_radius"},
         {{"pos", {0.5, 0.5}}},
         "colour 1 1 1 1\nwidth 2\nstipple 0\n"
         "ellipse 744,324 1176,756\nrect 1168,532 1184,548\ntext 'Radius' 960,766 7\n"},
        {"scale box",
         {"show_box"},
         {},
         "colour 0.2 0.4 0.6 1\nwidth 1.5\nstipple 0\n"
         "lines 768,324 1152,324 1152,324 1152,756 1152,756 768,756 768,756 768,324\n"
         "rect 1136,524 1168,556\nrect 944,740 976,772\nrect 1136,740 1168,772\n"
         "lines 950,540 970,540 960,530 960,550\n"},
        {"slider",
         {"show_slider"},
         {},
         "colour 1 1 1 1\nwidth 2\nstipple 0\n"
         "lines 1536,108 1536,972\nlines 1520,108 1552,108 1520,972 1552,972 1524.8,540 1547.2,540\n"
         "rect 1512,321 1560,327\ntext 'Level' 1536,979.5 7\n"},
        {"slider value above 1 draws the handle at the top",
         {"show_slider"},
         {{"level", {3}}},
         "colour 1 1 1 1\nwidth 2\nstipple 0\n"
         "lines 1536,108 1536,972\nlines 1520,108 1552,108 1520,972 1552,972 1524.8,540 1547.2,540\n"
         "rect 1512,969 1560,975\ntext 'Level' 1536,979.5 7\n"},
        {"vector in yellow",
         {"show_vector"},
         {},
         "colour 1 1 0 1\nwidth 2\nstipple 0\n"
         "lines 960,540 960,810\nlines 960,810 949.857,788.249 960,810 970.143,788.249\n"
         "ellipse 952,538 968,542\ntext 'Wind' 980,810 7\n"},
        {"ellipse",
         {"show_ellipse"},
         {},
         "colour 1 1 1 1\nwidth 1.5\nstipple 0\nlines (96 points)\n"
         "width 2.5\nstipple 0\nlines 1168.8,540 1200,540\nlines 960,646.2 960,654\ntext 'Spot' 960,424.5 7\n"},
        {"ellipse without its centre parameter, around the image centre",
         {"show_orphan"},
         {{"radii", {0.1, 0.1}}},
         "colour 1 1 1 1\nwidth 1.5\nstipple 0\nlines (96 points)\n"
         "width 2.5\nstipple 0\nlines 1060.8,540 1092,540\nlines 960,646.2 960,654\n"},
        {"everything hidden", {}, {}, ""},
    };
    // Each case gets a fresh bench, so no switch or value carries over. showOnly runs before
    // apply, so a case's settings could still override a switch.
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayBench bench;
        bench.showOnly(c.shown);
        apply(bench, c.settings);
        // Every case draws at the same (2, 0.5) scale, so the expected strings can be compared
        // byte for byte.
        ASSERT_EQ(bench.overlay().draw(view(2.0, 0.5)), kOfxStatOK);
        EXPECT_EQ(describeCalls(bench.overlay().drawCalls()), c.expected);
    }
}

TEST(OverlayKindsTest, EllipseOutlineIsA48SegmentClosedPolygonOnTheEllipse)
{
    OverlayBench bench;
    bench.showOnly({"show_ellipse"});
    ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
    // After the colour, width and stipple calls, the fourth call is the outline's lines. Its 96
    // points are 48 segments, each given as a start and an end.
    const std::vector<OfxPointD>& points = bench.overlay().drawCalls().at(3).points;
    ASSERT_EQ(points.size(), 96u);
    for (size_t i = 0; i < points.size(); ++i) {
        // The default ellipse sits at (960, 540) with radii 0.2 × 1080 = 216 across and 0.1 × 1080
        // = 108 up. Dividing by those and summing the squares gives 1 for any point on the curve.
        const double x = (points[i].x - 960.0) / 216.0, y = (points[i].y - 540.0) / 108.0;
        EXPECT_NEAR(x * x + y * y, 1.0, 1e-9) << i;
        // Each segment starts where the previous one ended, and the last closes on the first.
        if (i % 2 == 0) {
            // (i + 95) % 96 is i − 1 with wraparound, so for i = 0 the first start is compared
            // with point 95, the last end, which proves the polygon closes.
            const OfxPointD& previousEnd = points[(i + 95) % 96];
            EXPECT_NEAR(points[i].x, previousEnd.x, 1e-9) << i;
            EXPECT_NEAR(points[i].y, previousEnd.y, 1e-9) << i;
        }
    }
    // Point 0 lies at angle 0: 960 + 216 = 1176. Point 24 starts segment 12 of 48, a quarter turn
    // round, at 540 + 108 = 648.
    EXPECT_NEAR(points[0].x, 1176.0, 1e-9);
    EXPECT_NEAR(points[24].y, 648.0, 1e-9) << "a quarter of the way round: the top";
}

// A style string passed straight to PointOverlay, with the marker it must draw. The empty and
// unknown styles expect the crosshair, and mixed-case names still select their own markers.
struct StyleCase {
    const char* style;
    std::string marker;  // the calls after colour, width and stipple (the sun: its first ones)
};

// The point (0.25, 0.75), at pixel scale (2, 0.5); built directly on the
// instance since the style is fixed by the document.
TEST(OverlayKindsTest, PointStylesDrawTheirMarkers)
{
    // At scale (2, 0.5) the crosshair's 15 unit arms span 30 in x (450 to 510) and 7.5 in y (802.5
    // to 817.5). Its ellipse is 10.5 units, so 21 by 5.25.
    const std::string crosshair = "lines 450,810 510,810 480,802.5 480,817.5\nellipse 459,804.75 501,815.25\n";
    const std::vector<StyleCase> cases = {
        {"crosshair", crosshair},
        {"", crosshair},
        {"spiral", crosshair},
        {"target", "lines 471,810 489,810 480,807.75 480,812.25\nellipse 465,806.25 495,813.75\n"
                   "ellipse 450,802.5 510,817.5\n"},
        {"cross", "lines 450,810 510,810 480,802.5 480,817.5\n"},
        {"Diamond", "lines 480,817.5 510,810 510,810 480,802.5 480,802.5 450,810 450,810 480,817.5\n"},
        {"axis", "lines 0,810 1920,810 480,0 480,1080\nellipse 472.5,808.125 487.5,811.875\n"},
        {"dot", "ellipse 468,807 492,813\n"},
        {"SUN", "ellipse 472.5,808.125 487.5,811.875\nellipse 462,805.5 498,814.5\n"
                "lines 502.5,810 522,810 495.91,813.977 509.698,817.425"},
    };
    OverlayBench bench;
    // Each PointOverlay below is built on the bench's effect with pos as its parameter and draws
    // into its own DrawContext rather than through the bench's interact. For that reason its frame
    // colour is white, not the red that the fixture's point uses.
    auto* effect = static_cast<OFX::ImageEffect*>(bench.instance.instanceData());
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.style);
        OFX::PointOverlay point(effect, "pos", c.style);
        host::DrawContext context;
        OFX::DrawArgs args;
        args.pixelScale = {2.0, 0.5};
        args.context = context.handle();
        ASSERT_TRUE(point.draw(args));
        const std::string drawn = describeCalls(context.calls());
        const std::string frame = "colour 1 1 1 1\nwidth 2\nstipple 0\n";
        ASSERT_EQ(drawn.substr(0, frame.size()), frame);
        EXPECT_EQ(drawn.substr(frame.size(), c.marker.size()), c.marker);
        // The sun's marker lists only its first calls and has no final newline. Only complete
        // markers also fix the total length, which proves nothing, not even label text, follows
        // them.
        if (c.marker.back() == '\n') {
            EXPECT_EQ(drawn.size(), frame.size() + c.marker.size());
        }
    }
}

// One pen-down probe. editBlock is the label of the single edit block a hit must open; null means
// the pen must fall through.
struct HitCase {
    const char* name;
    std::vector<const char*> shown;
    Settings settings;
    OfxPointD pen;
    const char* editBlock;  // null: not hit
};

// Defaults: the point at (480, 810) with the radius 216 around it; the box
// around (960, 540) reaching to (1152, 756); the slider at x 1536 from y 108
// to 972; the ellipse's handles at (1176, 540) and (960, 648).
TEST(OverlayKindsTest, PenDownHitsHandlesWithinTheirTolerances)
{
    // The numbers in the names trace the tolerances. The point and the ellipse handles take 15 off
    // on an axis but not 16. The 216 circle takes 10 inside or outside but not 11, and not its
    // centre. The box takes 12 past an edge but not 13, and the corner wins where both edges are
    // in reach. The vector shaft is hit at 400 / 540 ≈ 0.74 of the way to the tip but not at 200 /
    // 540 ≈ 0.37.
    const std::vector<HitCase> cases = {
        {"point, 15 off on both axes", {"show_point"}, {}, {495, 825}, "Drag pos"},
        {"point, 16 off", {"show_point"}, {}, {496, 810}, nullptr},
        {"radius, 10 outside the circle", {"show_radius"}, {}, {706, 810}, "Drag radius"},
        {"radius, 10 inside, anywhere round", {"show_radius"}, {}, {480, 604}, "Drag radius"},
        {"radius, 11 outside", {"show_radius"}, {}, {707, 810}, nullptr},
        {"radius, at the centre", {"show_radius"}, {}, {480, 810}, nullptr},
        {"box corner, before both edges", {"show_box"}, {}, {1164, 744}, "Drag scale corner"},
        {"box right edge", {"show_box"}, {}, {1164, 552}, "Drag scale X"},
        {"box top edge", {"show_box"}, {}, {948, 744}, "Drag scale Y"},
        {"box, 13 off its right edge", {"show_box"}, {}, {1165, 540}, nullptr},
        {"slider, below its track's end", {"show_slider"}, {}, {1551, 93}, "Drag slider"},
        {"slider, anywhere along it", {"show_slider"}, {}, {1530, 700}, "Drag slider"},
        {"slider, 16 above its top", {"show_slider"}, {}, {1536, 988}, nullptr},
        {"slider, 16 beside", {"show_slider"}, {}, {1552, 540}, nullptr},
        // magnitude 0.5 of 1080 is 540 long: tip at (1500, 540).
        {"vector tip", {"show_vector"}, {{"angle", {0}}, {"length", {0.5}}}, {1515, 525}, "Drag vector"},
        {"vector shaft at t 0.74", {"show_vector"}, {{"angle", {0}}, {"length", {0.5}}}, {1360, 554}, "Drag vector"},
        {"vector shaft at t 0.37", {"show_vector"}, {{"angle", {0}}, {"length", {0.5}}}, {1160, 540}, nullptr},
        {"point's arrow tip", {"show_point", "show_arrow"}, {{"pos_angle", {0}}}, {588, 810}, "Drag vector"},
        {"ellipse X handle", {"show_ellipse"}, {}, {1191, 540}, "Drag ellipse X"},
        {"ellipse Y handle", {"show_ellipse"}, {}, {960, 633}, "Drag ellipse Y"},
        {"ellipse, 16 off", {"show_ellipse"}, {}, {1192, 540}, nullptr},
        {"ellipse without its centre parameter", {"show_orphan"}, {}, {1176, 540}, nullptr},
        {"hidden point", {"show_radius"}, {{"radius", {0.5}}}, {480, 810}, nullptr},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayBench bench;
        bench.showOnly(c.shown);
        apply(bench, c.settings);
        ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
        // Down and up are both sent whatever happens, so a miss must also answer
        // kOfxStatReplyDefault to the pen up, and no edit block may stay open either way.
        const OfxStatus down = bench.overlay().penDown(c.pen);
        const OfxStatus up = bench.overlay().penUp(c.pen);
        if (c.editBlock) {
            EXPECT_EQ(down, kOfxStatOK);
            EXPECT_EQ(up, kOfxStatOK);
            EXPECT_EQ(bench.editLabels(), std::vector<std::string>{c.editBlock});
        } else {
            EXPECT_EQ(down, kOfxStatReplyDefault);
            EXPECT_EQ(up, kOfxStatReplyDefault);
            EXPECT_TRUE(bench.editLabels().empty());
        }
        EXPECT_EQ(bench.editDepth(), 0);
    }
}

// A grab at from, motions along path with pen up at its last point, and the values each named
// parameter must hold afterwards.
struct DragCase {
    const char* name;
    std::vector<const char*> shown;
    Settings settings;
    OfxPointD from;
    std::vector<OfxPointD> path;
    Settings expected;
};

TEST(OverlayKindsTest, DragsWriteClampedValuesInOneEditBlock)
{
    // Worked values. The point at (−192, 1188) gives (−192 / 1920, 1188 / 1080) = (−0.1, 1.1),
    // unclamped. The radius at 324 from the centre gives 324 / 1080 = 0.3; 1420 away clamps to 1,
    // and the centre clamps to 0.001. The box corner at (1344, 864) is 384 / 1920 = 0.2 and 324 /
    // 1080 = 0.3 from (960, 540), while a 5 unit height clamps to 0.01. The slider at y 756 gives
    // (756 − 108) / 864 = 0.75.
    const std::vector<DragCase> cases = {
        {"point off the image is not clamped",
         {"show_point"},
         {},
         {480, 810},
         {{900, 900}, {-192, 1188}},
         {{"pos", {-0.1, 1.1}}}},
        {"radius to the centre", {"show_radius"}, {}, {696, 810}, {{480, 810}}, {{"radius", {0.001}}}},
        {"radius outward", {"show_radius"}, {}, {696, 810}, {{480, 486}}, {{"radius", {0.3}}}},
        {"radius beyond the shorter side", {"show_radius"}, {}, {696, 810}, {{1900, 810}}, {{"radius", {1.0}}}},
        {"box corner changes both scales", {"show_box"}, {}, {1152, 756}, {{1344, 864}}, {{"box_scale", {0.2, 0.3}}}},
        {"box right edge keeps the height", {"show_box"}, {}, {1152, 540}, {{576, 900}}, {{"box_scale", {0.2, 0.2}}}},
        {"box top edge, clamped", {"show_box"}, {}, {960, 756}, {{2000, 545}}, {{"box_scale", {0.1, 0.01}}}},
        {"slider", {"show_slider"}, {}, {1536, 540}, {{1600, 756}}, {{"level", {0.75}}}},
        {"slider below its track", {"show_slider"}, {}, {1536, 540}, {{1536, 0}}, {{"level", {0.0}}}},
        {"vector tip straight down from its centre",
         {"show_vector"},
         {},
         {960, 810},
         {{960, 270}},
         {{"angle", {270}}, {"length", {0.25}}}},
        {"vector, length clamped", {"show_vector"}, {}, {960, 810}, {{5000, 540}}, {{"angle", {0}}, {"length", {1}}}},
        {"point's arrow has no magnitude: only its direction turns",
         {"show_point", "show_arrow"},
         {{"pos_angle", {0}}},
         {588, 810},
         {{480, 1000}},
         {{"pos_angle", {90}}, {"length", {0.25}}, {"pos", {0.25, 0.75}}}},
        {"ellipse X keeps the vertical radius",
         {"show_ellipse"},
         {},
         {1176, 540},
         {{1284, 700}},
         {{"radii", {0.3, 0.1}}}},
        {"ellipse Y, clamped", {"show_ellipse"}, {}, {960, 648}, {{700, 540}}, {{"radii", {0.2, 0.01}}}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayBench bench;
        bench.showOnly(c.shown);
        apply(bench, c.settings);
        ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
        ASSERT_EQ(bench.overlay().penDown(c.from), kOfxStatOK);
        EXPECT_EQ(bench.editDepth(), 1);
        // Every motion must be accepted, and the pen comes up at the path's last point.
        for (const OfxPointD& to : c.path) EXPECT_EQ(bench.overlay().penMotion(to), kOfxStatOK);
        EXPECT_EQ(bench.overlay().penUp(c.path.back()), kOfxStatOK);
        // A 1e-9 tolerance is used because the values come from divisions, such as 324 / 1080 for
        // 0.3.
        for (const auto& expected : c.expected) {
            const std::vector<double> value = bench.value(expected.first);
            ASSERT_EQ(value.size(), expected.second.size()) << expected.first;
            for (size_t i = 0; i < value.size(); ++i) EXPECT_NEAR(value[i], expected.second[i], 1e-9) << expected.first;
        }
        // However many motions there are, a drag leaves exactly one label, and pen up brings the
        // depth back to zero.
        EXPECT_EQ(bench.editLabels().size(), 1u);
        EXPECT_EQ(bench.editDepth(), 0);
        // Once the pen is up, a motion anywhere is no longer taken by the overlay.
        EXPECT_EQ(bench.overlay().penMotion({0, 0}), kOfxStatReplyDefault) << "the drag is over";
    }
}

// The grab at y 900 lands on the track, far from the handle at 324 for level 0.25. Pen down alone
// must not set (900 − 108) / 864; only the motion to y 540 writes (540 − 108) / 864 = 0.5.
TEST(OverlayKindsTest, SliderGrabbedOnItsTrackKeepsItsValueUntilThePenMoves)
{
    OverlayBench bench;
    bench.showOnly({"show_slider"});
    ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
    ASSERT_EQ(bench.overlay().penDown({1540, 900}), kOfxStatOK);
    EXPECT_EQ(bench.value("level"), std::vector<double>{0.25});
    EXPECT_EQ(bench.overlay().penMotion({1540, 540}), kOfxStatOK);
    EXPECT_EQ(bench.value("level"), std::vector<double>{0.5});
}

// colour is the exact first line expected from a draw made while the overlay is held.
struct HighlightCase {
    const char* name;
    const char* shown;
    OfxPointD grab;
    std::string colour;
};

// Light colours darken by 0.3 and dark ones brighten while dragged.
TEST(OverlayKindsTest, DraggedOverlaysAreHighlighted)
{
    // Yellow (1, 1, 0) has a mean of 2/3, under 0.7, so it is treated as dark, while white with a
    // mean of 1 darkens to 0.7.
    const std::vector<HighlightCase> cases = {
        {"red point brightens", "show_point", {480, 810}, "colour 1 0.4 0.2 1"},
        {"white radius darkens", "show_radius", {696, 810}, "colour 0.7 0.7 0.7 1"},
        {"blue-grey box brightens", "show_box", {1152, 756}, "colour 0.4 0.8 0.8 1"},
        {"yellow vector, its mean below 0.7, brightens", "show_vector", {960, 810}, "colour 1 1 0.2 1"},
    };
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayBench bench;
        bench.showOnly({c.shown});
        // Before the first draw there is no overlay to hit, so even the right grab point falls
        // through.
        ASSERT_EQ(bench.overlay().penDown(c.grab), kOfxStatReplyDefault) << "nothing is built before the first draw";
        ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
        ASSERT_EQ(bench.overlay().penDown(c.grab), kOfxStatOK);
        ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
        const std::string drawn = describeCalls(bench.overlay().drawCalls());
        EXPECT_EQ(drawn.substr(0, drawn.find('\n')), c.colour);
        ASSERT_EQ(bench.overlay().penUp(c.grab), kOfxStatOK);
        ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
        // rfind with position 0 looks only at the very start, so this checks that the first call
        // no longer sets the highlight colour.
        EXPECT_NE(describeCalls(bench.overlay().drawCalls()).rfind(c.colour, 0), 0u) << "back to its own colour";
    }
}

TEST(OverlayKindsTest, LaterOverlaysAreOfferedThePenFirstAndKeepTheDrag)
{
    OverlayBench bench;
    bench.showOnly({"show_radius", "show_ellipse", "show_point", "show_arrow"});
    // The radius circle (declared before the ellipse) passes through the ellipse's X handle.
    bench.set("pos", {0.5, 0.5});
    ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
    // With pos at (960, 540) the 216 circle and the ellipse's X handle both reach (1176, 540).
    // Only the ellipse's label is recorded, so it alone took the pen.
    ASSERT_EQ(bench.overlay().penDown({1176, 540}), kOfxStatOK);
    EXPECT_EQ(bench.editLabels(), std::vector<std::string>{"Drag ellipse X"});
    // The drag stays with the ellipse even where the pen crosses the point.
    EXPECT_EQ(bench.overlay().penMotion({960, 540}), kOfxStatOK);
    // The horizontal radius falls to 0 at the centre and clamps to 0.01. The point and the radius
    // circle also lie under the pen there, yet neither changes.
    EXPECT_EQ(bench.value("radii"), (std::vector<double>{0.01, 0.1}));
    EXPECT_EQ(bench.value("pos"), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(bench.value("radius"), std::vector<double>{0.2});
    ASSERT_EQ(bench.overlay().penUp({960, 540}), kOfxStatOK);

    // The point's arrow (tip at (1068, 540)) takes its own drag until pen up.
    bench.set("pos_angle", {0});
    // The arrow's tip lies 108 from pos along angle 0, at (960 + 108, 540).
    ASSERT_EQ(bench.overlay().penDown({1068, 540}), kOfxStatOK);
    EXPECT_EQ(bench.overlay().penMotion({960, 300}), kOfxStatOK);
    EXPECT_EQ(bench.overlay().penMotion({960, 900}), kOfxStatOK);
    // Only the last motion counts. (960, 900) lies at greater y than pos, giving angle 90, just as
    // (480, 1000) did from (480, 810) in the drag cases.
    EXPECT_EQ(bench.value("pos_angle"), std::vector<double>{90});
    EXPECT_EQ(bench.value("pos"), (std::vector<double>{0.5, 0.5}));
    // A single block stays open across both motions until pen up.
    EXPECT_EQ(bench.editDepth(), 1);
    EXPECT_EQ(bench.overlay().penUp({960, 900}), kOfxStatOK);
    EXPECT_EQ(bench.editDepth(), 0);
    EXPECT_EQ(bench.editLabels(), (std::vector<std::string>{"Drag ellipse X", "Drag vector"}));
}

TEST(OverlayKindsTest, HiddenOverlaysAreNeitherDrawnNorHitAndHidingEndsADrag)
{
    OverlayBench bench;
    bench.showOnly({"show_point"});
    ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
    ASSERT_EQ(bench.overlay().penDown({480, 810}), kOfxStatOK);
    EXPECT_EQ(bench.overlay().penMotion({500, 810}), kOfxStatOK);
    bench.set("show_point", {0});
    // The motion after hiding is refused, and the drag ends with its edit block closed.
    EXPECT_EQ(bench.overlay().penMotion({600, 810}), kOfxStatReplyDefault);
    EXPECT_EQ(bench.editDepth(), 0) << "the drag's edit block is closed";
    EXPECT_EQ(bench.overlay().penUp({600, 810}), kOfxStatReplyDefault);
    // The one accepted motion wrote x 500, and that value is kept: 500 / 1920.
    EXPECT_NEAR(bench.value("pos").at(0), 500.0 / 1920.0, 1e-12);
    EXPECT_EQ(bench.overlay().penDown({500, 810}), kOfxStatReplyDefault);
    ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
    // A hidden overlay emits no calls at all, not even colour or width.
    EXPECT_TRUE(bench.overlay().drawCalls().empty());

    // A visible_when naming no parameter of the effect leaves the overlay shown.
    auto* effect = static_cast<OFX::ImageEffect*>(bench.instance.instanceData());
    // Built directly on the effect to test the visibility rule alone. show_point is still 0 from
    // above, so naming it hides the overlay.
    OFX::RadiusOverlay radius(effect, "radius", "pos");
    radius.setVisibleWhen("no_such_switch");
    EXPECT_TRUE(radius.isVisible(0.0));
    radius.setVisibleWhen("show_point");
    EXPECT_FALSE(radius.isVisible(0.0));
}

TEST(OverlayKindsTest, ManagerBuildsOneOverlayPerDeclarationExceptTheQualifier)
{
    OverlayBench bench;
    // The overlays are built by the first draw, so the log is read only after it.
    ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
    const std::vector<std::string> log = logOf(VITREL_OVERLAY_EFFECT);
    // Eight definitions yield seven overlays. The qualifier is only logged, and the point's vector
    // is attached as a child rather than counted.
    EXPECT_TRUE(containsInOrder(log, {
                                         "[INFO] GenericOverlayInteract constructor",
                                         "[INFO] Created PointOverlay for param 'pos' with style 'target'",
                                         "[INFO] Added VectorOverlay child to PointOverlay for direction 'pos_angle'",
                                         "[INFO] Created RadiusOverlay for param 'radius' with center 'pos'",
                                         "[INFO] Created Scale2DOverlay for param 'box_scale' with center 'box_center'",
                                         "[INFO] QualifierOverlay not yet implemented for param 'radius'",
                                         "[INFO] Created VSliderOverlay for param 'level' at x=0.80",
                                         "[INFO] Created VectorOverlay for direction 'angle' from center 'vec_center'",
                                         "[INFO] Created EllipseOverlay for param 'radii' with center 'ell_center'",
                                         "[INFO] Created EllipseOverlay for param 'radii' with center 'no_such_center'",
                                         "[INFO] OverlayManager created with 7 overlays",
                                         "[INFO] Created OverlayManager with 8 overlay definitions (coordSystem=0)",
                                     }));
    // The separate vector on angle is built as an overlay of its own and must not also be attached
    // to the point.
    EXPECT_FALSE(hasLineStartingWith(log, "[INFO] Added VectorOverlay child to PointOverlay for direction 'angle'"))
        << "only the first vector child is attached";
}

// Interacts build the overlays of the active effect; when it registered
// none they draw nothing and say so at every draw.
TEST(OverlayKindsTest, ActiveEffectWithoutOverlaysGivesAnInteractThatDoesNothing)
{
    OverlayBench bench;
    // The registry is one shared instance, so the active effect is put back straight after the
    // calls under test, before any check, and later tests still see the fixture's effect.
    OFX::OverlayDefinitionRegistry& registry = OFX::OverlayDefinitionRegistry::getInstance();
    const std::string active = registry.getActiveEffect();
    EXPECT_EQ(active, VITREL_OVERLAY_EFFECT);
    registry.setActiveEffect("Unregistered Effect");
    EXPECT_FALSE(registry.getOverlays("Unregistered Effect"));
    // An effect with nothing registered still reports UV coordinates.
    EXPECT_EQ(registry.getCoordSystem("Unregistered Effect"), OFX::OverlayCoordSystem::UV);
    // Two draws show that the missing definitions are looked up, and logged, at each draw; the
    // count of 2 below relies on this.
    const OfxStatus draws[] = {bench.overlay().draw(), bench.overlay().draw()};
    const OfxStatus down = bench.overlay().penDown({480, 810});
    registry.setActiveEffect(active);
    EXPECT_EQ(draws[0], kOfxStatReplyDefault);
    EXPECT_EQ(draws[1], kOfxStatReplyDefault);
    EXPECT_EQ(down, kOfxStatReplyDefault);
    EXPECT_TRUE(bench.overlay().drawCalls().empty());
    const std::vector<std::string> log = logOf(VITREL_OVERLAY_EFFECT);
    EXPECT_EQ(
        std::count(log.begin(), log.end(), "[INFO] No overlay definitions found for effect 'Unregistered Effect'"), 2);
    // With the effect's own overlays back, the next draw builds them.
    EXPECT_EQ(bench.overlay().draw(), kOfxStatOK);
}

}  // namespace
}  // namespace vitrel_test
