#pragma once

// A clip descriptor or instance. Instances carry their connection state and
// the images a test attaches to them (one for every time, or one per time).

#include <map>
#include <memory>
#include <string>

#include "HandleTag.h"
#include "Image.h"
#include "PropertySet.h"
#include "ofx/api/ofx_image_effect.h"

namespace vitrel {
namespace host {

class Effect;

class Clip : public HandleTag<0x434c4950u> {
public:
    Clip(Effect& owner, const std::string& name);
    // An instance made from a described clip.
    Clip(Effect& owner, const Clip& descriptor);

    const std::string& name() const { return name_; }
    Effect& owner() { return owner_; }
    PropertySet& props() { return props_; }
    const PropertySet& props() const { return props_; }
    bool isOptional() const { return props_.getInt(kOfxImageClipPropOptional) != 0; }

    // Attaching an image connects the clip; its depth and components become the clip's.
    void setImage(std::shared_ptr<Image> image);
    void setImageAtTime(double time, std::shared_ptr<Image> image);
    void disconnect();
    bool connected() const { return props_.getInt(kOfxImageClipPropConnected) != 0; }
    std::shared_ptr<Image> imageAt(double time) const;
    // Canonical region of definition (full-resolution pixels, pixel aspect applied).
    OfxRectD regionOfDefinition(double time) const;

    OfxImageClipHandle handle() { return reinterpret_cast<OfxImageClipHandle>(this); }
    static Clip* fromHandle(OfxImageClipHandle handle) { return HandleTag::fromHandle<Clip>(handle); }

private:
    void adoptFormat(const Image& image);

    Effect& owner_;
    std::string name_;
    PropertySet props_;
    std::shared_ptr<Image> image_;
    std::map<double, std::shared_ptr<Image>> imagesByTime_;
};

}  // namespace host
}  // namespace vitrel
