/*
 * Tracks the image size and pixel scale one overlay works with, and converts between uv and
 * canonical coordinates by scaling with width and height. The size stays 1920 by 1080 until a
 * usable region of definition is read. Also holds the point tests the overlays apply to pen
 * positions.
 */
#include "overlays/OverlaySpace.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "ofx/ImageEffect.h"

namespace OFX {
namespace {

bool usable(double extent)
{
    return std::isfinite(extent) && extent > 0.0;
}

}  // namespace

void OverlaySpace::updateImageDimensions(ImageEffect* effect, double time)
{
    if (!effect) return;
    OfxRectD rod;
    try {
        Clip* source = effect->fetchClip("Source");
        if (!source || !source->isConnected()) return;
        rod = source->getRegionOfDefinition(time);
    } catch (const std::exception&) {
        return;
    }
    // An empty or broken region (a time outside the clip, a host fault)
    // says nothing about the image: keep the size last seen.
    if (usable(rod.x2 - rod.x1)) width_ = rod.x2 - rod.x1;
    if (usable(rod.y2 - rod.y1)) height_ = rod.y2 - rod.y1;
}

double OverlaySpace::shorterSide() const
{
    return std::min(width_, height_);
}

OfxPointD OverlaySpace::normalizedToPixel(double u, double v) const
{
    return {u * width_, v * height_};
}

OfxPointD OverlaySpace::pixelToNormalized(double x, double y) const
{
    return {x / width_, y / height_};
}

OfxPointD OverlaySpace::pixelScale(const OfxPointD& given)
{
    if (usable(given.x)) pixelScale_.x = given.x;
    if (usable(given.y)) pixelScale_.y = given.y;
    return pixelScale_;
}

bool isFinitePoint(const OfxPointD& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

bool isNear(const OfxPointD& a, const OfxPointD& b, double tolerance)
{
    // A square test, not a circle: with tolerance 15, (100, 100) is near (110, 114) but not near
    // (100, 116).
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

}  // namespace OFX
