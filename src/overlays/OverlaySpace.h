#pragma once

#include "ofx/OfxApi.h"

namespace OFX {

class ImageEffect;

// The image an overlay is drawn over, in canonical coordinates, and the
// viewer's pixel scale. Both only ever take usable values: a size or scale
// that is zero, negative or not finite leaves the last good one in place,
// so positions derived from them stay finite and divisions stay defined.
class OverlaySpace {
public:
    // Refreshes the size from the "Source" clip's region of definition at
    // `time`; a missing or unconnected clip leaves it unchanged.
    void updateImageDimensions(ImageEffect* effect, double time);

    double width() const { return width_; }
    double height() const { return height_; }
    double shorterSide() const;

    // (u * W, v * H).
    OfxPointD normalizedToPixel(double u, double v) const;
    // (x / W, y / H).
    OfxPointD pixelToNormalized(double x, double y) const;

    // The scale to size marks with: `given` where usable, else the last usable one.
    OfxPointD pixelScale(const OfxPointD& given);

private:
    double width_ = 1920.0;
    double height_ = 1080.0;
    OfxPointD pixelScale_ = {1.0, 1.0};
};

// True when both coordinates are finite.
bool isFinitePoint(const OfxPointD& point);

// True when both coordinate differences are at most `tolerance`.
bool isNear(const OfxPointD& a, const OfxPointD& b, double tolerance);

}  // namespace OFX
