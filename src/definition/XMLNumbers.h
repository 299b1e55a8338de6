#pragma once

#include <string>
#include <vector>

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

// The text between commas, untrimmed; an empty text gives one empty entry.
std::vector<std::string> splitAtCommas(const std::string& text);

// One entry of a comma-separated number list, which must start with a number
// (after optional blanks); throws std::runtime_error naming the list and
// parameter otherwise, and for a number out of range.
double readListNumber(const std::string& entry, const char* listName, const std::string& parameterName);

}  // namespace XMLNumbers

}  // namespace vitrel
