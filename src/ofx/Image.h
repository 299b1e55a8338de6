#pragma once

// An image fetched from a clip. The image is released back to the host when
// this object is destroyed, so it must not outlive the action that fetched it.

#include <string>

#include "ofx/OfxApi.h"
#include "ofx/PropertySet.h"
#include "ofx/Types.h"

namespace OFX {

class Image {
public:
    // Takes ownership of an image handle returned by clipGetImage.
    explicit Image(OfxPropertySetHandle handle);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    const PropertySet& getPropertySet() const { return props_; }

    // Address of pixel (bounds.x1, bounds.y1); device memory when a GPU render is enabled.
    void* getPixelData() const { return data_; }
    // Bytes from one row to the next upward row; may be negative.
    int getRowBytes() const { return rowBytes_; }
    OfxRectI getBounds() const { return bounds_; }
    OfxRectI getRegionOfDefinition() const { return rod_; }
    BitDepthEnum getPixelDepth() const { return depth_; }
    PixelComponentEnum getPixelComponents() const { return components_; }
    int getPixelComponentCount() const { return componentCount(components_); }
    int getPixelBytes() const { return bytesPerComponent(depth_) * componentCount(components_); }
    PreMultiplicationEnum getPreMultiplication() const { return premultiplication_; }
    double getPixelAspectRatio() const { return pixelAspectRatio_; }
    OfxPointD getRenderScale() const { return renderScale_; }
    FieldEnum getField() const { return field_; }
    std::string getUniqueIdentifier() const;

    // Address of pixel (x, y) in pixel coordinates, or nullptr outside the
    // bounds or for an image without data. Host-memory images only.
    void* getPixelAddress(int x, int y) const;

private:
    PropertySet props_;
    void* data_ = nullptr;
    int rowBytes_ = 0;
    OfxRectI bounds_ = {0, 0, 0, 0};
    OfxRectI rod_ = {0, 0, 0, 0};
    BitDepthEnum depth_ = eBitDepthNone;
    PixelComponentEnum components_ = ePixelComponentNone;
    PreMultiplicationEnum premultiplication_ = eImageOpaque;
    double pixelAspectRatio_ = 1.0;
    OfxPointD renderScale_ = {1.0, 1.0};
    FieldEnum field_ = eFieldNone;
};

}  // namespace OFX
