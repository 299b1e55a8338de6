// Positions stored in 2D parameters pass through the document's coordinate
// system (built once per system, VITREL_OVERLAY_COORDINATES 0 uv, 1
// centered, 2 centered_aspect) on a 1920 by 1080 Source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlayBench.h"

namespace vitrel_test {
namespace {

// One place on the image as each system stores it.
struct Position {
    double uv[2];
    double centered[2];
    double centeredAspect[2];

    // Picks the member for the compiled system; any value other than 0 or 1 selects
    // centered_aspect.
    std::vector<double> stored() const
    {
        const double* value = VITREL_OVERLAY_COORDINATES == 0   ? uv
                              : VITREL_OVERLAY_COORDINATES == 1 ? centered
                                                                : centeredAspect;
        return {value[0], value[1]};
    }
};

constexpr double kAspect = 16.0 / 9.0;
// uv starts at the lower left with (0.5, 0.5) in the middle; centered subtracts 0.5 from each uv
// coordinate.
const Position kUpperLeft = {{0.25, 0.75}, {-0.25, 0.25}, {-0.25 * kAspect, 0.25}};
const Position kLowerRight = {{0.75, 0.25}, {0.25, -0.25}, {0.25 * kAspect, -0.25}};
const Position kCentre = {{0.5, 0.5}, {0.0, 0.0}, {0.0, 0.0}};
const Position kLeftMiddle = {{0.25, 0.5}, {-0.25, 0.0}, {-0.25 * kAspect, 0.0}};
const Position kRightMiddle = {{0.75, 0.5}, {0.25, 0.0}, {0.25 * kAspect, 0.0}};

void setStored(OverlayBench& bench, const std::string& param, const std::vector<double>& value)
{
    bench.instance.setValue(param, host::ParamValue::of(value));
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
}

// The centre of the point's target marker: its first line runs across it.
OfxPointD markerCentre(OverlayBench& bench)
{
    const std::vector<host::DrawCall>& calls = bench.overlay().drawCalls();
    // Draw call 3 is the marker's line list. Points 0 and 1 are the ends of its horizontal line,
    // so their mean x and the first point's y give the centre.
    if (calls.size() < 4 || calls[3].points.size() != 4) throw std::runtime_error("no marker drawn");
    return {(calls[3].points[0].x + calls[3].points[1].x) / 2.0, calls[3].points[0].y};
}

struct DrawnCase {
    std::vector<double> stored;
    OfxPointD uvCentre, centredCentre, aspectCentre;
};

TEST(OverlayCoordinatesTest, StoredPositionsAreDrawnThroughTheSystem)
{
    // With uv, stored x times 1920 gives the pixel: 0.8889 * 1920 = 1706.688. centered adds half
    // the width: 1706.688 + 960 = 2666.688. centered_aspect divides by 16/9 first: 0.8889 * 1080 +
    // 960 = 1920.012. Stored y 0 is the bottom row in uv and row 540 otherwise.
    const std::vector<DrawnCase> cases = {
        {{0.0, 0.0}, {0, 0}, {960, 540}, {960, 540}},
        // In centered_aspect, 0.8889 wide is the right edge and 0.4444 three quarters across.
        {{0.8889, 0.0}, {1706.688, 0}, {2666.688, 540}, {1920.012, 540}},
        {{0.4444, 0.0}, {853.248, 0}, {1813.248, 540}, {1439.952, 540}},
    };
    OverlayBench bench;
    bench.showOnly({"show_point"});
    for (const DrawnCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored[0]) + ", " + std::to_string(c.stored[1]));
        // One bench serves every case, so each case overwrites pos before it draws.
        setStored(bench, "pos", c.stored);
        ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
        const OfxPointD expected = VITREL_OVERLAY_COORDINATES == 0   ? c.uvCentre
                                   : VITREL_OVERLAY_COORDINATES == 1 ? c.centredCentre
                                                                     : c.aspectCentre;
        const OfxPointD centre = markerCentre(bench);
        EXPECT_NEAR(centre.x, expected.x, 1e-2);
        EXPECT_NEAR(centre.y, expected.y, 1e-2);
    }
}

struct DragCase {
    const char* name;
    const char* shown;
    std::vector<std::pair<std::string, std::vector<double>>> settings;
    OfxPointD from, to;
    const char* param;
    std::vector<double> expected;
};

TEST(OverlayCoordinatesTest, DragsWriteInTheSystemAndCentresAreReadThroughIt)
{
    // from and to are pixels on the 1920 by 1080 Source: (480, 810) is uv (0.25, 0.75) and (1440,
    // 270) is uv (0.75, 0.25). For the vector, (750, 540) is level with its centre at (480, 540),
    // so the tip points straight right and the angle is 0.
    const std::vector<DragCase> cases = {
        {"point, from the upper left to the lower right quarter",
         "show_point",
         {{"pos", kUpperLeft.stored()}},
         {480, 810},
         {1440, 270},
         "pos",
         kLowerRight.stored()},
        {"radius around the centre",
         "show_radius",
         {{"pos", kCentre.stored()}},
         {1176, 540},
         {1284, 540},
         "radius",
         {0.3}},
        {"vector from the left middle, tip turned to point right",
         "show_vector",
         {{"vec_center", kLeftMiddle.stored()}},
         {480, 810},
         {750, 540},
         "angle",
         {0.0}},
        {"ellipse around the right middle",
         "show_ellipse",
         {{"ell_center", kRightMiddle.stored()}},
         {1656, 540},
         {1764, 600},
         "radii",
         {0.3, 0.1}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayBench bench;
        bench.showOnly({c.shown});
        for (const auto& setting : c.settings) setStored(bench, setting.first, setting.second);
        ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
        ASSERT_EQ(bench.drag(c.from, {c.to}), kOfxStatOK);
        expectNear(bench.value(c.param), c.expected);
        // An edit depth of 0 means every edit block the drag opened was closed again.
        EXPECT_EQ(bench.editDepth(), 0);
    }
}

// The box's centre is uv whatever the system, so one stored (0, 0) puts the
// box on the lower-left corner while the radius on the same value may sit
// in the middle.
TEST(OverlayCoordinatesTest, ScaleBoxCentreIsReadAsUV)
{
    OverlayBench bench;
    bench.showOnly({"show_box", "show_radius"});
    setStored(bench, "box_center", {0.0, 0.0});
    setStored(bench, "pos", {0.0, 0.0});
    ASSERT_EQ(bench.overlay().draw(), kOfxStatOK);
    const std::string drawn = describeCalls(bench.overlay().drawCalls());
    // The box's cross has arms of 5 pixels around (0, 0), the lower-left corner, whichever system
    // is built.
    EXPECT_NE(drawn.find("\nlines -5,0 5,0 0,-5 0,5\n"), std::string::npos) << drawn;
    // In uv, the radius circle is centred on pixel (0, 0); in the other systems it is centred on
    // the middle (960, 540), reaching 216 pixels to each side.
    const char* circle =
        VITREL_OVERLAY_COORDINATES == 0 ? "\nellipse -216,-216 216,216\n" : "\nellipse 744,324 1176,756\n";
    EXPECT_NE(drawn.find(circle), std::string::npos) << drawn;
}

}  // namespace
}  // namespace vitrel_test
