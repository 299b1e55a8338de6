#include "definition/XMLEffectDefinition.h"

#include "Documents.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace vitrel;

namespace {

using Definition = XMLEffectDefinition;
using vitrel_test::containsWholeLinesInOrder;

// Returns the definition by value. A failed parse is only a non-fatal expectation, so the caller
// still gets a definition, and its own ASSERT on the parameter count stops the test.
Definition parseParameters(const std::string& parameters)
{
    Definition definition;
    EXPECT_TRUE(definition.parseFromEmbeddedXML(documentWith("<parameters>" + parameters + "</parameters>").c_str()));
    return definition;
}

TEST(ParameterSchema, NumericRangesAndTheirDefaults)
{
    // Each row pairs one parameter's markup with the six numbers expected back. With no attributes
    // the range is 0 to 1 and the increment is 0.1. The display range copies min and max when not
    // given, e.g. -400 and 400 in the second row. An int default keeps its fraction (3.7). "12px"
    // reads its leading 12. An attribute that is present but holds no number, like max="" or
    // inc="wide", reads 0 rather than the fallback, and displayMax follows that 0.
    const struct {
        const char* parameter;
        double defaultValue, minValue, maxValue, displayMin, displayMax, increment;
    } cases[] = {
        {"<parameter name=\"p\" type=\"float\"/>", 0, 0, 1, 0, 1, 0.1},
        {"<parameter name=\"p\" type=\"float\" min=\"-400\" max=\"400\"/>", 0, -400, 400, -400, 400, 0.1},
        {"<parameter name=\"p\" type=\"double\" default=\"2.5\" min=\"-10\" max=\"10\" displayMin=\"-1\""
         " displayMax=\"5\" inc=\"0.25\"/>",
         2.5, -10, 10, -1, 5, 0.25},
        {"<parameter name=\"p\" type=\"int\" default=\"3.7\" min=\"1\" max=\"8\"/>", 3.7, 1, 8, 1, 8, 0.1},
        {"<parameter name=\"p\" type=\"float\" default=\"12px\" max=\"\" inc=\"wide\"/>", 12, 0, 0, 0, 0, 0},
        {"<parameter name=\"p\" type=\"choice\" default=\"1\"/>", 1, 0, 1, 0, 1, 0.1},
    };
    for (const auto& c : cases) {
        // Labels any failure in this pass with the row's markup, since all rows share one test.
        SCOPED_TRACE(c.parameter);
        Definition definition = parseParameters(c.parameter);
        // ASSERT leaves the whole test, not only this row, so [0] below is never read from an
        // empty list.
        ASSERT_EQ(definition.getParameters().size(), 1u);
        const Definition::ParameterDef& p = definition.getParameters()[0];
        EXPECT_DOUBLE_EQ(p.defaultValue, c.defaultValue);
        EXPECT_DOUBLE_EQ(p.minValue, c.minValue);
        EXPECT_DOUBLE_EQ(p.maxValue, c.maxValue);
        EXPECT_DOUBLE_EQ(p.displayMin, c.displayMin);
        EXPECT_DOUBLE_EQ(p.displayMax, c.displayMax);
        EXPECT_DOUBLE_EQ(p.increment, c.increment);
    }
}

TEST(ParameterSchema, CommonFieldsAndOtherTypes)
{
    // Nine parameters in one document, so p[i] below is the i-th declared parameter.
    Definition definition = parseParameters(
        "<parameter name=\"gain\" type=\"float\"/>"
        "<parameter name=\"on\" type=\"bool\" default=\"Yes\" label=\"\" hint=\"a &lt;b&gt;\" res_dependent=\"width\"/>"
        "<parameter name=\"off\" type=\"bool\" default=\"false\"/>"
        "<parameter name=\"title\" type=\"string\" default=\" Hello \"/>"
        "<parameter name=\"lut\" type=\"filepath\" default=\"/tmp/a.cube\" mustexist=\"1\"/>"
        "<parameter name=\"reset\" type=\"pushbutton\" label=\"Reset All\"/>"
        "<parameter name=\"falloff\" type=\"curve\" default_shape=\"ease_in\" curve_background=\"2\"/>"
        "<parameter name=\"plain\" type=\"curve\"/>"
        "<parameter name=\"odd\" type=\"Float\" default=\"5\" min=\"2\"/>");
    const std::vector<Definition::ParameterDef>& p = definition.getParameters();
    ASSERT_EQ(p.size(), 9u);

    // A parameter with no label takes its name. With no hint it has empty text, and with no
    // res_dependent it gets "none".
    EXPECT_EQ(p[0].label, "gain");
    EXPECT_EQ(p[0].hint, "");
    EXPECT_EQ(p[0].resDependent, "none");

    // "Yes" reads as true, so bool text is not limited to "true" or "1".
    EXPECT_TRUE(p[1].defaultBool);
    // An empty label attribute also falls back to the name.
    EXPECT_EQ(p[1].label, "on");
    // The entities in the attribute come back decoded as "<" and ">".
    EXPECT_EQ(p[1].hint, "a <b>");
    EXPECT_EQ(p[1].resDependent, "width");
    EXPECT_FALSE(p[2].defaultBool);

    // String defaults keep their leading and trailing blanks.
    EXPECT_EQ(p[3].defaultString, " Hello ");
    EXPECT_EQ(p[4].defaultString, "/tmp/a.cube");
    // mustexist="1" sets the flag.
    EXPECT_TRUE(p[4].mustExist);
    EXPECT_EQ(p[5].label, "Reset All");

    EXPECT_EQ(p[6].defaultShape, "ease_in");
    EXPECT_EQ(p[6].curveBackground, 2);
    // A curve with no attributes gets the shape "linear" and background 0.
    EXPECT_EQ(p[7].defaultShape, "linear");
    EXPECT_EQ(p[7].curveBackground, 0);

    // Type names are exact: "Float" is kept as an unknown type, with nothing
    // further read.
    EXPECT_EQ(p[8].type, "Float");
    // default="5" and min="2" are both ignored for the unknown type, so the fields keep 0.
    EXPECT_DOUBLE_EQ(p[8].defaultValue, 0.0);
    EXPECT_DOUBLE_EQ(p[8].minValue, 0.0);
}

// Every type text is read into its kind once, beside the text itself.
TEST(ParameterSchema, KindsReadFromTheTypeText)
{
    using Kind = Definition::ParameterKind;
    // "float" and "double" share Kind::Double. Matching is exact, so a different case, a trailing
    // blank or an unlisted name gives Kind::Unsupported.
    const std::pair<const char*, Kind> cases[] = {
        {"double", Kind::Double},
        {"float", Kind::Double},
        {"int", Kind::Int},
        {"bool", Kind::Bool},
        {"string", Kind::String},
        {"filepath", Kind::FilePath},
        {"pushbutton", Kind::PushButton},
        {"curve", Kind::Curve},
        {"choice", Kind::Choice},
        {"color", Kind::Color},
        {"color_rgba", Kind::ColorRGBA},
        {"vec2", Kind::Vec2},
        {"vec3", Kind::Vec3},
        {"vec4", Kind::Vec4},
        {"Float", Kind::Unsupported},
        {"vec2 ", Kind::Unsupported},
        {"matrix", Kind::Unsupported},
    };
    // All cases go into one document with names p0, p1, … so each parameter is distinct and its
    // index matches its case.
    std::string parameters;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        parameters += "<parameter name=\"p" + std::to_string(i) + "\" type=\"" + cases[i].first + "\"/>";
    Definition definition = parseParameters(parameters);
    const std::vector<Definition::ParameterDef>& p = definition.getParameters();
    ASSERT_EQ(p.size(), std::size(cases));
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The type text is kept verbatim even when the kind is Unsupported.
        EXPECT_EQ(p[i].type, cases[i].first);
        // Quoting the type text in the message makes a trailing blank visible.
        EXPECT_EQ(p[i].kind, cases[i].second) << '"' << cases[i].first << '"';
    }
}

