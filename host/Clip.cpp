/*
 * Builds clip descriptors and instances on top of a PropertySet and holds the images tests attach.
 * Attaching an image writes its depth, components, premultiplication and pixel aspect into the
 * clip and marks it connected. Disconnecting drops every image and resets those properties to
 * none. A lookup by time falls back to the single image, and the region of definition comes from
 * whichever image the time resolves to.
 */
#include "Clip.h"

#include "PropertyCatalog.h"

namespace vitrel {
namespace host {

Clip::Clip(Effect& owner, const std::string& name) : owner_(owner), name_(name), props_("clip " + name)
{
    PropertyCatalog::clipDescriptor(props_, name);
}

// An instance copies the descriptor's name and properties, then adds the instance properties on
// top.
Clip::Clip(Effect& owner, const Clip& descriptor) : owner_(owner), name_(descriptor.name_), props_(descriptor.props_)
{
    PropertyCatalog::clipInstance(props_);
}

void Clip::adoptFormat(const Image& image)
{
    props_.setInt(kOfxImageClipPropConnected, 0, 1);
    props_.setString(kOfxImageClipPropUnmappedPixelDepth, 0, image.pixelDepth());
    props_.setString(kOfxImageClipPropUnmappedComponents, 0, image.components());
    props_.setString(kOfxImageEffectPropPixelDepth, 0, image.pixelDepth());
    props_.setString(kOfxImageEffectPropComponents, 0, image.components());
    props_.setString(kOfxImageEffectPropPreMultiplication, 0, image.preMultiplication);
    props_.setDouble(kOfxImagePropPixelAspectRatio, 0, image.pixelAspectRatio);
}

void Clip::setImage(std::shared_ptr<Image> image)
{
    // The image is dereferenced, so it must not be null; the most recently attached image's format
    // wins.
    adoptFormat(*image);
    image_ = std::move(image);
}

void Clip::setImageAtTime(double time, std::shared_ptr<Image> image)
{
    adoptFormat(*image);
    imagesByTime_[time] = std::move(image);
}

void Clip::disconnect()
{
    image_.reset();
    imagesByTime_.clear();
    props_.setInt(kOfxImageClipPropConnected, 0, 0);
    props_.setString(kOfxImageEffectPropPixelDepth, 0, kOfxBitDepthNone);
    props_.setString(kOfxImageEffectPropComponents, 0, kOfxImageComponentNone);
    props_.setString(kOfxImageClipPropUnmappedPixelDepth, 0, kOfxBitDepthNone);
    props_.setString(kOfxImageClipPropUnmappedComponents, 0, kOfxImageComponentNone);
}

std::shared_ptr<Image> Clip::imageAt(double time) const
{
    auto it = imagesByTime_.find(time);
    // Times must match exactly as doubles. Any other time gets image_, which may be null.
    return it != imagesByTime_.end() ? it->second : image_;
}

OfxRectD Clip::regionOfDefinition(double time) const
{
    const std::shared_ptr<Image> image = imageAt(time);
    if (!image) {
        return OfxRectD{0.0, 0.0, 0.0, 0.0};
    }
    const OfxRectI& rod = image->regionOfDefinition;
    const double par = image->pixelAspectRatio;
    // Only x is scaled by the pixel aspect: x 0..1920 with an aspect of 2 becomes 0..3840, while y
    // is unchanged.
    return OfxRectD{rod.x1 * par, static_cast<double>(rod.y1), rod.x2 * par, static_cast<double>(rod.y2)};
}

}  // namespace host
}  // namespace vitrel
