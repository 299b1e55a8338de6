#include "definition/XMLEffectDefinition.h"

#include "Documents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale.h>
#include <string>

#include <unistd.h>

namespace {

using Definition = XMLEffectDefinition;

// Hosts may set the user's locale for the whole process. Documents write
// their numbers with '.', and must read the same under a locale whose decimal
// point is a comma. The test compiles such a locale into a folder of its own.
class DecimalCommaLocale : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/vitrel_locale_XXXXXX";
        if (!::mkdtemp(pattern)) return;
        folder = pattern;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        ::setenv("LOCPATH", folder.c_str(), 1);
        commaLocale = ::newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", locale_t(0));
        ::unsetenv("LOCPATH");
    }

    static void TearDownTestSuite()
    {
        if (commaLocale) ::freelocale(commaLocale);
        commaLocale = locale_t(0);
        if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
    }

    void SetUp() override
    {
        if (!commaLocale) GTEST_SKIP() << "no locale with a decimal comma could be built (localedef, de_DE)";
        previous = ::uselocale(commaLocale);
        ASSERT_EQ(std::strtod("0.5", nullptr), 0.0) << "the locale does not use a decimal comma";
    }

    void TearDown() override
    {
        if (previous) ::uselocale(previous);
    }

    static std::string folder;
    static locale_t commaLocale;
    locale_t previous = locale_t(0);
};

std::string DecimalCommaLocale::folder;
locale_t DecimalCommaLocale::commaLocale = locale_t(0);

TEST_F(DecimalCommaLocale, NumbersReadWithADecimalPoint)
{
    Definition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(documentWith(
        "<parameters>"
        "<parameter name=\"height\" type=\"float\" default=\"0.065\" min=\"-0.5\" max=\"2.5\" inc=\"0.01\"/>"
        "<parameter name=\"tint\" type=\"color\" default=\"1.0,0.9,0.8\" max=\"1.5,1.5,1.5\"/>"
        "<parameter name=\"at\" type=\"vec2\"><component name=\"x\" default=\"0.25\" min=\"-0.5\"/></parameter>"
        "</parameters>"
        "<identity_conditions><condition><parameter name=\"height\" operator=\"lessThan\" value=\"0.5\"/>"
        "</condition></identity_conditions>"
        "<overlays><vslider param=\"height\" fixed_x=\"0.75\" color=\"0.2,0.4,0.6\"/></overlays>").c_str()));

    const Definition::ParameterDef& height = definition.getParameter("height");
    EXPECT_DOUBLE_EQ(height.defaultValue, 0.065);
    EXPECT_DOUBLE_EQ(height.minValue, -0.5);
    EXPECT_DOUBLE_EQ(height.maxValue, 2.5);
    EXPECT_DOUBLE_EQ(height.displayMax, 2.5);
    EXPECT_DOUBLE_EQ(height.increment, 0.01);

    const Definition::ParameterDef& tint = definition.getParameter("tint");
    ASSERT_EQ(tint.components.size(), 3u);
    EXPECT_DOUBLE_EQ(tint.components[1].defaultValue, 0.9);
    EXPECT_DOUBLE_EQ(tint.components[2].maxValue, 1.5);

    const Definition::ParameterDef& at = definition.getParameter("at");
    ASSERT_EQ(at.components.size(), 1u);
    EXPECT_DOUBLE_EQ(at.components[0].defaultValue, 0.25);
    EXPECT_DOUBLE_EQ(at.components[0].minValue, -0.5);

    ASSERT_EQ(definition.getIdentityConditions().size(), 1u);
    EXPECT_DOUBLE_EQ(definition.getIdentityConditions()[0].value, 0.5);

    ASSERT_EQ(definition.getOverlays().size(), 1u);
    const Definition::OverlayDef& slider = definition.getOverlays()[0];
    EXPECT_FLOAT_EQ(slider.fixedX, 0.75f);
    EXPECT_FLOAT_EQ(slider.color.r, 0.2f);
    EXPECT_FLOAT_EQ(slider.color.g, 0.4f);
    EXPECT_FLOAT_EQ(slider.color.b, 0.6f);
}

} // namespace
