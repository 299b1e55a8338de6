/*
 * Tests how XMLEffectDefinition reads a document's core sections: effect attributes and their
 * defaults, inputs and their no-input modes, bundled resources with repaired settings, pipeline
 * processes and their kernels, section order, identity conditions and parameter lookup. Most tests
 * parse a document built by the Documents.h helpers. They compare the parsed records and, through
 * LogCapture, the exact log text, so changing a log message breaks these tests as well.
 */
#include "definition/XMLEffectDefinition.h"

#include "Documents.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace vitrel;

namespace {

using Definition = XMLEffectDefinition;
using vitrel_test::containsWholeLinesInOrder;

TEST(DocumentCore, EffectAttributesDefaultsAndLogLines)
{
    // The INFO comparison below is exact: the whole list, in order, with no extra lines allowed.
    LogCapture log;
    Definition definition;
    // Name and category come from the document effectDocument builds; every other value checked
    // here is the parser's default.
    ASSERT_TRUE(definition.parseFromEmbeddedXML(effectDocument("<pipeline/>").c_str()));
    EXPECT_EQ(definition.getName(), "Fixture");
    EXPECT_EQ(definition.getCategory(), "Tests");
    EXPECT_EQ(definition.getDebugLevel(), "none");
    EXPECT_EQ(definition.getDescription(), "");
    EXPECT_EQ(definition.getVersion(), "");
    EXPECT_EQ(definition.getAuthor(), "");
    EXPECT_EQ(definition.getCopyright(), "");
    EXPECT_FALSE(definition.supportsTimeline());
    EXPECT_FALSE(definition.supportsMatte());
    // Executions default to the string "1", not a number.
    EXPECT_EQ(definition.getEffectExecutions(), "1");
    EXPECT_FALSE(definition.hasMultiPipeline());
    EXPECT_FALSE(definition.hasPipeline());
    EXPECT_FALSE(definition.hasOverlays());
    // Without an overlays section the coordinate system defaults to UV.
    EXPECT_EQ(definition.getOverlayCoordSystem(), Definition::OverlayCoordSystem::UV);
    EXPECT_TRUE(log.texts("ERROR").empty());
    EXPECT_EQ(log.texts("INFO"), (std::vector<std::string>{
                                     "XMLEffectDefinition default constructor (for embedded XML)",
                                     "Parsing XML from embedded string",
                                     "Parsed 0 processes from <pipeline> section",
                                     "Embedded XML parsed successfully: effect 'Fixture'",
                                     "Debug level from embedded XML: none",
                                 }));
}

TEST(DocumentCore, EffectAttributesAsWritten)
{
    LogCapture log;
    Definition definition;
    // The XML declaration and leading comment are skipped. Only the first <effect> is read, and
    // within it only the first <description>, so neither "Second" nor "ignored" shows up.
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        "<?xml version=\"1.0\"?>\n<!-- leading comment -->\n"
        "<effect name=\"Glass &amp; Co\" category=\"Orvane VFX\" debug_level=\"\" version=\"2.1\""
        " author=\"A. Author\" copyright=\"(c) 2026\" supports_timeline=\"yes\" supports_matte=\"0\">\n"
        "  <description>\n    First line.\n    Second line.\n  </description>\n"
        "  <description>ignored</description>\n"
        "  <pipeline/>\n</effect>\n"
        "<effect name=\"Second\" category=\"ignored\"><pipeline/></effect>"));
    // Entities are decoded: &amp; becomes &.
    EXPECT_EQ(definition.getName(), "Glass & Co");
    EXPECT_EQ(definition.getCategory(), "Orvane VFX");
    EXPECT_EQ(definition.getDebugLevel(), "");  // written empty: not the default
    EXPECT_EQ(definition.getVersion(), "2.1");
    EXPECT_EQ(definition.getAuthor(), "A. Author");
    EXPECT_EQ(definition.getCopyright(), "(c) 2026");
    // Flags accept more than "true": "yes" reads as true and "0" as false.
    EXPECT_TRUE(definition.supportsTimeline());
    EXPECT_FALSE(definition.supportsMatte());
    // Description text is kept verbatim, leading newline and indentation included.
    EXPECT_EQ(definition.getDescription(), "\n    First line.\n    Second line.\n  ");
}

