#pragma once

// The properties a strict host declares on each kind of object, with the
// standard's defaults. Anything a plug-in tries to set beyond these is
// answered with kOfxStatErrUnknown.

#include <string>

#include "HostConfig.h"
#include "PropertySet.h"

namespace vitrel {
namespace host {

// How a parameter type carries its value.
struct ParamTypeInfo {
    bool known = false;
    PropertyType valueType = PropertyType::Double;
    int dimension = 0;  // values per time; 0 = no value (button, group, page, parametric)
};

class PropertyCatalog {
public:
    static ParamTypeInfo paramType(const std::string& type);

    static void hostDescription(PropertySet& set, const HostConfig& config);
    static void effectDescriptor(PropertySet& set, const std::string& bundlePath);
    static void effectInstance(PropertySet& set, const std::string& context);
    static void clipDescriptor(PropertySet& set, const std::string& name);
    static void clipInstance(PropertySet& set);
    static void paramDescriptor(PropertySet& set, const std::string& type, const std::string& name);
    static void paramSetDescriptor(PropertySet& set);
    static void interactDescriptor(PropertySet& set);
    static void interactInstance(PropertySet& set, void* effectHandle);
    static void image(PropertySet& set);
};

}  // namespace host
}  // namespace vitrel