TEST(ParameterSchema, ChoiceOptions)
{
    // The second option of "edge" has no label, and "size" has option values 10 and 20, not
    // positions.
    Definition definition =
        parseParameters("<parameter name=\"edge\" type=\"choice\" default=\"1\"><option value=\"0\" label=\"Clamp\"/>"
                        "<option value=\"1\"/></parameter>"
                        "<parameter name=\"size\" type=\"choice\" default=\"1\"><option value=\"10\" label=\"Small\"/>"
                        "<option value=\"20\" label=\"Large\"/></parameter>");
    const Definition::ParameterDef& edge = definition.getParameter("edge");
    EXPECT_DOUBLE_EQ(edge.defaultValue, 1.0);
    ASSERT_EQ(edge.options.size(), 2u);
    EXPECT_EQ(edge.options[0].value, "0");
    EXPECT_EQ(edge.options[0].label, "Clamp");
    // An option without a label takes its value text as the label.
    EXPECT_EQ(edge.options[1].label, "1");

    // The default is a position among the options, whatever their values.
    const Definition::ParameterDef& size = definition.getParameter("size");
    // The default stays 1.0 although no option has value "1".
    EXPECT_DOUBLE_EQ(size.defaultValue, 1.0);
    ASSERT_EQ(size.options.size(), 2u);
    EXPECT_EQ(size.options[1].value, "20");
    EXPECT_EQ(size.options[1].label, "Large");
}