TEST(DocumentCore, InputsInferModeAndOptional)
{
    // Each case pairs one <source> element with the mode and optionality it should yield, plus
    // INFO lines that must appear in that order.
    const struct {
        const char* source;
        const char* mode;
        bool optional;
        std::vector<std::string> info;
    } cases[] = {
        {"<source name=\"A\" optional=\"true\"/>",
         "white",
         true,
         {"No noinput attribute, but optional=true, using 'white'", "Input 'A': optional explicitly set to 1",
          "Input parsed - name: A, noInputMode: white"}},
        {"<source name=\"A\"/>",
         "error",
         false,
         {"No noinput attribute and not optional, using 'error'",
          "Input 'A': optional inferred as 0 from noinput='error'", "Input parsed - name: A, noInputMode: error"}},
        {"<source name=\"A\" noinput=\"black\"/>",
         "black",
         true,
         {"Found noinput attribute: 'black'", "Input 'A': optional inferred as 1 from noinput='black'"}},
        {"<source name=\"A\" noinput=\"black\" optional=\"false\"/>",
         "black",
         false,
         {"Found noinput attribute: 'black'", "Input 'A': optional explicitly set to 0"}},
        {"<source name=\"A\" noinput=\"error\" optional=\"true\"/>",
         "error",
         true,
         {"Input 'A': optional explicitly set to 1"}},
        {"<source name=\"A\" noinput=\"White\"/>",
         "White",
         true,
         {"Found noinput attribute: 'White'", "Input 'A': optional inferred as 1 from noinput='White'"}},
    };
    // A missing noinput is chosen from optional: 'white' if optional, else 'error'. A missing
    // optional is inferred from noinput and is false only for 'error'. An explicit value wins
    // either way, as 'black' with optional false and 'error' with optional true show. 'White' is
    // kept as written and, since it is not 'error', makes the input optional.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        LogCapture log;
        Definition definition;
        // Each case gets a fresh definition and log capture, so lines from one case cannot satisfy
        // the next.
        const std::string document = documentWith(std::string("<inputs>") + c.source + "</inputs>");
        ASSERT_TRUE(definition.parseFromEmbeddedXML(document.c_str()));
        ASSERT_EQ(definition.getInputs().size(), 1u);
        const Definition::InputDef& input = definition.getInputs()[0];
        EXPECT_EQ(input.noInputMode, c.mode);
        EXPECT_EQ(input.optional, c.optional);
        // A source without a label uses its name, and the border mode defaults to "clamp".
        EXPECT_EQ(input.label, "A");
        EXPECT_EQ(input.borderMode, "clamp");
        EXPECT_TRUE(containsWholeLinesInOrder(log.texts("INFO"), c.info));
    }
}

TEST(DocumentCore, InputsKeepOrderLabelsAndBorderModesAsWritten)
{
    Definition definition;
    // Only the first <inputs> section is read, so "Ignored" never appears.
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        documentWith("<inputs><source name=\"Source\" label=\"Image\" border_mode=\"Wrap\"/>"
                     "<source name=\"Matte\" label=\"\" noinput=\"transparent\"/></inputs>"
                     "<inputs><source name=\"Ignored\"/></inputs>")
            .c_str()));
    const std::vector<Definition::InputDef>& inputs = definition.getInputs();
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].name, "Source");
    EXPECT_EQ(inputs[0].label, "Image");
    // The border mode keeps its case: "Wrap" is not lowered.
    EXPECT_EQ(inputs[0].borderMode, "Wrap");
    EXPECT_EQ(inputs[1].name, "Matte");
    // An empty label falls back to the name, just as a missing one does.
    EXPECT_EQ(inputs[1].label, "Matte");
    EXPECT_EQ(inputs[1].noInputMode, "transparent");
}

