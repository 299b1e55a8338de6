// The JSON writer's text reads back as what was written.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <sstream>

#include "JsonWriter.h"
#include "StrictJson.h"

namespace vitrel {
namespace tools {
namespace test {
namespace {

TEST(JsonWriterTest, StringsAreEscapedAndReadBack)
{
    // Each case pairs the raw bytes given to quote() with the string nlohmann-json decodes from
    // its output.
    struct Case {
        std::string written;
        std::string readBack;
    };
    // Each invalid byte is replaced on its own: the cut two-byte sequence and the two-byte
    // overlong form each yield two U+FFFD.
    const Case cases[] = {
        {"plain", "plain"},
        {"quote \" and backslash \\", "quote \" and backslash \\"},
        {"lines\nand\ttabs\r", "lines\nand\ttabs\r"},
        {std::string("control \x01 and \x1f and del \x7f"), std::string("control \x01 and \x1f and del \x7f")},
        {"UTF-8 \xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80", "UTF-8 \xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x98\x80"},
        // Invalid UTF-8 (a lone continuation byte, a truncated sequence, an overlong form) becomes U+FFFD.
        {"bad \x80!", "bad \xEF\xBF\xBD!"},
        {"cut \xE2\x9C", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // Parsing the output proves it is valid JSON as well as checking what it decodes to.
        EXPECT_EQ(Json::parse(JsonWriter::quote(c.written)), c.readBack);
    }
}

TEST(JsonWriterTest, DoublesAreShortestRoundTripsWithADecimalPoint)
{
    struct Case {
        double value;
        const char* text;
    };
    // The cases pin where notation changes: 1e16 still prints in full with ".0" while 1e17 uses an
    // exponent, and 0.00001 stays fixed while 1e-6 does not.
    const Case cases[] = {
        {170.0, "170.0"},
        {0.0, "0.0"},
        {-2.0, "-2.0"},
        {0.1, "0.1"},
        {0.9, "0.9"},
        {1e300, "1e+300"},
        {-1.5e-7, "-1.5e-07"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e16, "10000000000000000.0"},
        {1e17, "1e+17"},
        {0.00001, "0.00001"},
        {1e-6, "1e-06"},
        {123456.789, "123456.789"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonWriter::formatDouble(c.value), c.text);
    // Extremes and values with many significant digits must parse back to the identical double.
    for (double v : {DBL_MAX, -DBL_MAX, DBL_MIN, 123456789.125, 0.01}) {
        EXPECT_EQ(Json::parse(JsonWriter::formatDouble(v)).get<double>(), v);
    }
    // JSON has no infinity or NaN, so both are written as null.
    EXPECT_EQ(JsonWriter::formatDouble(INFINITY), "null");
    EXPECT_EQ(JsonWriter::formatDouble(NAN), "null");
}

TEST(JsonWriterTest, NestedDocumentParses)
{
    std::ostringstream text;
    JsonWriter json(text);
    json.beginObject();
    json.key("empty");
    json.beginObject();
    json.endObject();
    json.key("list");
    json.beginArray();
    // As the expected text shows, an array begun with true keeps its elements on one line, "[1,
    // 2.5]", while the others put each element on its own indented line.
    json.beginArray(true);
    json.value(1);
    json.value(2.5);
    json.endArray();
    json.beginArray(true);
    json.endArray();
    json.null();
    json.value(true);
    json.endArray();
    json.endObject();
    EXPECT_EQ(text.str(), "{\n  \"empty\": {},\n  \"list\": [\n    [1, 2.5],\n    [],\n    null,\n    true\n  ]\n}\n");
    // sameJson ignores member order but not number kind, so the same document with 1.0 in place of
    // 1 must not match.
    EXPECT_TRUE(sameJson(Json::parse(text.str()), Json::parse(R"({"list": [[1, 2.5], [], null, true], "empty": {}})")));
    EXPECT_FALSE(
        sameJson(Json::parse(text.str()), Json::parse(R"({"list": [[1.0, 2.5], [], null, true], "empty": {}})")));
}

}  // namespace
}  // namespace test
}  // namespace tools
}  // namespace vitrel
