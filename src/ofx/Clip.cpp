/*
 * Wraps a host clip handle and its property set. Clip properties are read with a fallback for when
 * the host leaves them out. The region of definition and images come from the image-effect suite,
 * and a failing suite call throws Exception::Suite naming the clip. The one exception is
 * clipGetImage, where a plain failure gives null instead.
 */
#include "ofx/Clip.h"

#include "ofx/Exceptions.h"
#include "ofx/Suites.h"

namespace OFX {

Clip::Clip(const std::string& name, OfxImageClipHandle handle, OfxPropertySetHandle props)
    : name_(name), handle_(handle), props_(props)
{}

bool Clip::isConnected() const
{
    // An absent connected property reads as 0, so the clip counts as disconnected.
    return props_.getIntOr(kOfxImageClipPropConnected, 0) != 0;
}

BitDepthEnum Clip::getPixelDepth() const
{
    // An absent depth falls back to kOfxBitDepthNone before it is mapped to the enum.
    return bitDepthFromString(props_.getStringOr(kOfxImageEffectPropPixelDepth, kOfxBitDepthNone));
}

PixelComponentEnum Clip::getPixelComponents() const
{
    return pixelComponentFromString(props_.getStringOr(kOfxImageEffectPropComponents, kOfxImageComponentNone));
}

double Clip::getPixelAspectRatio() const
{
    return props_.getDoubleOr(kOfxImagePropPixelAspectRatio, 1.0);
}

OfxRectD Clip::getRegionOfDefinition(double time) const
{
    OfxRectD rod = {0.0, 0.0, 0.0, 0.0};
    // Any status other than OK throws, so the zeroed rod is never returned as a real region.
    const OfxStatus status = Private::imageEffectSuite().clipGetRegionOfDefinition(handle_, time, &rod);
    if (status != kOfxStatOK) {
        throw Exception::Suite(status, "clipGetRegionOfDefinition failed for clip '" + name_ + "'");
    }
    return rod;
}

Image* Clip::fetchImage(double time) const
{
    return fetchImage(time, nullptr);
}

Image* Clip::fetchImage(double time, const OfxRectD& region) const
{
    return fetchImage(time, &region);
}

Image* Clip::fetchImage(double time, const OfxRectD* region) const
{
    // A null region asks the host for the whole image; the two public overloads both route here.
    OfxPropertySetHandle image = nullptr;
    const OfxStatus status = Private::imageEffectSuite().clipGetImage(handle_, time, region, &image);
    // A plain kOfxStatFailed, or OK with no handle, returns null instead of throwing, so every
    // caller must check for null.
    if (status == kOfxStatFailed) return nullptr;
    if (status != kOfxStatOK) throw Exception::Suite(status, "clipGetImage failed for clip '" + name_ + "'");
    if (!image) return nullptr;
    // The Image is allocated here and handed to the caller.
    return new Image(image);
}

}  // namespace OFX
