/*
 * Converts command-line text into a host::ParamValue by the parameter's type. parseParamValue
 * sends booleans and choices to their own parsers and passes strings through unchanged. For the
 * other types it splits on commas when the type has more than one dimension and reads each part as
 * an integer or a double. Every rejection goes through refuse, which throws with kExitUsage and
 * names the parameter, its type and what was expected.
 */
#include "ParamValueText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ToolError.h"
#include "ofx/api/ofx_param.h"

namespace vitrel {
namespace tools {
namespace {

[[noreturn]] void refuse(const host::Param& param, const std::string& text, const std::string& expected)
{
    throw ToolError(kExitUsage, "parameter '" + param.name() + "' (" + param.type() + ") expects " + expected +
                                    ", got '" + text + "'");
}

bool readNumber(const std::string& text, bool integer, double* value)
{
    // strtol and strtod would skip leading whitespace, so it is refused here; empty text is
    // refused too.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    *value = integer ? static_cast<double>(std::strtol(text.c_str(), &end, 10)) : std::strtod(text.c_str(), &end);
    // The whole text must be consumed, so "3x" and, for integers, "1.5" fail. Out-of-range
    // numbers, "inf" and "nan" fail, and integers beyond int range, such as 3000000000, are
    // refused.
    return *end == '\0' && errno != ERANGE && std::isfinite(*value) && (!integer || std::fabs(*value) <= 2147483647.0);
}

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are kept: "1,,2" gives "1", "", "2", and "1,2," gives three parts, so a stray
    // comma fails the count or the number check.
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

host::ParamValue parseBoolean(const host::Param& param, const std::string& text)
{
    if (text == "true" || text == "on" || text == "1") return host::ParamValue::of({1.0});
    if (text == "false" || text == "off" || text == "0") return host::ParamValue::of({0.0});
    refuse(param, text, "true, false, on, off, 1 or 0");
}

host::ParamValue parseChoice(const host::Param& param, const std::string& text)
{
    // Names are matched before indices, so an option literally named "2" wins over index 2.
    const std::vector<std::string> options = param.props().getStrings(kOfxParamPropChoiceOption);
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i] == text) return host::ParamValue::of({static_cast<double>(i)});
    }
    double index = 0.0;
    // The index must name an existing option; with 3 options only 0 to 2 pass.
    if (readNumber(text, true, &index) && index >= 0 && index < static_cast<double>(options.size())) {
        return host::ParamValue::of({index});
    }
    std::string names;
    for (const std::string& option : options) names += (names.empty() ? "" : ", ") + option;
    refuse(param, text, "one of its options (" + names + ") or an option index");
}

}  // namespace

host::ParamValue parseParamValue(const host::Param& param, const std::string& text)
{
    const host::ParamTypeInfo& info = param.typeInfo();
    if (param.type() == kOfxParamTypeBoolean) return parseBoolean(param, text);
    if (param.type() == kOfxParamTypeChoice) return parseChoice(param, text);
    // String values keep the text verbatim, commas included.
    if (info.valueType == host::PropertyType::String) return host::ParamValue::of(text);

    const bool integer = info.valueType == host::PropertyType::Int;
    // E.g. a 3-component colour given "1,0.5,0" splits into three parts, and the count must equal
    // the dimension.
    const std::vector<std::string> parts = info.dimension > 1 ? split(text) : std::vector<std::string>{text};
    std::vector<double> numbers(parts.size());
    bool valid = static_cast<int>(parts.size()) == info.dimension;
    // Reading stops at the first part that fails.
    for (size_t i = 0; valid && i < parts.size(); ++i) valid = readNumber(parts[i], integer, &numbers[i]);
    if (!valid) {
        const std::string kind = integer ? "integer" : "number";
        refuse(param, text,
               info.dimension > 1 ? std::to_string(info.dimension) + " comma-separated " + kind + "s"
                                  : (integer ? "an " : "a ") + kind);
    }
    return host::ParamValue::of(std::move(numbers));
}

}  // namespace tools
}  // namespace vitrel