TEST(DocumentCore, NoInputModeToInt)
{
    const struct {
        const char* mode;
        int value;
    } cases[] = {
        {"error", 0}, {"black", 1}, {"white", 2}, {"transparent", 3}, {"Black", 2}, {"ERROR", 2}, {"", 2}, {"none", 2},
    };
    // Matching is exact and case-sensitive: only the four lower-case names map to 0 to 3. Anything
    // else, including "Black", "ERROR", "" and "none", gives 2, the value of "white".
    for (const auto& c : cases) EXPECT_EQ(Definition::noInputModeToInt(c.mode), c.value) << '"' << c.mode << '"';
}

TEST(DocumentCore, ResourcesKeepValidSettingsAndRepairOthers)
{
    LogCapture log;
    Definition definition;
    // Four textures: one with only defaults, one with every setting valid, one with every setting
    // invalid, and one mixing an invalid channel count and sampler case with a valid wrap.
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        documentWith("<resources>"
                     "<texture name=\"lut\" file=\"lut.exr\"/>"
                     "<texture name=\"noise\" file=\"noise.exr\" channels=\"1\" sampler=\"nearest\" wrap=\"repeat\"/>"
                     "<texture name=\"bad\" file=\"bad.exr\" channels=\"0\" sampler=\"bicubic\" wrap=\"tile\"/>"
                     "<texture name=\"wide\" file=\"wide.exr\" channels=\"5\" sampler=\"Linear\" wrap=\"clamp\"/>"
                     "</resources>")
            .c_str()));
    // Defaults are 4 channels, "linear" and "mirror". One channel, "nearest", "repeat" and "clamp"
    // are accepted; channels 0 and 5, "bicubic", "Linear" and "tile" are each replaced by the
    // default.
    const struct {
        const char* name;
        const char* file;
        int channels;
        const char* sampler;
        const char* wrap;
    } expected[] = {
        {"lut", "lut.exr", 4, "linear", "mirror"},
        {"noise", "noise.exr", 1, "nearest", "repeat"},
        {"bad", "bad.exr", 4, "linear", "mirror"},
        {"wide", "wide.exr", 4, "linear", "clamp"},
    };
    const std::vector<Definition::ResourceDef>& resources = definition.getBundledResources();
    ASSERT_EQ(resources.size(), std::size(expected));
    for (std::size_t i = 0; i < resources.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(resources[i].name, expected[i].name);
        EXPECT_EQ(resources[i].file, expected[i].file);
        EXPECT_EQ(resources[i].channels, expected[i].channels);
        EXPECT_EQ(resources[i].sampler, expected[i].sampler);
        EXPECT_EQ(resources[i].wrap, expected[i].wrap);
    }
    // For a single resource the repairs are logged sampler first, then wrap, then channels.
    // Repairs go to INFO, and the ERROR check below confirms none is treated as an error.
    EXPECT_TRUE(containsWholeLinesInOrder(
        log.texts("INFO"), {
                               "Resource parsed - name: lut, file: lut.exr, channels: 4, sampler: linear, wrap: mirror",
                               "Resource 'bad': invalid sampler 'bicubic', using 'linear'",
                               "Resource 'bad': invalid wrap 'tile', using 'mirror'",
                               "Resource 'bad': invalid channels 0, using 4",
                               "Resource 'wide': invalid sampler 'Linear', using 'linear'",
                               "Resource 'wide': invalid channels 5, using 4",
                               "Parsed 4 bundled resources",
                           }));
    EXPECT_TRUE(log.texts("ERROR").empty());
}

