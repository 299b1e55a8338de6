/*
 * Records how one clip is declared to the host. Each setter writes straight into the clip's host
 * property set, and booleans are stored as the integers 1 or 0. Supported components are appended
 * through a string-list helper bound to that same set.
 */
#include "ofx/ClipDescriptor.h"

namespace OFX {

// components_ is built on props_, which is declared before it, so props_ already exists when the
// list helper binds to it.
ClipDescriptor::ClipDescriptor(const std::string& name, OfxPropertySetHandle props)
    : name_(name), props_(props), components_(props_, kOfxImageEffectPropSupportedComponents)
{}

void ClipDescriptor::setLabel(const std::string& label)
{
    props_.setString(kOfxPropLabel, label);
}

// Each label is set on its own, and none is derived from another.
void ClipDescriptor::setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel)
{
    props_.setString(kOfxPropLabel, label);
    props_.setString(kOfxPropShortLabel, shortLabel);
    props_.setString(kOfxPropLongLabel, longLabel);
}

void ClipDescriptor::addSupportedComponent(PixelComponentEnum component)
{
    // The enum is turned into its OFX string before it is appended to the supported-components
    // list.
    components_.add(pixelComponentToString(component));
}

void ClipDescriptor::setTemporalClipAccess(bool enabled)
{
    props_.setInt(kOfxImageEffectPropTemporalClipAccess, enabled ? 1 : 0);
}

void ClipDescriptor::setSupportsTiles(bool enabled)
{
    props_.setInt(kOfxImageEffectPropSupportsTiles, enabled ? 1 : 0);
}

void ClipDescriptor::setOptional(bool optional)
{
    props_.setInt(kOfxImageClipPropOptional, optional ? 1 : 0);
}

void ClipDescriptor::setIsMask(bool isMask)
{
    props_.setInt(kOfxImageClipPropIsMask, isMask ? 1 : 0);
}

}  // namespace OFX
