#pragma once

// The property set of an image handed out by clipGetImage. It keeps the
// image alive until the plug-in releases it.

#include <memory>

#include "Image.h"
#include "PropertySet.h"

namespace vitrel {
namespace host {

class EffectInstance;

class ImageHandle : public PropertySet {
public:
    ImageHandle(EffectInstance& owner, std::shared_ptr<Image> image, const OfxPointD& renderScale);

    Image& image() { return *image_; }

private:
    std::shared_ptr<Image> image_;
};

}  // namespace host
}  // namespace vitrel