// The expected values for one component, compared field by field with ParameterComponentDef.
struct Component {
    const char* name;
    double defaultValue, minValue, maxValue, increment;
};

TEST(ParameterSchema, ComponentsFromChildrenOrDefaultLists)
{
    // Colours name components r, g, b, while vec2 and vec3 use x, y, z and vec4 and color_rgba use
    // r, g, b, a. Each component ranges 0 to 1 with increment 0.01 unless told otherwise. The
    // default list sets the count up to the type's size: "1,1" on a colour gives two components,
    // and "1,1,1,1" gives three. A one-entry min applies to x only. Entries may have leading
    // blanks and trailing text (" 0.25px"). Defaults are not clamped to max (vec4 keeps 4 with max
    // 1). No default and no children gives no components.
    const struct {
        const char* parameter;
        std::vector<Component> components;
    } cases[] = {
        {"<parameter name=\"p\" type=\"color\" default=\"1.0,0.9,0.8\"/>",
         {{"r", 1.0, 0, 1, 0.01}, {"g", 0.9, 0, 1, 0.01}, {"b", 0.8, 0, 1, 0.01}}},
        {"<parameter name=\"p\" type=\"color\" default=\"1,1\"/>", {{"r", 1, 0, 1, 0.01}, {"g", 1, 0, 1, 0.01}}},
        {"<parameter name=\"p\" type=\"color\" default=\"1,1,1,1\"/>",
         {{"r", 1, 0, 1, 0.01}, {"g", 1, 0, 1, 0.01}, {"b", 1, 0, 1, 0.01}}},
        {"<parameter name=\"p\" type=\"vec2\" default=\"0.5,0.5\" min=\"-1\"/>",
         {{"x", 0.5, -1, 1, 0.01}, {"y", 0.5, 0, 1, 0.01}}},
        {"<parameter name=\"p\" type=\"vec2\" default=\" 0.25px, 2\" min=\"-2,-3\" max=\"2,3\"/>",
         {{"x", 0.25, -2, 2, 0.01}, {"y", 2, -3, 3, 0.01}}},
        {"<parameter name=\"p\" type=\"vec3\" default=\"1,2,3\" max=\"10,10,10\"/>",
         {{"x", 1, 0, 10, 0.01}, {"y", 2, 0, 10, 0.01}, {"z", 3, 0, 10, 0.01}}},
        {"<parameter name=\"p\" type=\"vec4\" default=\"1,2,3,4\"/>",
         {{"r", 1, 0, 1, 0.01}, {"g", 2, 0, 1, 0.01}, {"b", 3, 0, 1, 0.01}, {"a", 4, 0, 1, 0.01}}},
        {"<parameter name=\"p\" type=\"color_rgba\" default=\"0.1,0.2,0.3,0.4\"/>",
         {{"r", 0.1, 0, 1, 0.01}, {"g", 0.2, 0, 1, 0.01}, {"b", 0.3, 0, 1, 0.01}, {"a", 0.4, 0, 1, 0.01}}},
        // Children take precedence over the lists; each reads its own defaults.
        {"<parameter name=\"p\" type=\"vec3\" default=\"9,9,9\"><component name=\"x\" default=\"0.5\" min=\"-5\""
         " max=\"5\" inc=\"0.5\"/><component name=\"y\"/></parameter>",
         {{"x", 0.5, -5, 5, 0.5}, {"y", 0, 0, 1, 0.01}}},
        {"<parameter name=\"p\" type=\"color\"/>", {}},
    };
    // Each row is parsed on its own, and the components of its single parameter are compared in
    // order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter);
        Definition definition = parseParameters(c.parameter);
        ASSERT_EQ(definition.getParameters().size(), 1u);
        const std::vector<Definition::ParameterComponentDef>& got = definition.getParameters()[0].components;
        // ASSERT stops the test before the loop indexes past a short result.
        ASSERT_EQ(got.size(), c.components.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.components[i].name);
            EXPECT_DOUBLE_EQ(got[i].defaultValue, c.components[i].defaultValue);
            EXPECT_DOUBLE_EQ(got[i].minValue, c.components[i].minValue);
            EXPECT_DOUBLE_EQ(got[i].maxValue, c.components[i].maxValue);
            EXPECT_DOUBLE_EQ(got[i].increment, c.components[i].increment);
        }
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Exits 0 when the document parses into one parameter of `components`
// components with no more than `extra` bytes of address space beyond what the
// process holds already.
[[noreturn]] void parseWithinAddressSpace(const std::string& document, std::size_t components, std::size_t extra)
{
    // The first field of /proc/self/statm is the process's total size in pages.
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    // Exit codes 2 and 3 keep a failure to read or set the limit apart from a failed parse (1).
    if (!statm || std::fscanf(statm, "%ld", &pages) != 1) std::exit(2);
    std::fclose(statm);
    struct rlimit cap;
    // The cap is the current size in bytes plus extra. For example, 50,000 pages of 4,096 bytes
    // plus 400 MiB gives 204,800,000 + 419,430,400 = 624,230,400 bytes. The soft and hard limits
    // are both set, so the child cannot raise them again.
    cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + extra;
    if (::setrlimit(RLIMIT_AS, &cap) != 0) std::exit(3);
    // Any allocation past the cap fails, and then the child does not reach exit code 0.
    Definition definition;
    const bool parsed = definition.parseFromEmbeddedXML(document.c_str());
    // Exit 0 needs both a successful parse and the expected component count.
    std::exit(parsed && definition.getParameters()[0].components.size() == components ? 0 : 1);
}

