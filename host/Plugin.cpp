/*
 * Drives one plug-in through its lifecycle, sending every main-entry action through
 * Host::callAction. loadAndDescribe must run first: it sends Load, Describe twice and then
 * DescribeInContext for each context both sides support, filling descriptor_, contextDescriptors_
 * and contextStatus_. Instances can only be created for a context whose description succeeded; the
 * plug-in owns them until they are destroyed. The destructor tears everything down in reverse:
 * remaining instances, then Unload if Load had succeeded. The overlay interact is described
 * lazily, once, on the first overlayEntry call.
 */
#include "Plugin.h"

#include <algorithm>
#include <set>

#include "EffectInstance.h"
#include "Host.h"
#include "HostError.h"
#include "PluginBinary.h"
#include "PropertyCatalog.h"
#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace host {

// Only references are kept, so the host, binary and OfxPlugin must outlive this object.
Plugin::Plugin(Host& host, PluginBinary& binary, OfxPlugin& plugin) : host_(host), binary_(binary), plugin_(plugin) {}

Plugin::~Plugin()
{
    // destroyInstance erases what it destroys, so this loop ends; instances go newest first.
    while (!instances_.empty()) {
        destroyInstance(*instances_.back());
    }
    // A plug-in whose Load failed is never sent Unload.
    if (loaded_) {
        callMain(kOfxActionUnload, nullptr, nullptr, nullptr, nullptr, identifier());
    }
}

OfxStatus Plugin::callMain(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                           OfxPropertySetHandle outArgs, Effect* effect, const std::string& target)
{
    return host_.callAction(plugin_.mainEntry, action, handle, inArgs, outArgs, effect, target);
}

OfxStatus Plugin::describe()
{
    // Describe always targets the global descriptor handle.
    return callMain(kOfxActionDescribe, descriptor_->handle(), nullptr, nullptr, descriptor_.get(), identifier());
}

void Plugin::loadAndDescribe()
{
    const OfxStatus load = callMain(kOfxActionLoad, nullptr, nullptr, nullptr, nullptr, identifier());
    if (!succeeded(load)) {
        throw ActionError(kOfxActionLoad, load, identifier() + " refused to load (" + statusName(load) + ")");
    }
    // This is set only after Load is accepted; a refusal throws before this point, so the
    // destructor skips Unload.
    loaded_ = true;

    descriptor_ = std::make_unique<Effect>(*this, Effect::Kind::Descriptor, std::string());
    PropertyCatalog::effectDescriptor(descriptor_->props(), binary_.bundlePath());
    descriptor_->props().hideNames(host_.config().unknownProperties);
    for (int pass = 0; pass < 2; ++pass) {
        const OfxStatus status = describe();
        // Unlike Load, Describe is held to exactly kOfxStatOK; any other reply aborts loading.
        if (status != kOfxStatOK) {
            throw ActionError(kOfxActionDescribe, status,
                              identifier() + " failed to describe itself (" + statusName(status) + ")");
        }
    }
    checkDescription();

    const std::vector<std::string>& hostContexts = host_.config().contexts;
    for (const std::string& context : descriptor_->props().getStrings(kOfxImageEffectPropSupportedContexts)) {
        // Contexts the host configuration does not list are skipped, and so are repeated entries,
        // which contextStatus_ already records, so each context is asked about at most once.
        if (std::find(hostContexts.begin(), hostContexts.end(), context) == hostContexts.end() ||
            contextStatus_.count(context) != 0) {
            continue;
        }
        // A context descriptor starts from what Describe set.
        auto contextDescriptor = std::make_unique<Effect>(*this, Effect::Kind::ContextDescriptor, context);
        contextDescriptor->props() = descriptor_->props();
        PropertySet inArgs("describe-in-context arguments");
        inArgs.addString(kOfxImageEffectPropContext, 1, {context});
        const OfxStatus status = callMain(kOfxImageEffectActionDescribeInContext, contextDescriptor->handle(),
                                          inArgs.handle(), nullptr, contextDescriptor.get(), identifier());
        // The status is recorded even for failures, so describeInContextStatus reports every
        // context that was asked about.
        contextStatus_[context] = status;
        if (status == kOfxStatOK) {
            contextDescriptors_.push_back(std::move(contextDescriptor));
        } else if (status != kOfxStatErrMissingHostFeature) {
            throw ActionError(kOfxImageEffectActionDescribeInContext, status,
                              identifier() + " failed to describe context " + context + " (" + statusName(status) +
                                  ")");
        }
    }
}

