/*
 * Trims the ".xml" ending from preset names and checks that a name can stand for one file directly
 * inside the preset folder.
 */
#include "presets/PresetName.h"

namespace vitrel {
namespace PresetName {

std::string withoutXmlSuffix(const std::string& name)
{
    const std::string suffix = ".xml";
    // Only one suffix is removed, so "a.xml.xml" becomes "a.xml"; the match is case-sensitive, so
    // "a.XML" is kept whole.
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return name.substr(0, name.size() - suffix.size());
    }
    return name;
}

std::string problem(const std::string& name)
{
    if (name.empty()) return "the name is empty";
    if (name.find_first_of("/\\") != std::string::npos) return "a preset name cannot contain '/' or '\\'";
    // Tested before the leading-dot rule so that these two names get their own message.
    if (name == "." || name == "..") return "'.' and '..' are not preset names";
    if (name.front() == '.') return "a preset name cannot begin with '.'";
    return std::string();
}

}  // namespace PresetName
}  // namespace vitrel
