/*
 * Parses a document under the DecimalCommaLocale fixture and checks that every kind of decimal in
 * it reads with '.' as the decimal point. This covers float parameter attributes, comma-separated
 * colour lists, vec2 component attributes, an identity-condition value, and an overlay's position
 * and colour.
 */
#include "definition/XMLEffectDefinition.h"

#include "DecimalCommaLocale.h"
#include "Documents.h"

#include <gtest/gtest.h>

using namespace vitrel;

namespace {

using Definition = XMLEffectDefinition;

TEST_F(DecimalCommaLocale, NumbersReadWithADecimalPoint)
{
    Definition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        documentWith(
            "<parameters>"
            "<parameter name=\"height\" type=\"float\" default=\"0.065\" min=\"-0.5\" max=\"2.5\" inc=\"0.01\"/>"
            "<parameter name=\"tint\" type=\"color\" default=\"1.0,0.9,0.8\" max=\"1.5,1.5,1.5\"/>"
            "<parameter name=\"at\" type=\"vec2\"><component name=\"x\" default=\"0.25\" min=\"-0.5\"/></parameter>"
            "</parameters>"
            "<identity_conditions><condition><parameter name=\"height\" operator=\"lessThan\" value=\"0.5\"/>"
            "</condition></identity_conditions>"
            "<overlays><vslider param=\"height\" fixed_x=\"0.75\" color=\"0.2,0.4,0.6\"/></overlays>")
            .c_str()));

    const Definition::ParameterDef& height = definition.getParameter("height");
    EXPECT_DOUBLE_EQ(height.defaultValue, 0.065);
    EXPECT_DOUBLE_EQ(height.minValue, -0.5);
    EXPECT_DOUBLE_EQ(height.maxValue, 2.5);
    // No display maximum is written, so displayMax takes the max attribute's 2.5.
    EXPECT_DOUBLE_EQ(height.displayMax, 2.5);
    EXPECT_DOUBLE_EQ(height.increment, 0.01);

    const Definition::ParameterDef& tint = definition.getParameter("tint");
    ASSERT_EQ(tint.components.size(), 3u);
    // Here commas separate components: "1.0,0.9,0.8" gives three values, and the middle one must
    // read whole as 0.9.
    EXPECT_DOUBLE_EQ(tint.components[1].defaultValue, 0.9);
    EXPECT_DOUBLE_EQ(tint.components[2].maxValue, 1.5);

    const Definition::ParameterDef& at = definition.getParameter("at");
    ASSERT_EQ(at.components.size(), 1u);
    // The vec2 lists a single component element, so exactly one component exists, with its figures
    // read from that element's attributes.
    EXPECT_DOUBLE_EQ(at.components[0].defaultValue, 0.25);
    EXPECT_DOUBLE_EQ(at.components[0].minValue, -0.5);

    ASSERT_EQ(definition.getIdentityConditions().size(), 1u);
    EXPECT_DOUBLE_EQ(definition.getIdentityConditions()[0].value, 0.5);

    ASSERT_EQ(definition.getOverlays().size(), 1u);
    const Definition::OverlayDef& slider = definition.getOverlays()[0];
    // Overlay figures are floats, so they are compared with float tolerance; the colour list
    // splits on commas like the tint above.
    EXPECT_FLOAT_EQ(slider.fixedX, 0.75f);
    EXPECT_FLOAT_EQ(slider.color.r, 0.2f);
    EXPECT_FLOAT_EQ(slider.color.g, 0.4f);
    EXPECT_FLOAT_EQ(slider.color.b, 0.6f);
}

}  // namespace
