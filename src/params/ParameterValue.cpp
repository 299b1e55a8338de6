/*
 * Holds one value of a parameter as a double, int, bool, string or 2 to 4 component vector, and
 * converts it to the other kinds on request. Scalars live in scalar_, text in text_ and vectors in
 * components_, whose unused slots stay zero. Strings are read with std::from_chars and reals
 * written with std::to_chars, so neither depends on the locale; text that does not read as a
 * number gives 0.
 */
#include "params/ParameterValue.h"

#include <charconv>

#include "params/TruncateToInt.h"

namespace vitrel {

namespace {

// The start of a number in `text`: leading white space skipped, and a '+'
// sign, which the C library's readers accept but std::from_chars does not.
const char* numberStart(const std::string& text)
{
    // Skips the characters that isspace takes in the C locale: space, tab, newline, vertical tab,
    // form feed and carriage return.
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    // "+5" reads as 5; "+-3" keeps its '+', so from_chars fails and the result is 0.
    if (*p == '+' && p[1] != '-') ++p;
    return p;
}

double readReal(const std::string& text)
{
    const char* first = numberStart(text);
    double value = 0.0;
    std::from_chars_result result = std::from_chars(first, text.c_str() + text.size(), value);
    // Only a leading number is read: "3.5px" gives 3.5, while "abc", an empty string or an
    // out-of-range number gives 0.
    return result.ec == std::errc() ? value : 0.0;
}

int readInt(const std::string& text)
{
    const char* first = numberStart(text);
    int value = 0;
    // Base 10 only: "12.9" gives 12 and "0x10" gives 0.
    std::from_chars_result result = std::from_chars(first, text.c_str() + text.size(), value, 10);
    return result.ec == std::errc() ? value : 0;
}

// Fixed notation with six decimals, like printf's "%f" in the C locale.
std::string formatReal(double value)
{
    char buffer[512];  // enough for the largest double in fixed notation
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

}  // namespace

ParameterValue::ParameterValue() = default;

ParameterValue::ParameterValue(double value) : type_(Type::Double)
{
    scalar_.d = value;
}

ParameterValue::ParameterValue(int value) : type_(Type::Int)
{
    scalar_.i = value;
}

ParameterValue::ParameterValue(bool value) : type_(Type::Bool)
{
    scalar_.b = value;
}

ParameterValue::ParameterValue(const std::string& value) : type_(Type::String), text_(value) {}

// A null pointer becomes an empty string.
ParameterValue::ParameterValue(const char* value) : type_(Type::String), text_(value ? value : "") {}

// Missing components are zero, which asVec4 hands out as they are.
ParameterValue::ParameterValue(double x, double y) : type_(Type::Vec2), components_{x, y, 0.0, 0.0} {}

ParameterValue::ParameterValue(double x, double y, double z) : type_(Type::Vec3), components_{x, y, z, 0.0} {}

ParameterValue::ParameterValue(double x, double y, double z, double w) : type_(Type::Vec4), components_{x, y, z, w} {}

double ParameterValue::asDouble() const
{
    switch (type_) {
    case Type::Double: return scalar_.d;
    case Type::Int: return scalar_.i;
    case Type::Bool: return scalar_.b ? 1.0 : 0.0;
    case Type::String: return readReal(text_);
    // Vectors have no scalar reading and give 0.
    default: return 0.0;
    }
}

int ParameterValue::asInt() const
{
    switch (type_) {
    case Type::Double: return truncateToInt(scalar_.d);
    case Type::Int: return scalar_.i;
    case Type::Bool: return scalar_.b ? 1 : 0;
    case Type::String: return readInt(text_);
    default: return 0;
    }
}

bool ParameterValue::asBool() const
{
    switch (type_) {
    case Type::Double: return scalar_.d != 0.0;
    case Type::Int: return scalar_.i != 0;
    case Type::Bool: return scalar_.b;
    case Type::String:
        // Only these spellings are read as words or digits; any other non-empty text, such as
        // "no", is true, and an empty string is false.
        if (text_ == "true" || text_ == "True" || text_ == "TRUE" || text_ == "1") return true;
        if (text_ == "false" || text_ == "False" || text_ == "FALSE" || text_ == "0") return false;
        return !text_.empty();
    default: return false;
    }
}

float ParameterValue::asFloat() const
{
    // Narrowed from asDouble, so strings and vectors follow its rules.
    return static_cast<float>(asDouble());
}

std::string ParameterValue::asString() const
{
    switch (type_) {
    case Type::Double: return formatReal(scalar_.d);
    case Type::Int: return std::to_string(scalar_.i);
    // The same words asBool reads back.
    case Type::Bool: return scalar_.b ? "true" : "false";
    case Type::String: return text_;
    case Type::Vec2:
    case Type::Vec3:
    case Type::Vec4: {
        const int count = type_ == Type::Vec2 ? 2 : type_ == Type::Vec3 ? 3 : 4;
        std::string text = "(";
        for (int c = 0; c < count; ++c) {
            if (c > 0) text += ", ";
            // E.g. a Vec2 of 1 and 0.5 gives "(1.000000, 0.500000)"; anything below 0.0000005 in
            // size prints as zero.
            text += formatReal(components_[c]);
        }
        return text + ")";
    }
    }
    return std::string();
}

void ParameterValue::asVec2(float& x, float& y) const
{
    // z and w are read and dropped.
    float z, w;
    asVec4(x, y, z, w);
}

void ParameterValue::asVec3(float& x, float& y, float& z) const
{
    float w;
    asVec4(x, y, z, w);
}

void ParameterValue::asVec4(float& x, float& y, float& z, float& w) const
{
    // Non-vector kinds keep their components at zero.
    x = static_cast<float>(components_[0]);
    y = static_cast<float>(components_[1]);
    z = static_cast<float>(components_[2]);
    w = static_cast<float>(components_[3]);
}

std::string ParameterValue::getType() const
{
    switch (type_) {
    case Type::Double: return "double";
    case Type::Int: return "int";
    case Type::Bool: return "bool";
    case Type::String: return "string";
    case Type::Vec2: return "vec2";
    case Type::Vec3: return "vec3";
    case Type::Vec4: return "vec4";
    }
    return "unknown";
}

}  // namespace vitrel
