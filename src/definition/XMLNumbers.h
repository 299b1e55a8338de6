#pragma once

#include <string>
#include <string_view>

namespace pugi {
class xml_attribute;
}

namespace vitrel {

// Number reading for definition documents. The C library's readers follow the
// process locale, and hosts often set the user's: a decimal comma would read
// "0.5" as 0. These always read '.' as the decimal point.
namespace XMLNumbers {

// The number at the start of `text` after optional blanks; 0 when there is
// none. `end`, when given, receives the first character not read.
double readLeadingNumber(const char* text, const char** end = nullptr);

// The attribute's leading number: `fallback` when the attribute is absent, 0
// when its text does not start with a number.
double readDouble(const pugi::xml_attribute& attribute, double fallback);
float readFloat(const pugi::xml_attribute& attribute, float fallback);

// The entries of a comma-separated list, read one at a time in place: a list
// may be as long as the document, and only its first few entries are used.
class CommaList {
public:
    explicit CommaList(const char* text) : next_(text) {}
    // The next entry, untrimmed; false once every entry was read. An empty
    // text holds one empty entry.
    bool next(std::string_view& entry);

private:
    const char* next_;  // null once past the last entry
};

// One entry of a comma-separated number list, which must start with a number
// (after optional blanks); throws std::runtime_error naming the entry, list
// and parameter otherwise, and for a number out of range.
double readListNumber(std::string_view entry, const char* listName, const std::string& parameterName);

}  // namespace XMLNumbers

}  // namespace vitrel
