/*
 * Holds the properties, parameter set and owned clips of a descriptor, a context descriptor or an
 * instance. For an instance the parameter set is attached to the effect's own properties. For a
 * descriptor it is attached to a separate parameter-set property set, which the catalog fills.
 */
#include "Effect.h"

#include "EffectInstance.h"
#include "Plugin.h"
#include "PropertyCatalog.h"

namespace vitrel {
namespace host {

Effect::Effect(Plugin& plugin, Kind kind, std::string context)
    : plugin_(plugin), kind_(kind), context_(std::move(context)),
      props_(kind == Kind::Instance ? "effect instance" : "effect descriptor"), paramSetProps_("parameter set"),
      params_(*this, kind == Kind::Instance ? props_ : paramSetProps_)
{
    PropertyCatalog::paramSetDescriptor(paramSetProps_);
}

Host& Effect::host()
{
    return plugin_.host();
}

EffectInstance* Effect::asInstance()
{
    return isInstance() ? static_cast<EffectInstance*>(this) : nullptr;
}

Clip* Effect::clip(const std::string& name) const
{
    // Linear search by name: the first match wins, and the result is nullptr when no clip matches.
    for (const auto& clip : clips_) {
        if (clip->name() == name) {
            return clip.get();
        }
    }
    return nullptr;
}

Clip& Effect::addClip(std::unique_ptr<Clip> clip)
{
    clips_.push_back(std::move(clip));
    return *clips_.back();
}

}  // namespace host
}  // namespace vitrel
