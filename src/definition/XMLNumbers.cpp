/*
 * Implements the number readers declared with it. Every reader goes through strtod_l with a C
 * locale created once, so '.' stays the decimal point whatever locale the host process sets.
 * CommaList steps through a list in place by moving a pointer past each comma, without copying.
 * readListNumber turns an entry that is not a number, or one that is out of range, into an
 * exception that quotes at most 64 characters of it.
 */
#include "definition/XMLNumbers.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <stdexcept>

namespace vitrel {

namespace XMLNumbers {

namespace {

locale_t cLocale()
{
    // Created on the first call and then reused; a function-local static is initialised only once,
    // even with concurrent first callers.
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

}  // namespace

double readLeadingNumber(const char* text, const char** end)
{
    char* stop = nullptr;
    // strtod_l skips leading white space and returns 0 with `stop` equal to `text` when no number
    // starts there.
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

bool CommaList::next(std::string_view& entry)
{
    // Example: "1,,2" gives "1", "" and "2", and "1," gives "1" and "". Once the last entry is
    // handed out, next_ becomes null and every later call returns false.
    if (!next_) return false;
    const char* comma = std::strchr(next_, ',');
    if (comma) {
        entry = std::string_view(next_, static_cast<std::size_t>(comma - next_));
        next_ = comma + 1;
    } else {
        entry = std::string_view(next_);
        next_ = nullptr;
    }
    return true;
}

double readListNumber(std::string_view entry, const char* listName, const std::string& parameterName)
{
    // A number never holds a comma, so reading stops inside the entry.
    const char* begin = entry.data();
    const char* end = nullptr;
    // errno is cleared first because the reader sets ERANGE only on a range error and otherwise
    // leaves errno as it was; a stale value would reject a good entry.
    errno = 0;
    double value = readLeadingNumber(begin, &end);
    // Only a leading number is needed, so " 0.5x" reads as 0.5, while "x" or an empty entry
    // throws.
    if (end == begin || errno == ERANGE) {
        // Quoted in full only while short: an entry may be megabytes long.
        constexpr std::size_t kQuoted = 64;
        const std::string quoted =
            entry.size() <= kQuoted ? std::string(entry) : std::string(entry.substr(0, kQuoted)) + "...";
        throw std::runtime_error("Invalid number '" + quoted + "' in the " + listName + " list of parameter '" +
                                 parameterName + "'");
    }
    return value;
}

}  // namespace XMLNumbers

}  // namespace vitrel
