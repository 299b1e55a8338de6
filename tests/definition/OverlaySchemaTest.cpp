/*
 * Parses effect documents from strings and checks how the overlays section is read: its coordinate
 * system, the color syntax of each overlay, which elements are kept, dropped or skipped, and where
 * deep nesting is cut off. Each case default-constructs an XMLEffectDefinition and calls
 * parseFromEmbeddedXML on a document built by documentWith. documentWith appends an empty
 * pipeline, so only the overlays vary. A LogCapture opened before parsing collects the INFO lines,
 * which the tests match as ordered subsequences.
 */
#include "definition/XMLEffectDefinition.h"

#include "Documents.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vitrel;

namespace {

using Definition = XMLEffectDefinition;
using vitrel_test::containsWholeLinesInOrder;

TEST(OverlaySchema, CoordinateSystems)
{
    // Each case gives the overlays element, the system expected and the INFO line that names it.
    const struct {
        const char* overlays;
        Definition::OverlayCoordSystem system;
        const char* line;
    } cases[] = {
        {"<overlays/>", Definition::OverlayCoordSystem::UV, "Overlay coordinate system: uv (0-1 range)"},
        {"<overlays coordinates=\"centered\"/>", Definition::OverlayCoordSystem::Centered,
         "Overlay coordinate system: centered (-0.5 to 0.5)"},
        {"<overlays coordinates=\"centered_aspect\"/>", Definition::OverlayCoordSystem::CenteredAspect,
         "Overlay coordinate system: centered_aspect (aspect-corrected)"},
        {"<overlays coordinates=\"Centered\"/>", Definition::OverlayCoordSystem::UV,
         "Overlay coordinate system: uv (0-1 range)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlays);
        LogCapture log;
        Definition definition;
        ASSERT_TRUE(definition.parseFromEmbeddedXML(documentWith(c.overlays).c_str()));
        // The attribute value is matched exactly, so Centered with a capital falls back to uv, the
        // same as no attribute.
        EXPECT_EQ(definition.getOverlayCoordSystem(), c.system);
        // An overlays element with no children parses but counts as having no overlays.
        EXPECT_FALSE(definition.hasOverlays());
        EXPECT_TRUE(
            containsWholeLinesInOrder(log.texts("INFO"), {"Parsing <overlays> section", c.line, "Parsed 0 overlays"}));
    }
}

TEST(OverlaySchema, Colors)
{
    // A nullptr color leaves the attribute out; the expected components and specified flag follow.
    const struct {
        const char* color;  // nullptr: no attribute
        float r, g, b;
        bool specified;
    } cases[] = {
        {nullptr, 1, 1, 1, false},
        {"", 1, 1, 1, false},
        {"#f80", 1, 0.533f, 0, true},
        {"#FF8000", 1, 0.502f, 0, true},
        {"#00ff0g", 0, 1, 1, true},
        {"#ff00", 1, 1, 1, true},
        {"0.2,0.4", 0.2f, 0.4f, 1, true},
        {" 0.1, 0.2 ,0.3", 0.1f, 0.2f, 1, true},
        {"0.25,0.5,0.75", 0.25f, 0.5f, 0.75f, true},
        {"Orange", 1, 0.5f, 0, true},
        {"GREY", 0.5f, 0.5f, 0.5f, true},
        {"black", 0, 0, 0, true},
        {"teal", 1, 1, 1, true},
    };
    // Short hex repeats each digit, so #f80 reads as ff 88 00 and g = 136/255 ≈ 0.533, while
    // #FF8000 gives g = 128/255 ≈ 0.502. Components missing from a comma list stay 1, and spaces
    // around the numbers are allowed. Names match regardless of case. A four-digit hex and the
    // unknown teal both stay white.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color ? c.color : "(absent)");
        // An empty value is still written out as color="" and, like no attribute, leaves the color
        // unspecified.
        const std::string attribute = c.color ? std::string(" color=\"") + c.color + "\"" : "";
        LogCapture log;
        Definition definition;
        ASSERT_TRUE(definition.parseFromEmbeddedXML(
            documentWith("<overlays><point param=\"at\"" + attribute + "/></overlays>").c_str()));
        ASSERT_EQ(definition.getOverlays().size(), 1u);
        const Definition::OverlayColorDef& color = definition.getOverlays()[0].color;
        // The tolerance of 5e-4 covers the rounded values such as 0.533 and 0.502 in the table.
        EXPECT_NEAR(color.r, c.r, 5e-4);
        EXPECT_NEAR(color.g, c.g, 5e-4);
        EXPECT_NEAR(color.b, c.b, 5e-4);
        EXPECT_EQ(color.specified, c.specified);
        // Only the unknown name teal may log the fallback line.
        const bool unknownName = c.color && std::string(c.color) == "teal";
        const bool warned = containsWholeLinesInOrder(log.texts("INFO"), {"Unknown overlay color 'teal', using white"});
        EXPECT_EQ(warned, unknownName);
    }
}

TEST(OverlaySchema, ElementsKeptDroppedAndSkipped)
{
    LogCapture log;
    Definition definition;
    // There are seven top-level elements. The first vector and the radius lack a param, star is an
    // unknown type, and the point nests two vectors and a label.
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        documentWith("<overlays coordinates=\"centered\">"
                     "<vector direction=\"dir\" center=\"pos\"/>"
                     "<vector param=\"dir\" center=\"pos\" direction=\"dir\" magnitude=\"len\""
                     " fixed_magnitude=\"0.25\" label=\"Light\" visible_when=\"show\" color=\"red\"/>"
                     "<star param=\"pos\"/>"
                     "<point param=\"pos\" style=\"Target\"><vector direction=\"d1\"/><label/>"
                     "<vector param=\"other\" direction=\"d2\"/></point>"
                     "<vslider param=\"level\" fixed_x=\"0.8\"/>"
                     "<qualifier param=\"key\"/>"
                     "<radius center=\"pos\"/>"
                     "</overlays>")
            .c_str()));
    EXPECT_TRUE(definition.hasOverlays());
    const std::vector<Definition::OverlayDef>& overlays = definition.getOverlays();
    // The second vector, the point, the vslider and the qualifier are kept in document order. The
    // elements without a param are dropped, and star is skipped.
    ASSERT_EQ(overlays.size(), 4u);

    // Each attribute lands in its own field: direction, magnitude, fixed_magnitude, label and
    // visible_when.
    const Definition::OverlayDef& vector = overlays[0];
    EXPECT_EQ(vector.type, Definition::OverlayType::Vector);
    EXPECT_EQ(vector.param, "dir");
    EXPECT_EQ(vector.center, "pos");
    EXPECT_EQ(vector.direction, "dir");
    EXPECT_EQ(vector.magnitude, "len");
    EXPECT_FLOAT_EQ(vector.fixedMagnitude, 0.25f);
    EXPECT_EQ(vector.label, "Light");
    EXPECT_EQ(vector.visibleWhen, "show");
    EXPECT_TRUE(vector.color.specified);

    // Nested overlays are kept whether or not they name a parameter.
    const Definition::OverlayDef& point = overlays[1];
    EXPECT_EQ(point.type, Definition::OverlayType::Point);
    EXPECT_EQ(point.style, "Target");
    // Attributes not given take defaults: fixedX 0.5, fixedMagnitude 0.1 and, for the first child,
    // style crosshair.
    EXPECT_FLOAT_EQ(point.fixedX, 0.5f);
    EXPECT_FLOAT_EQ(point.fixedMagnitude, 0.1f);
    // The label child is not counted as a child, which leaves the two vectors.
    ASSERT_EQ(point.children.size(), 2u);
    EXPECT_EQ(point.children[0].type, Definition::OverlayType::Vector);
    EXPECT_EQ(point.children[0].param, "");
    EXPECT_EQ(point.children[0].direction, "d1");
    EXPECT_EQ(point.children[0].style, "crosshair");
    EXPECT_EQ(point.children[1].param, "other");

    EXPECT_EQ(overlays[2].type, Definition::OverlayType::VSlider);
    EXPECT_FLOAT_EQ(overlays[2].fixedX, 0.8f);
    EXPECT_EQ(overlays[3].type, Definition::OverlayType::Qualifier);

    // The first expected line carries an empty param and comes before the param=dir line, so the
    // first vector is logged as parsed even though it is not kept.
    EXPECT_TRUE(
        containsWholeLinesInOrder(log.texts("INFO"), {
                                                         "Parsed overlay: type=vector, param=, style=crosshair",
                                                         "Parsed overlay: type=vector, param=dir, style=crosshair",
                                                         "Unknown overlay type 'star', skipping",
                                                         "Parsed overlay: type=point, param=pos, style=Target",
                                                         "Parsed overlay: type=vslider, param=level, style=crosshair",
                                                         "Parsed 4 overlays",
                                                     }));
}

// The reading of nested overlays is recursive: a document nesting them
// without end must neither exhaust the stack nor fail the parse.
TEST(OverlaySchema, DeepNestingIsBounded)
{
    // The document nests 200000 vector elements, each with no param, inside the point.
    const int depth = 200000;
    std::string nested;
    for (int i = 0; i < depth; ++i) nested += "<vector>";
    for (int i = 0; i < depth; ++i) nested += "</vector>";

    LogCapture log;
    Definition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        documentWith("<overlays><point param=\"p\">" + nested + "</point></overlays>").c_str()));
    ASSERT_EQ(definition.getOverlays().size(), 1u);
    // Following the first child down counts the kept levels below the point. The count is expected
    // to stop at 8, although the document nests 200000.
    int levels = 0;
    for (const Definition::OverlayDef* overlay = &definition.getOverlays()[0]; !overlay->children.empty();
         overlay = &overlay->children[0])
        ++levels;
    EXPECT_EQ(levels, 8);
    EXPECT_TRUE(containsWholeLinesInOrder(log.texts("INFO"), {"Overlays nested deeper than 8 levels are ignored"}));
}

}  // namespace
