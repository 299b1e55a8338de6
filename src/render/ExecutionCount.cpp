/*
 * Turns an executions text into a run count of at least one, either by parsing a decimal or by
 * asking a callback for a named parameter's value.
 */
#include "render/ExecutionCount.h"

#include <cctype>
#include <climits>

namespace vitrel {

namespace {

constexpr const char* parameterPrefix = "param:";

// The leading decimal integer of `text`, saturated to the int range.
long long leadingInteger(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // The value saturates at INT_MAX, so a long run of digits cannot overflow: "99999999999"
        // gives 2147483647.
        if (value > INT_MAX) value = INT_MAX;
    }
    return negative ? -value : value;
}

}  // namespace

std::string executionParameter(const std::string& text)
{
    // rfind at position 0 is a prefix test: "param:blur" gives "blur".
    return text.rfind(parameterPrefix, 0) == 0 ? text.substr(std::char_traits<char>::length(parameterPrefix))
                                               : std::string();
}

int executionCount(const std::string& text, const std::function<int(const std::string&)>& parameterCount)
{
    if (text.empty() || text == "1") return 1;
    if (text.rfind(parameterPrefix, 0) == 0) {
        const int count = parameterCount(executionParameter(text));
        // A parameter value below 1, such as 0 or -3, becomes 1.
        return count < 1 ? 1 : count;
    }
    const long long count = leadingInteger(text);
    // "-5" gives 1, and "3x" gives 3.
    return count < 1 ? 1 : static_cast<int>(count);
}

}  // namespace vitrel
