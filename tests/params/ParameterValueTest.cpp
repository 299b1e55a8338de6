/*
 * Checks ParameterValue's readings through a table of scalar cases, then its vector accessors,
 * assignment and locale independence. Each case builds one value and compares its type name and
 * its double, float, int, bool and string readings against a row. The rows set the rules: a number
 * is read from a string after leading blanks, and trailing text is ignored. Strings are false only
 * when empty, "0" or "false" in any letter case without padding. Vectors read as zero and false
 * through every scalar accessor.
 */
#include "params/ParameterValue.h"

#include "DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <string>

using namespace vitrel;

namespace {

// One row of the table; the float reading has no column because it is checked against asDouble
// cast to float.
struct ScalarCase {
    const char* what;
    ParameterValue value;
    const char* type;
    double asDouble;
    int asInt;
    bool asBool;
    const char* asString;
};

TEST(ParameterValue, ScalarConversions)
{
    // Double to int truncates toward zero (-2.7 gives -2) and saturates (1e10 gives 2147483647).
    // The int and double readings of a string parse separately: "-3.25e1" gives -3 and -32.5,
    // "1e400" gives int 1 but double 0, and "3000000000" gives double 3e9 but int 0.
    const ScalarCase cases[] = {
        {"default", ParameterValue(), "double", 0.0, 0, false, "0.000000"},
        {"double", ParameterValue(1.5), "double", 1.5, 1, true, "1.500000"},
        {"negative double truncates", ParameterValue(-2.7), "double", -2.7, -2, true, "-2.700000"},
        {"double beyond int", ParameterValue(1e10), "double", 1e10, 2147483647, true, "10000000000.000000"},
        {"int", ParameterValue(-42), "int", -42.0, -42, true, "-42"},
        {"int zero", ParameterValue(0), "int", 0.0, 0, false, "0"},
        {"bool true", ParameterValue(true), "bool", 1.0, 1, true, "true"},
        {"bool false", ParameterValue(false), "bool", 0.0, 0, false, "false"},
        {"character string", ParameterValue("x"), "string", 0.0, 0, true, "x"},
        {"number with blanks and tail", ParameterValue(std::string("  42abc")), "string", 42.0, 42, true, "  42abc"},
        {"real text", ParameterValue(std::string("\t-3.25e1 px")), "string", -32.5, -3, true, "\t-3.25e1 px"},
        {"plus sign", ParameterValue(std::string("+7")), "string", 7.0, 7, true, "+7"},
        {"not a number", ParameterValue(std::string("abc")), "string", 0.0, 0, true, "abc"},
        {"empty", ParameterValue(std::string()), "string", 0.0, 0, false, ""},
        {"TRUE", ParameterValue(std::string("TRUE")), "string", 0.0, 0, true, "TRUE"},
        {"tRUE", ParameterValue(std::string("tRUE")), "string", 0.0, 0, true, "tRUE"},
        {"False", ParameterValue(std::string("False")), "string", 0.0, 0, false, "False"},
        {"0", ParameterValue(std::string("0")), "string", 0.0, 0, false, "0"},
        {"no", ParameterValue(std::string("no")), "string", 0.0, 0, true, "no"},
        {"padded false", ParameterValue(std::string(" false")), "string", 0.0, 0, true, " false"},
        {"real out of range", ParameterValue(std::string("1e400")), "string", 0.0, 1, true, "1e400"},
        {"int out of range", ParameterValue(std::string("3000000000")), "string", 3e9, 0, true, "3000000000"},
        {"vec2", ParameterValue(0.5, 1.0), "vec2", 0.0, 0, false, "(0.500000, 1.000000)"},
        {"vec3", ParameterValue(1.0, -0.25, 2.0), "vec3", 0.0, 0, false, "(1.000000, -0.250000, 2.000000)"},
        {"vec4", ParameterValue(0.1, 0.2, 0.3, 0.4), "vec4", 0.0, 0, false, "(0.100000, 0.200000, 0.300000, 0.400000)"},
    };
    for (const ScalarCase& c : cases) {
        // Names the failing row, since every row runs the same expectations.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.value.getType(), c.type);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

// Shorter vectors are padded with zeros, longer ones drop trailing components, and non-vector
// kinds give all zeros.
TEST(ParameterValue, VectorAccessorsTakeLeadingComponentsOrZeros)
{
    // The -1 starting values show that each output is written, even when the written value is
    // zero.
    float x = -1, y = -1, z = -1, w = -1;
    ParameterValue(0.5, 0.75).asVec3(x, y, z);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.75f);
    EXPECT_EQ(z, 0.0f);

    ParameterValue(1.0, 2.0, 3.0, 4.0).asVec2(x, y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);

    ParameterValue(0.1, 0.2, 0.3).asVec4(x, y, z, w);
    EXPECT_EQ(x, 0.1f);
    EXPECT_EQ(y, 0.2f);
    EXPECT_EQ(z, 0.3f);
    EXPECT_EQ(w, 0.0f);

    // A string holding a comma list is still not read as a vector.
    for (const ParameterValue& scalar :
         {ParameterValue(3.0), ParameterValue(3), ParameterValue(true), ParameterValue("1, 2, 3, 4")}) {
        x = y = z = w = -1;
        scalar.asVec4(x, y, z, w);
        EXPECT_EQ(x, 0.0f) << scalar.getType();
        EXPECT_EQ(y, 0.0f);
        EXPECT_EQ(z, 0.0f);
        EXPECT_EQ(w, 0.0f);
    }
}

TEST(ParameterValue, AssignmentReplacesKindAndValue)
{
    ParameterValue value("some text");
    value = ParameterValue(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(value.getType(), "vec4");
    EXPECT_EQ(value.asString(), "(0.100000, 0.200000, 0.300000, 0.400000)");
    float x, y, z, w;
    value.asVec4(x, y, z, w);
    EXPECT_EQ(w, 0.4f);

    value = ParameterValue(7);
    float a = -1, b = -1;
    value.asVec2(a, b);
    EXPECT_EQ(a, 0.0f);  // the vector is gone with its kind
    EXPECT_EQ(value.asString(), "7");

    // Assigning a value to itself through a reference must leave the int 7 intact.
    const ParameterValue& self = value;
    value = self;
    EXPECT_EQ(value.getType(), "int");
    EXPECT_EQ(value.asInt(), 7);
}

// Values and preset texts read and write numbers with a point whatever the
// locale the host switched to.
TEST_F(DecimalCommaLocale, ParameterValueNumbersIgnoreTheLocale)
{
    EXPECT_EQ(ParameterValue(1.5).asString(), "1.500000");
    EXPECT_EQ(ParameterValue("0.25").asDouble(), 0.25);
}

}  // namespace
