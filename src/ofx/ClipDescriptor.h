/*
 * Declares the describe-time view of one clip: it keeps the clip's name and host property set and
 * offers setters that fill that set.
 */
#pragma once

// A clip being described inside describe-in-context.

#include <string>

#include "ofx/OfxApi.h"
#include "ofx/PropertySet.h"
#include "ofx/StringListProperty.h"
#include "ofx/Types.h"

namespace OFX {

class ClipDescriptor {
public:
    ClipDescriptor(const std::string& name, OfxPropertySetHandle props);

    const std::string& getName() const { return name_; }
    const PropertySet& getPropertySet() const { return props_; }

    void setLabel(const std::string& label);
    void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
    void addSupportedComponent(PixelComponentEnum component);
    void setTemporalClipAccess(bool enabled);
    void setSupportsTiles(bool enabled);
    void setOptional(bool optional);
    void setIsMask(bool isMask);

private:
    std::string name_;
    PropertySet props_;
    // Bound to props_ in the constructor, so it must stay declared after props_.
    StringListProperty components_;
};

}  // namespace OFX