// Problems are recorded as violations and do not throw. The check covers two lists: each must be
// non-empty and free of repeats.
void Plugin::checkDescription()
{
    // Lists that repeat an entry were most likely appended to on the second Describe.
    const PropertySet& props = descriptor_->props();
    for (const char* name : {kOfxImageEffectPropSupportedContexts, kOfxImageEffectPropSupportedPixelDepths}) {
        const std::vector<std::string> values = props.getStrings(name);
        const std::set<std::string> unique(values.begin(), values.end());
        if (unique.size() != values.size()) {
            host_.recordViolation(identifier() + ": " + name + " lists an entry twice");
        }
        if (values.empty()) {
            host_.recordViolation(identifier() + ": Describe did not set " + name);
        }
    }
}

// The check runs again, so entries duplicated by this extra Describe are reported.
OfxStatus Plugin::describeAgain()
{
    const OfxStatus status = describe();
    checkDescription();
    return status;
}

std::vector<std::string> Plugin::contexts() const
{
    std::vector<std::string> names;
    for (const auto& descriptor : contextDescriptors_) {
        names.push_back(descriptor->context());
    }
    return names;
}

Effect* Plugin::contextDescriptor(const std::string& context) const
{
    for (const auto& descriptor : contextDescriptors_) {
        if (descriptor->context() == context) {
            return descriptor.get();
        }
    }
    return nullptr;
}

EffectInstance& Plugin::createInstance(const std::string& context)
{
    // Only contexts whose DescribeInContext returned OK have a descriptor.
    Effect* descriptor = contextDescriptor(context);
    if (descriptor == nullptr) {
        throw HostError(identifier() + " was not described in context " + context);
    }
    // The instance is owned by the list before CreateInstance runs, and it is popped again if the
    // plug-in refuses.
    instances_.push_back(std::make_unique<EffectInstance>(*this, *descriptor));
    EffectInstance& instance = *instances_.back();
    const OfxStatus status = instance.create();
    // A reply-default answer is recorded as a violation whatever the success check below decides.
    if (status == kOfxStatReplyDefault) {
        host_.recordViolation(
            identifier() +
            ": CreateInstance answered kOfxStatReplyDefault; some hosts then never destroy the instance");
    }
    if (!succeeded(status)) {
        instances_.pop_back();
        throw ActionError(kOfxActionCreateInstance, status,
                          identifier() + " failed to create an instance (" + statusName(status) + ")");
    }
    return instance;
}

// An instance this plug-in does not own is ignored. destroy() runs before erase, so the object is
// still alive while it is being destroyed.
void Plugin::destroyInstance(EffectInstance& instance)
{
    for (auto it = instances_.begin(); it != instances_.end(); ++it) {
        if (it->get() == &instance) {
            instance.destroy();
            instances_.erase(it);
            return;
        }
    }
}

OfxPluginEntryPoint* Plugin::overlayEntry(bool* drawSuite)
{
    // The choice is made once; later calls return the cached entry, including a nullptr left by a
    // failed description.
    if (!overlayDescribed_) {
        overlayDescribed_ = true;
        const PropertySet& props = descriptor_->props();
        auto* v2 =
            props.has(kOfxImageEffectPluginPropOverlayInteractV2)
                ? reinterpret_cast<OfxPluginEntryPoint*>(props.getPointer(kOfxImageEffectPluginPropOverlayInteractV2))
                : nullptr;
        auto* v1 = reinterpret_cast<OfxPluginEntryPoint*>(props.getPointer(kOfxImageEffectPluginPropOverlayInteractV1));
        const bool hostDraws = host_.config().offers(OptionalSuite::Draw);
        // Version 2 is used only when the host offers the Draw Suite and the plug-in set the V2
        // pointer; otherwise version 1 is used.
        overlayUsesDrawSuite_ = hostDraws && v2 != nullptr;
        OfxPluginEntryPoint* entry = overlayUsesDrawSuite_ ? v2 : v1;
        // Nothing is described when the host configuration disables overlays.
        if (entry != nullptr && host_.config().supportsOverlays) {
            overlayDescriptor_ = std::make_unique<Interact>();
            overlayDescriptor_->props().hideNames(host_.config().unknownProperties);
            const OfxStatus status = host_.callAction(entry, kOfxActionDescribe, overlayDescriptor_->handle(), nullptr,
                                                      nullptr, nullptr, "interact");
            // A failed interact description makes the host ignore the overlay.
            if (succeeded(status)) {
                overlayEntry_ = entry;
            }
        }
    }
    // drawSuite reports which version was chosen, even when no overlay entry resulted.
    if (drawSuite != nullptr) {
        *drawSuite = overlayUsesDrawSuite_;
    }
    return overlayEntry_;
}

}  // namespace host
}  // namespace vitrel
