#pragma once

// A clip of an effect instance.

#include <memory>
#include <string>

#include "ofx/Image.h"
#include "ofx/OfxApi.h"
#include "ofx/PropertySet.h"
#include "ofx/Types.h"

namespace OFX {

class Clip {
public:
    Clip(const std::string& name, OfxImageClipHandle handle, OfxPropertySetHandle props);

    const std::string& getName() const { return name_; }
    OfxImageClipHandle getHandle() const { return handle_; }
    const PropertySet& getPropertySet() const { return props_; }

    bool isConnected() const;
    // Depth and components after the host's clip-preference mapping;
    // "none" for an unconnected clip.
    BitDepthEnum getPixelDepth() const;
    PixelComponentEnum getPixelComponents() const;
    double getPixelAspectRatio() const;
    // Canonical coordinates.
    OfxRectD getRegionOfDefinition(double time) const;

    // The image at `time`, or nullptr when the host has none there (an
    // unconnected clip, a time outside its range). The caller owns the image
    // and must destroy it before the action returns.
    Image* fetchImage(double time) const;
    Image* fetchImage(double time, const OfxRectD& region) const;

private:
    Image* fetchImage(double time, const OfxRectD* region) const;

    std::string name_;
    OfxImageClipHandle handle_;
    PropertySet props_;
};

}  // namespace OFX
