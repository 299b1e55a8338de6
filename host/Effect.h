#pragma once

// An image effect as the plug-in sees it through an OfxImageEffectHandle:
// the global descriptor given to Describe, a descriptor per context, or an
// instance. Each has its properties, its parameter set and its clips.

#include <memory>
#include <string>
#include <vector>

#include "Clip.h"
#include "HandleTag.h"
#include "ParamSet.h"
#include "PropertySet.h"
#include "ofx/api/ofx_image_effect.h"

namespace vitrel {
namespace host {

class EffectInstance;
class Host;
class Plugin;

class Effect : public HandleTag<0x45464354u> {
public:
    enum class Kind { Descriptor, ContextDescriptor, Instance };

    Effect(Plugin& plugin, Kind kind, std::string context);
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;
    virtual ~Effect() = default;

    Kind kind() const { return kind_; }
    bool isInstance() const { return kind_ == Kind::Instance; }
    // This effect as an instance, or nullptr for a descriptor.
    EffectInstance* asInstance();
    Plugin& plugin() { return plugin_; }
    Host& host();
    const std::string& context() const { return context_; }

    PropertySet& props() { return props_; }
    const PropertySet& props() const { return props_; }
    ParamSet& params() { return params_; }
    const ParamSet& params() const { return params_; }
    const std::vector<std::unique_ptr<Clip>>& clips() const { return clips_; }
    Clip* clip(const std::string& name) const;
    Param* param(const std::string& name) const { return params_.find(name); }
    Clip& addClip(std::unique_ptr<Clip> clip);

    OfxImageEffectHandle handle() { return reinterpret_cast<OfxImageEffectHandle>(this); }
    static Effect* fromHandle(OfxImageEffectHandle handle) { return HandleTag::fromHandle<Effect>(handle); }
    static Effect* fromHandle(const void* handle) { return HandleTag::fromHandle<Effect>(handle); }

private:
    Plugin& plugin_;
    Kind kind_;
    std::string context_;
    PropertySet props_;
    PropertySet paramSetProps_;
    ParamSet params_;
    std::vector<std::unique_ptr<Clip>> clips_;
};

}  // namespace host
}  // namespace vitrel
