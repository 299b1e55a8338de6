/*
 * Builds the property set the plug-in sees for one image by taking the catalog's image properties
 * and copying the image's fields into them. The shared pointer keeps the image alive as long as
 * the handle exists.
 */
#include "ImageHandle.h"

#include "EffectInstance.h"
#include "Host.h"
#include "PropertyCatalog.h"
#include "ofx/api/ofx_image_effect.h"

namespace vitrel {
namespace host {

ImageHandle::ImageHandle(EffectInstance& owner, std::shared_ptr<Image> image, const OfxPointD& renderScale)
    : PropertySet("image"), image_(std::move(image))
{
    PropertyCatalog::image(*this);
    const OfxRectI& b = image_->bounds();
    const OfxRectI& rod = image_->regionOfDefinition;
    setString(kOfxImageEffectPropPixelDepth, 0, image_->pixelDepth());
    setString(kOfxImageEffectPropComponents, 0, image_->components());
    setString(kOfxImageEffectPropPreMultiplication, 0, image_->preMultiplication);
    setDoubles(kOfxImageEffectPropRenderScale, {renderScale.x, renderScale.y});
    setDouble(kOfxImagePropPixelAspectRatio, 0, image_->pixelAspectRatio);
    // When deviceData is set, it replaces data() as the pixel pointer, while the bounds and row
    // bytes still come from the host image.
    setPointer(kOfxImagePropData, 0, image_->deviceData ? image_->deviceData : image_->data());
    setInts(kOfxImagePropBounds, {b.x1, b.y1, b.x2, b.y2});
    setInts(kOfxImagePropRegionOfDefinition, {rod.x1, rod.y1, rod.x2, rod.y2});
    setInt(kOfxImagePropRowBytes, 0, image_->rowBytes());
    setString(kOfxImagePropField, 0, image_->field);
    setString(kOfxImagePropUniqueIdentifier, 0, image_->uniqueIdentifier);
    // Hiding runs after every value is set, so the config's unknown names answer
    // kOfxStatErrUnknown.
    hideNames(owner.host().config().unknownProperties);
}

}  // namespace host
}  // namespace vitrel
