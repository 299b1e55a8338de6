/*
 * Tests that parseFromEmbeddedXML rejects bad input by returning false. It must log exactly one
 * ERROR line and keep that message, with an offset, as getLastError, and log no INFO line that
 * starts with the success text. expectFailure makes all these checks for one input. Two case
 * tables feed it: document-level failures (null, empty, malformed, wrong or nested root) and one
 * case for each validation message about the effect, inputs, resources, parameters, options,
 * components, number lists, interface groups and identity conditions. Validation messages carry
 * the prefix added at the end; the document-level messages are written out whole.
 */
#include "definition/XMLEffectDefinition.h"

#include "Documents.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace vitrel;

namespace {

// One failing input: a label for the trace, the document, and the expected message and offset.
struct FailureCase {
    const char* what;
    std::string document;
    std::string error;  // the one ERROR line's text
    // -1 means no offset, expected for every failure other than a syntax error reported by the XML
    // reader.
    std::ptrdiff_t offset = -1;
};

// The failure is logged as one ERROR line and kept, with the XML library's
// offset for a syntax error, as the definition's last error.
void expectFailure(const char* document, const std::string& error, const char* what, std::ptrdiff_t offset = -1)
{
    SCOPED_TRACE(what);
    LogCapture log;
    XMLEffectDefinition definition;
    // The parse must report failure.
    EXPECT_FALSE(definition.parseFromEmbeddedXML(document));
    // Comparing with a one-element vector requires exactly one ERROR line, with exactly this text.
    EXPECT_EQ(log.texts("ERROR"), std::vector<std::string>{error});
    EXPECT_EQ(definition.getLastError().message, error);
    EXPECT_EQ(definition.getLastError().offset, offset);
    // rfind with start 0 only tests for a prefix, so no INFO line may begin with the success text.
    for (const std::string& line : log.texts("INFO"))
        EXPECT_EQ(line.rfind("Embedded XML parsed successfully", 0), std::string::npos);
}

TEST(ParseFailure, DocumentLevelFailures)
{
    // The empty text fails at offset 0. For the mismatched tags, "<effect name="E" category="C">"
    // is 30 characters, so "</" sits at 30 and 31 and offset 32 is the first letter of the wrong
    // closing name. The root must be <effect> itself: another root, or an effect nested below it,
    // gives the same message with no offset.
    const FailureCase cases[] = {
        {"empty text", "", "Failed to parse embedded XML: No document element found", 0},
        {"mismatched tags", "<effect name=\"E\" category=\"C\"></effekt>",
         "Failed to parse embedded XML: Start-end tags mismatch", 32},
        {"other root", "<plugin name=\"E\" category=\"C\"><pipeline/></plugin>",
         "Embedded XML does not contain an effect element"},
        {"effect below the top level", "<root><effect name=\"E\" category=\"C\"><pipeline/></effect></root>",
         "Embedded XML does not contain an effect element"},
    };
    // Only the syntax cases carry offsets, and the rest keep -1.
    for (const FailureCase& c : cases) expectFailure(c.document.c_str(), c.error, c.what, c.offset);

    // Called directly with nullptr, since a std::string field cannot hold a null pointer. The null
    // text has its own message and no offset.
    expectFailure(nullptr, "Embedded XML content is null", "null text");
}

TEST(ParseFailure, EveryValidationMessage)
{
    // A valid parameter, so the ui and condition cases fail only on the part under test.
    const std::string gain = "<parameter name=\"gain\" type=\"float\"/>";
    // Every validation message carries this prefix, so the table lists only the rest.
    const std::string prefix = "Failed to parse embedded XML: ";
    // An empty name counts as missing. An empty default list is one empty entry. A min list is
    // checked past the entries its components take. Long entries are quoted as their first 64
    // characters plus "...". 1e999 overflows a double and is rejected. Reference text is not
    // trimmed, so " gain " does not match "gain". A condition that tests an unknown parameter
    // gives the same message as an unknown interface reference.
    const FailureCase cases[] = {
        {"effect without name", "<effect category=\"C\"><pipeline/></effect>", "Effect must have a name attribute"},
        {"effect with empty name", "<effect name=\"\" category=\"C\"><pipeline/></effect>",
         "Effect must have a name attribute"},
        {"effect without category", "<effect name=\"E\"><pipeline/></effect>", "Effect must have a category attribute"},
        {"no pipeline", effectDocument("<inputs><source name=\"Source\"/></inputs>"),
         "Effect must have a <pipeline> section with <process> children"},
        {"source without name", documentWith("<inputs><source noinput=\"black\"/></inputs>"),
         "Input source must have a name attribute"},
        {"texture without name", documentWith("<resources><texture file=\"a.exr\"/></resources>"),
         "Resource texture must have a name attribute"},
        {"texture without file", documentWith("<resources><texture name=\"a\" file=\"\"/></resources>"),
         "Resource texture must have a file attribute"},
        {"parameter without name", documentWith("<parameters><parameter type=\"float\"/></parameters>"),
         "Parameter must have a name attribute"},
        {"parameter without type", documentWith("<parameters><parameter name=\"gain\"/></parameters>"),
         "Parameter must have a type attribute"},
        {"option without value",
         documentWith("<parameters><parameter name=\"mode\" type=\"choice\"><option label=\"A\"/></parameter>"
                      "</parameters>"),
         "Option must have a value attribute"},
        {"component without name",
         documentWith("<parameters><parameter name=\"tint\" type=\"color\"><component default=\"1\"/></parameter>"
                      "</parameters>"),
         "Component must have a name attribute"},
        {"empty entry in a default list",
         documentWith("<parameters><parameter name=\"tint\" type=\"color\" default=\"1.0,,0.8\"/></parameters>"),
         "Invalid number '' in the default list of parameter 'tint'"},
        {"empty default list",
         documentWith("<parameters><parameter name=\"tint\" type=\"color\" default=\"\"/>"
                      "</parameters>"),
         "Invalid number '' in the default list of parameter 'tint'"},
        {"text in a min list",
         documentWith("<parameters><parameter name=\"tint\" type=\"color\" default=\"1,1,1\" min=\"0,x\"/>"
                      "</parameters>"),
         "Invalid number 'x' in the min list of parameter 'tint'"},
        {"text past the components of a min list",
         documentWith("<parameters><parameter name=\"tint\" type=\"color\" default=\"1,1,1\" min=\"0,0,0,0,x\"/>"
                      "</parameters>"),
         "Invalid number 'x' in the min list of parameter 'tint'"},
        {"long entry quoted in part",
         documentWith("<parameters><parameter name=\"tint\" type=\"color\" default=\"" + std::string(100, 'x') +
                      "\"/></parameters>"),
         "Invalid number '" + std::string(64, 'x') + "...' in the default list of parameter 'tint'"},
        {"number out of range in a max list",
         documentWith("<parameters><parameter name=\"at\" type=\"vec2\" default=\"0,0\" max=\"1e999\"/>"
                      "</parameters>"),
         "Invalid number '1e999' in the max list of parameter 'at'"},
        {"group without name",
         documentWith("<parameters>" + gain +
                      "</parameters><ui><group><parameter>gain"
                      "</parameter></group></ui>"),
         "group must have a name attribute"},
        {"column without name",
         documentWith("<parameters>" + gain +
                      "</parameters><ui><group name=\"g\"><column><parameter>gain"
                      "</parameter></column></group></ui>"),
         "Column must have a name attribute"},
        {"empty group", documentWith("<parameters>" + gain + "</parameters><ui><group name=\"g\"/></ui>"),
         "group must contain either columns or direct parameter references"},
        {"empty reference",
         documentWith("<parameters>" + gain + "</parameters><ui><group name=\"g\"><parameter/></group></ui>"),
         "Parameter reference cannot be empty"},
        {"unknown reference",
         documentWith("<parameters>" + gain +
                      "</parameters><ui><group name=\"g\"><parameter>gian</parameter>"
                      "</group></ui>"),
         "Referenced parameter does not exist: gian"},
        {"unknown reference in a column",
         documentWith("<parameters>" + gain +
                      "</parameters><ui><group name=\"g\"><column name=\"c\">"
                      "<parameter>gain</parameter><parameter>bias</parameter></column></group></ui>"),
         "Referenced parameter does not exist: bias"},
        {"reference padded with blanks",
         documentWith("<parameters>" + gain +
                      "</parameters><ui><group name=\"g\"><parameter> gain </parameter>"
                      "</group></ui>"),
         "Referenced parameter does not exist:  gain "},
        {"condition without test",
         documentWith("<parameters>" + gain +
                      "</parameters><identity_conditions><condition/>"
                      "</identity_conditions>"),
         "Condition must have a parameter element"},
        {"test without name",
         documentWith("<parameters>" + gain +
                      "</parameters><identity_conditions><condition>"
                      "<parameter operator=\"equal\"/></condition></identity_conditions>"),
         "Parameter in condition must have a name attribute"},
        {"test without operator",
         documentWith("<parameters>" + gain +
                      "</parameters><identity_conditions><condition>"
                      "<parameter name=\"gain\" value=\"0\"/></condition></identity_conditions>"),
         "Parameter in condition must have an operator attribute"},
        {"test of an undefined parameter",
         documentWith("<parameters>" + gain +
                      "</parameters><identity_conditions><condition>"
                      "<parameter name=\"ghost\" operator=\"equal\"/></condition></identity_conditions>"),
         "Referenced parameter does not exist: ghost"},
    };
    // The offset is not passed, so every validation failure must report -1.
    for (const FailureCase& c : cases) expectFailure(c.document.c_str(), prefix + c.error, c.what);
}

}  // namespace
