#pragma once

// A list-valued property that one descriptor object fills entry by entry.
// Each value is written once, at the next index counted from 0 for this
// object, so a host that describes twice never sees an entry repeated.

#include <string>
#include <vector>

#include "ofx/PropertySet.h"

namespace OFX {

class StringListProperty {
public:
    StringListProperty(const PropertySet& props, const char* name) : props_(props), name_(name) {}

    void add(const std::string& value);

private:
    PropertySet props_;
    const char* name_;
    std::vector<std::string> written_;
};

}  // namespace OFX
