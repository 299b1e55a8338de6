/*
 * Appends each distinct string at the next free index, dropping any value this object has already
 * written.
 */
#include "ofx/StringListProperty.h"

#include <algorithm>

namespace OFX {

void StringListProperty::add(const std::string& value)
{
    if (std::find(written_.begin(), written_.end(), value) != written_.end()) return;
    props_.setString(name_, value, static_cast<int>(written_.size()));
    written_.push_back(value);
}

}  // namespace OFX