TEST(DocumentCore, ProcessesKeepEveryPlatformInDocumentOrder)
{
    LogCapture log;
    Definition definition;
    // Executions on <pipeline> are kept as the raw string, and a <step> inside a process pipeline
    // is not a process.
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        effectDocument("<pipeline executions=\"param:repeats\">"
                       "<process><cuda file=\"blur.cu\" executions=\"3\"/><metal file=\"blur.metal\"/>"
                       "<vulkan file=\"blur.spv\"/></process>"
                       "<process name=\"tone\" executions=\"2\" initialization=\"seed\"><opencl file=\"tone.cl\"/>"
                       "<cuda/></process>"
                       "<step name=\"ignored\"/></pipeline>")
            .c_str()));
    EXPECT_EQ(definition.getEffectExecutions(), "param:repeats");
    // Processes make a multi-pipeline definition, so the single-pipeline kernel and step lists
    // stay empty.
    EXPECT_TRUE(definition.hasMultiPipeline());
    EXPECT_FALSE(definition.hasPipeline());
    EXPECT_TRUE(definition.getKernels().empty());
    EXPECT_TRUE(definition.getPipelineSteps().empty());

    const std::vector<Definition::PipelineDef>& processes = definition.getPipelines();
    ASSERT_EQ(processes.size(), 2u);
    // A process without a name is called "unnamed_process". Its executions and initialization stay
    // empty strings, though its log line shows executions=1 and init=none.
    EXPECT_EQ(processes[0].name, "unnamed_process");
    EXPECT_EQ(processes[0].executions, "");
    EXPECT_EQ(processes[0].initialization, "");
    // The first process keeps only cuda and metal, not the vulkan element, while the second
    // process does keep its opencl element.
    ASSERT_EQ(processes[0].kernels.size(), 2u);
    EXPECT_EQ(processes[0].kernels[0].platform, "cuda");
    EXPECT_EQ(processes[0].kernels[0].file, "blur.cu");
    EXPECT_EQ(processes[0].kernels[0].executions, 3);
    EXPECT_EQ(processes[0].kernels[1].platform, "metal");
    // A kernel without an executions attribute runs once.
    EXPECT_EQ(processes[0].kernels[1].executions, 1);

    EXPECT_EQ(processes[1].name, "tone");
    EXPECT_EQ(processes[1].executions, "2");
    EXPECT_EQ(processes[1].initialization, "seed");
    ASSERT_EQ(processes[1].kernels.size(), 2u);
    EXPECT_EQ(processes[1].kernels[0].platform, "opencl");
    EXPECT_EQ(processes[1].kernels[1].platform, "cuda");
    EXPECT_EQ(processes[1].kernels[1].file, "");  // kept for the render engine to judge

    // log.lines() prefixes each message with its level, so one ordered check can span DEBUG and
    // INFO lines.
    EXPECT_TRUE(containsWholeLinesInOrder(log.lines(),
                                          {
                                              "[INFO] Effect executions (from <pipeline>): param:repeats",
                                              "[DEBUG]     Kernel: blur.cu (platform=cuda, executions=3)",
                                              "[DEBUG]     Kernel: blur.metal (platform=metal, executions=1)",
                                              "[INFO]   Process 'unnamed_process': 2 kernels, executions=1, init=none",
                                              "[INFO]   Process 'tone': 2 kernels, executions=2, init=seed",
                                              "[INFO] Parsed 2 processes from <pipeline> section",
                                          }));
}

TEST(DocumentCore, SectionsAreReadInDependencyOrderWhateverTheirPlace)
{
    Definition definition;
    // Conditions and UI refer to "gain" before <parameters> declares it, and inputs come last, yet
    // every section is read.
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        effectDocument("<pipeline><process name=\"main\"/></pipeline>"
                       "<identity_conditions><condition><parameter name=\"gain\" operator=\"equal\"/></condition>"
                       "</identity_conditions>"
                       "<ui><group name=\"g\"><parameter>gain</parameter></group></ui>"
                       "<parameters><parameter name=\"gain\" type=\"float\"/></parameters>"
                       "<inputs><source name=\"Source\"/></inputs>")
            .c_str()));
    EXPECT_EQ(definition.getInputs().size(), 1u);
    EXPECT_EQ(definition.getUIGroups().size(), 1u);
    EXPECT_EQ(definition.getIdentityConditions().size(), 1u);
    EXPECT_EQ(definition.getPipelines().size(), 1u);
}