// A default list reads only the entries its components take: a document
// whose colour default runs on in 30 million commas parses within a few
// times its own size (one string per entry took gigabytes). The sanitizers
// reserve address space of their own, so this runs in plain builds only.
TEST(ParameterSchema, LongDefaultListsParseInBoundedMemory)
{
    // About 30 MB of text: three numbers and then 30,000,000 commas, i.e. as many empty entries
    // after the three a colour takes.
    const std::string document =
        documentWith("<parameters><parameter name=\"tint\" type=\"color\" default=\"0.5,0.25,1" +
                     std::string(30'000'000, ',') + "\"/></parameters>");
    // EXPECT_EXIT runs the function in a child process, so the address-space cap never touches the
    // test process. 400ul << 20 is 400 MiB of headroom, and exit code 0 means a successful parse
    // into three components.
    EXPECT_EXIT(parseWithinAddressSpace(document, 3, 400ul << 20), ::testing::ExitedWithCode(0), "");
}
#endif

TEST(ParameterSchema, InterfaceGroups)
{
    // Collects the log lines written while the test runs, read back by level through texts().
    LogCapture log;
    Definition definition;
    // "main" has both a column and direct references, and parameter "a" is referenced in the
    // column, in the group and in "more". The label attribute is not read, and open="false" closes
    // the second group.
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        documentWith("<parameters><parameter name=\"a\" type=\"float\"/><parameter name=\"b\" type=\"bool\"/>"
                     "<parameter name=\"c\" type=\"int\"/></parameters>"
                     "<ui><group name=\"main\" label=\"not read\">"
                     "<column name=\"left\" tooltip=\"Left side\"><parameter>c</parameter><parameter>a</parameter>"
                     "</column><parameter>a</parameter><parameter>b</parameter></group>"
                     "<group name=\"more\" tooltip=\"Extras\" open=\"false\"><parameter>a</parameter></group></ui>")
            .c_str()));
    const std::vector<Definition::UIGroupDef>& groups = definition.getUIGroups();
    ASSERT_EQ(groups.size(), 2u);

    EXPECT_EQ(groups[0].name, "main");
    // A group without a tooltip attribute gets empty text, and one without open is open.
    EXPECT_EQ(groups[0].tooltip, "");
    EXPECT_TRUE(groups[0].open);
    // A column's references stay in the column and are not listed among the group's own
    // parameters.
    ASSERT_EQ(groups[0].columns.size(), 1u);
    EXPECT_EQ(groups[0].columns[0].name, "left");
    EXPECT_EQ(groups[0].columns[0].tooltip, "Left side");
    ASSERT_EQ(groups[0].columns[0].parameters.size(), 2u);
    EXPECT_EQ(groups[0].columns[0].parameters[0].name, "c");
    EXPECT_EQ(groups[0].columns[0].parameters[1].name, "a");
    // Only the direct references of the group, in document order, after the column.
    ASSERT_EQ(groups[0].parameters.size(), 2u);
    EXPECT_EQ(groups[0].parameters[0].name, "a");
    EXPECT_EQ(groups[0].parameters[1].name, "b");

    EXPECT_EQ(groups[1].tooltip, "Extras");
    EXPECT_FALSE(groups[1].open);
    // A group with only direct references has no columns.
    EXPECT_TRUE(groups[1].columns.empty());
    ASSERT_EQ(groups[1].parameters.size(), 1u);

    // The two lines must appear whole and in this order among the INFO lines. The count in the
    // second matches the two groups.
    EXPECT_TRUE(
        containsWholeLinesInOrder(log.texts("INFO"), {
                                                         "XMLEffectDefinition::parseUI called",
                                                         "XMLEffectDefinition::parseUI completed, parsed 2 groups",
                                                     }));
}

}  // namespace
