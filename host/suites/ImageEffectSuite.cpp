// The image effect suite: effect, clip and image access, and image memory.

#include <memory>

#include "ImageMemory.h"
#include "host/LiveHandles.h"
#include "SuiteSupport.h"
#include "host/ActionContext.h"
#include "host/Clip.h"
#include "host/EffectInstance.h"
#include "host/Host.h"
#include "host/ImageHandle.h"
#include "host/Suites.h"
#include "ofx/api/ofx_image_effect.h"

namespace vitrel {
namespace host {
namespace suites {

namespace {

// A function-local static, so the set exists on first use whatever the order of static
// initialisation. It holds every block from imageMemoryAlloc that has not yet been freed, and it
// is shared by all hosts in the process.
LiveHandles<ImageMemory>& imageMemories()
{
    static LiveHandles<ImageMemory> live;
    return live;
}

// An invalid effect handle is rejected before the out-pointer is checked, so a bad handle together
// with a null result answers kOfxStatErrBadHandle.
OfxStatus getPropertySet(OfxImageEffectHandle handle, OfxPropertySetHandle* props)
{
    return guarded("getPropertySet", [&]() {
        Effect* effect = Effect::fromHandle(handle);
        if (effect == nullptr) return fault("getPropertySet", kOfxStatErrBadHandle, "not an image effect");
        if (props == nullptr) return fault("getPropertySet", kOfxStatErrValue, "no place for the result");
        *props = effect->props().handle();
        return kOfxStatOK;
    });
}

OfxStatus getParamSet(OfxImageEffectHandle handle, OfxParamSetHandle* paramSet)
{
    return guarded("getParamSet", [&]() {
        Effect* effect = Effect::fromHandle(handle);
        if (effect == nullptr) return fault("getParamSet", kOfxStatErrBadHandle, "not an image effect");
        if (paramSet == nullptr) return fault("getParamSet", kOfxStatErrValue, "no place for the result");
        *paramSet = effect->params().handle();
        return kOfxStatOK;
    });
}

// Checks run in a fixed order: effect handle, descriptor kind, name, configured refusal, then
// duplicate. The props out-pointer is optional; when it is null the clip is still defined.
OfxStatus clipDefine(OfxImageEffectHandle handle, const char* name, OfxPropertySetHandle* props)
{
    return guarded("clipDefine", [&]() {
        Effect* effect = Effect::fromHandle(handle);
        if (effect == nullptr) return fault("clipDefine", kOfxStatErrBadHandle, "not an image effect");
        if (effect->kind() != Effect::Kind::ContextDescriptor) {
            return fault("clipDefine", kOfxStatErrBadHandle, "clips are defined only in DescribeInContext");
        }
        if (name == nullptr || *name == '\0') return fault("clipDefine", kOfxStatErrValue, "clip without a name");
        const HostConfig& config = effect->host().config();
        // The configured refusal is checked before the duplicate test. A name listed in
        // refuseClipDefine therefore answers kOfxStatFailed every time and never reaches addClip.
        if (config.refuseClipDefine.count(name) != 0) {
            return refuse("clipDefine", kOfxStatFailed, "refused clip " + nameText(name));
        }
        if (effect->clip(name) != nullptr) {
            return fault("clipDefine", kOfxStatErrExists, "clip " + nameText(name) + " defined twice");
        }
        Clip& clip = effect->addClip(std::make_unique<Clip>(*effect, name));
        // Each new clip's property set hides the names in config.unknownProperties.
        clip.props().hideNames(config.unknownProperties);
        if (props != nullptr) {
            *props = clip.props().handle();
        }
        return kOfxStatOK;
    });
}

// The injected failure is checked before the lookup, so a name listed in failClipGetHandle fails
// even when that clip exists. A name that is simply absent answers kOfxStatErrUnknown.
OfxStatus clipGetHandle(OfxImageEffectHandle handle, const char* name, OfxImageClipHandle* clipHandle,
                        OfxPropertySetHandle* props)
{
    return guarded("clipGetHandle", [&]() {
        Effect* effect = Effect::fromHandle(handle);
        if (effect == nullptr) return fault("clipGetHandle", kOfxStatErrBadHandle, "not an image effect");
        if (!effect->isInstance()) {
            return fault("clipGetHandle", kOfxStatErrBadHandle, "clip handles exist only on instances");
        }
        if (name == nullptr || clipHandle == nullptr) {
            return fault("clipGetHandle", kOfxStatErrValue, "null name or result");
        }
        if (effect->host().config().failClipGetHandle.count(name) != 0) {
            return refuse("clipGetHandle", kOfxStatFailed, "injected failure for clip " + nameText(name));
        }
        Clip* clip = effect->clip(name);
        if (clip == nullptr) return refuse("clipGetHandle", kOfxStatErrUnknown, "no clip " + nameText(name));
        *clipHandle = clip->handle();
        if (props != nullptr) {
            *props = clip->props().handle();
        }
        return kOfxStatOK;
    });
}

OfxStatus clipGetPropertySet(OfxImageClipHandle handle, OfxPropertySetHandle* props)
{
    return guarded("clipGetPropertySet", [&]() {
        Clip* clip = Clip::fromHandle(handle);
        if (clip == nullptr) return fault("clipGetPropertySet", kOfxStatErrBadHandle, "not a clip");
        if (props == nullptr) return fault("clipGetPropertySet", kOfxStatErrValue, "no place for the result");
        *props = clip->props().handle();
        return kOfxStatOK;
    });
}

// Three things must hold: the clip belongs to an instance, the result pointer is non-null, and an
// action is running.
OfxStatus clipGetImage(OfxImageClipHandle handle, OfxTime time, const OfxRectD* /*region*/,
                       OfxPropertySetHandle* imageHandle)
{
    return guarded("clipGetImage", [&]() {
        Clip* clip = Clip::fromHandle(handle);
        EffectInstance* instance = clip ? clip->owner().asInstance() : nullptr;
        if (instance == nullptr) return fault("clipGetImage", kOfxStatErrBadHandle, "not a clip instance");
        if (imageHandle == nullptr) return fault("clipGetImage", kOfxStatErrValue, "no place for the result");
        if (ActionContext::current() == nullptr) {
            return fault("clipGetImage", kOfxStatFailed, "images are fetched only inside an action");
        }
        // The region only limits what the plug-in needs; the host hands out the whole image.
        ImageHandle* image = instance->acquireImage(*clip, time);
        // The result is set to nullptr before refusing, so a caller that ignores the status never
        // sees a stale handle.
        if (image == nullptr) {
            *imageHandle = nullptr;
            return refuse("clipGetImage", kOfxStatFailed,
                          "no image on clip " + clip->name() + " at time " + std::to_string(time));
        }
        *imageHandle = image->handle();
        return kOfxStatOK;
    });
}

// The instance is found through the current action, not through the image handle. A release made
// outside an action, or by an instance that did not acquire the image, therefore answers
// kOfxStatErrBadHandle.
OfxStatus clipReleaseImage(OfxPropertySetHandle imageHandle)
{
    return guarded("clipReleaseImage", [&]() {
        // The handle is only compared, never read, so a double release is answered safely.
        const ActionContext* context = ActionContext::current();
        Effect* effect = context ? context->effect : nullptr;
        EffectInstance* instance = effect ? effect->asInstance() : nullptr;
        // The image handle is the property set handle handed out by clipGetImage, so it is cast
        // back to PropertySet* for the comparison.
        if (instance == nullptr || !instance->releaseImage(reinterpret_cast<PropertySet*>(imageHandle))) {
            return fault("clipReleaseImage", kOfxStatErrBadHandle,
                         "not a live image of this instance (released twice?)");
        }
        return kOfxStatOK;
    });
}

OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle handle, OfxTime time, OfxRectD* bounds)
{
    return guarded("clipGetRegionOfDefinition", [&]() {
        Clip* clip = Clip::fromHandle(handle);
        // Descriptor clips have no region of definition; only clips owned by an instance are
        // answered.
        if (clip == nullptr || clip->owner().asInstance() == nullptr) {
            return fault("clipGetRegionOfDefinition", kOfxStatErrBadHandle, "not a clip instance");
        }
        if (bounds == nullptr) return fault("clipGetRegionOfDefinition", kOfxStatErrValue, "no place for the result");
        *bounds = clip->regionOfDefinition(time);
        return kOfxStatOK;
    });
}

// Returns 1 while the instance's atomic abortRequested flag is set, and 0 otherwise. A handle that
// is not an instance is reported and gets 0.
int abortRender(OfxImageEffectHandle handle)
{
    Effect* effect = Effect::fromHandle(handle);
    if (EffectInstance* instance = effect ? effect->asInstance() : nullptr) {
        return instance->abortRequested.load() ? 1 : 0;
    }
    // Answers with an int, not a status, so it has no guarded() around it.
    try {
        fault("abort", kOfxStatErrBadHandle, "not an effect instance");
    } catch (...) {
        // Out of memory for the message: the answer stays "do not abort".
    }
    return 0;
}

OfxStatus imageMemoryAlloc(OfxImageEffectHandle handle, size_t bytes, OfxImageMemoryHandle* memory)
{
    return guarded("imageMemoryAlloc", [&]() {
        // A null handle is allowed, giving memory not tied to an effect; a non-null handle must be
        // an effect.
        if (handle != nullptr && Effect::fromHandle(handle) == nullptr) {
            return fault("imageMemoryAlloc", kOfxStatErrBadHandle, "not an image effect");
        }
        if (memory == nullptr) return fault("imageMemoryAlloc", kOfxStatErrValue, "no place for the result");
        // ImageMemory's constructor throws std::bad_alloc when allocation fails. The block is
        // registered while the unique_ptr still owns it, so if add throws, the block is deleted,
        // not leaked.
        auto block = std::make_unique<ImageMemory>(bytes);
        imageMemories().add(block.get());
        *memory = reinterpret_cast<OfxImageMemoryHandle>(block.release());
        return kOfxStatOK;
    });
}

OfxStatus imageMemoryFree(OfxImageMemoryHandle memory)
{
    return guarded("imageMemoryFree", [&]() {
        // Removal comes before delete. A pointer that was never handed out, or was already freed,
        // is not in the set, so it is answered with an error and never deleted.
        if (!imageMemories().remove(memory)) {
            return fault("imageMemoryFree", kOfxStatErrBadHandle, "not a live image memory block (freed twice?)");
        }
        delete reinterpret_cast<ImageMemory*>(memory);
        return kOfxStatOK;
    });
}

OfxStatus imageMemoryLock(OfxImageMemoryHandle memory, void** pointer)
{
    return guarded("imageMemoryLock", [&]() {
        ImageMemory* block = imageMemories().find(memory);
        if (block == nullptr) return fault("imageMemoryLock", kOfxStatErrBadHandle, "not a live image memory block");
        if (pointer == nullptr) return fault("imageMemoryLock", kOfxStatErrValue, "no place for the result");
        *pointer = block->lock();
        return kOfxStatOK;
    });
}

OfxStatus imageMemoryUnlock(OfxImageMemoryHandle memory)
{
    return guarded("imageMemoryUnlock", [&]() {
        ImageMemory* block = imageMemories().find(memory);
        if (block == nullptr) {
            return fault("imageMemoryUnlock", kOfxStatErrBadHandle, "not a live image memory block");
        }
        // A third unlock after two locks finds the count at zero and answers kOfxStatErrValue.
        if (!block->unlock()) return fault("imageMemoryUnlock", kOfxStatErrValue, "block was not locked");
        return kOfxStatOK;
    });
}

// The entries must follow the member order of OfxImageEffectSuiteV1, because plug-ins call them
// through that struct layout.
const OfxImageEffectSuiteV1 table = {
    getPropertySet,     getParamSet,      clipDefine,       clipGetHandle,
    clipGetPropertySet, clipGetImage,     clipReleaseImage, clipGetRegionOfDefinition,
    abortRender,        imageMemoryAlloc, imageMemoryFree,  imageMemoryLock,
    imageMemoryUnlock,
};

}  // namespace

const OfxImageEffectSuiteV1* imageEffect()
{
    return &table;
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
