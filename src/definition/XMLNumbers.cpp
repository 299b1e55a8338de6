#include "definition/XMLNumbers.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>

namespace vitrel {

namespace XMLNumbers {

namespace {

locale_t cLocale()
{
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

}  // namespace

double readLeadingNumber(const char* text, const char** end)
{
    char* stop = nullptr;
    double value = ::strtod_l(text, &stop, cLocale());
    if (end) *end = stop;
    return value;
}

double readDouble(const pugi::xml_attribute& attribute, double fallback)
{
    return attribute ? readLeadingNumber(attribute.value()) : fallback;
}

float readFloat(const pugi::xml_attribute& attribute, float fallback)
{
    return attribute ? static_cast<float>(readLeadingNumber(attribute.value())) : fallback;
}

std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> entries;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type comma = text.find(',', start);
        entries.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return entries;
        start = comma + 1;
    }
}

double readListNumber(const std::string& entry, const char* listName, const std::string& parameterName)
{
    const char* begin = entry.c_str();
    const char* end = nullptr;
    errno = 0;
    double value = readLeadingNumber(begin, &end);
    if (end == begin || errno == ERANGE)
        throw std::runtime_error("Invalid number '" + entry + "' in the " + listName + " list of parameter '" +
                                 parameterName + "'");
    return value;
}

}  // namespace XMLNumbers

}  // namespace vitrel