TEST(DocumentCore, IdentityConditions)
{
    Definition definition;
    // Eight conditions, one per <condition>; the second holds two parameter elements but yields a
    // single condition, for the first of them.
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        documentWith("<parameters><parameter name=\"amount\" type=\"float\"/>"
                     "<parameter name=\"mode\" type=\"int\"/></parameters>"
                     "<identity_conditions>"
                     "<condition><parameter name=\"amount\" operator=\"lessEqual\" value=\"0.5\"/></condition>"
                     "<condition><parameter name=\"mode\" operator=\"equal\"/><parameter name=\"x\"/></condition>"
                     "<condition><parameter name=\"amount\" operator=\"between\" value=\"-2abc\"/></condition>"
                     "<condition><parameter name=\"amount\" operator=\"lessThan\"/></condition>"
                     "<condition><parameter name=\"amount\" operator=\"greaterThan\"/></condition>"
                     "<condition><parameter name=\"amount\" operator=\"greaterEqual\"/></condition>"
                     "<condition><parameter name=\"amount\" operator=\"notEqual\"/></condition>"
                     "<condition><parameter name=\"amount\" operator=\"LessThan\"/></condition>"
                     "</identity_conditions>")
            .c_str()));
    using Op = Definition::IdentityOperator;
    const struct {
        const char* name;
        const char* op;
        Op kind;
        double value;
    } expected[] = {
        {"amount", "lessEqual", Op::LessEqual, 0.5},     {"mode", "equal", Op::Equal, 0.0},
        {"amount", "between", Op::Unsupported, -2.0},    {"amount", "lessThan", Op::LessThan, 0.0},
        {"amount", "greaterThan", Op::GreaterThan, 0.0}, {"amount", "greaterEqual", Op::GreaterEqual, 0.0},
        {"amount", "notEqual", Op::NotEqual, 0.0},       {"amount", "LessThan", Op::Unsupported, 0.0},
    };
    // Operator names match case-sensitively: "LessThan" and the unknown "between" become
    // Unsupported yet keep their raw names. A missing value reads as 0, and "-2abc" yields its
    // numeric prefix, -2.
    const std::vector<Definition::IdentityConditionDef>& conditions = definition.getIdentityConditions();
    ASSERT_EQ(conditions.size(), std::size(expected));
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        SCOPED_TRACE(expected[i].op);
        EXPECT_EQ(conditions[i].parameterName, expected[i].name);
        EXPECT_EQ(conditions[i].operatorName, expected[i].op);
        EXPECT_EQ(conditions[i].operatorKind, expected[i].kind);
        EXPECT_DOUBLE_EQ(conditions[i].value, expected[i].value);
    }
}

TEST(DocumentCore, ParameterLookup)
{
    Definition definition;
    ASSERT_TRUE(definition.parseFromEmbeddedXML(
        documentWith("<parameters><parameter name=\"gain\" type=\"float\" default=\"1\"/>"
                     "<parameter name=\"bias\" type=\"float\"/>"
                     "<parameter name=\"gain\" type=\"int\" default=\"2\"/></parameters>")
            .c_str()));
    // A repeated name keeps both records; the lookup finds the later one.
    ASSERT_EQ(definition.getParameters().size(), 3u);
    // getParameter returns a reference into the stored list, so the address check shows the later
    // of the two "gain" records is the one found.
    EXPECT_EQ(&definition.getParameter("gain"), &definition.getParameters()[2]);
    EXPECT_EQ(definition.getParameter("gain").type, "int");
    EXPECT_EQ(&definition.getParameter("bias"), &definition.getParameters()[1]);
    EXPECT_EQ(definition.findParameter("gain"), &definition.getParameters()[2]);
    // Lookup is case-sensitive: findParameter returns null for "Gain", and getParameter throws
    // std::out_of_range naming it.
    EXPECT_EQ(definition.findParameter("Gain"), nullptr);

    try {
        definition.getParameter("Gain");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Parameter not found: Gain");
    }
}

}  // namespace
