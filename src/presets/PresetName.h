#pragma once

#include <string>

namespace vitrel {

namespace PresetName {

// The name with one trailing ".xml" removed, as typed names and listed file
// names are both shown without it.
std::string withoutXmlSuffix(const std::string& name);

// Why `name` cannot name a file inside the preset folder, or empty when it
// can: names with a path separator, "." and "..", empty names and names
// starting with a dot (hidden files, and the saves in progress) are refused.
std::string problem(const std::string& name);

}  // namespace PresetName

}  // namespace vitrel
