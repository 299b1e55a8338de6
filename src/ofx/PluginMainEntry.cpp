// The main entry of every plug-in: turns the host's actions into calls on
// the plug-in's factory and effect instances, and every failure into a
// status.

#include <cstring>

#include "ofx/ActionStatus.h"
#include "ofx/Exceptions.h"
#include "ofx/PluginFactory.h"
#include "ofx/Suites.h"

namespace OFX {
namespace Private {
namespace {

OfxImageEffectHandle effectHandle(const void* handle)
{
    return static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
}

ImageEffect& instanceOf(const void* handle)
{
    ImageEffect* effect = retrieveImageEffect(effectHandle(handle));
    if (!effect) throw Exception::Suite(kOfxStatErrBadHandle, "no effect instance behind this handle");
    return *effect;
}

OfxPointD readScale(const PropertySet& args)
{
    return {args.getDoubleOr(kOfxImageEffectPropRenderScale, 1.0, 0),
            args.getDoubleOr(kOfxImageEffectPropRenderScale, 1.0, 1)};
}

OfxRectI readWindow(const PropertySet& args)
{
    return {args.getInt(kOfxImageEffectPropRenderWindow, 0), args.getInt(kOfxImageEffectPropRenderWindow, 1),
            args.getInt(kOfxImageEffectPropRenderWindow, 2), args.getInt(kOfxImageEffectPropRenderWindow, 3)};
}

// The frame both render and is-identity are asked about.
template <class Arguments>
void readFrame(const PropertySet& in, Arguments& a)
{
    a.time = in.getDouble(kOfxPropTime);
    a.renderScale = readScale(in);
    a.renderWindow = readWindow(in);
    a.fieldToRender = fieldFromString(in.getStringOr(kOfxImageEffectPropFieldToRender, kOfxImageFieldNone));
}

RenderArguments renderArguments(const PropertySet& in)
{
    RenderArguments a;
    readFrame(in, a);
    a.sequentialRenderStatus = in.getIntOr(kOfxImageEffectPropSequentialRenderStatus, 0) != 0;
    a.interactiveRenderStatus = in.getIntOr(kOfxImageEffectPropInteractiveRenderStatus, 0) != 0;
    a.renderQualityDraft = in.getIntOr(kOfxImageEffectPropRenderQualityDraft, 0) != 0;
    a.isEnabledOpenGLRender = in.getIntOr(kOfxImageEffectPropOpenGLEnabled, 0) != 0;
    a.isEnabledCudaRender = in.getIntOr(kOfxImageEffectPropCudaEnabled, 0) != 0;
    a.isEnabledOpenCLRender = in.getIntOr(kOfxImageEffectPropOpenCLEnabled, 0) != 0;
    a.isEnabledMetalRender = in.getIntOr(kOfxImageEffectPropMetalEnabled, 0) != 0;
    a.pCudaStream = in.getPointerOr(kOfxImageEffectPropCudaStream, nullptr);
    a.pOpenCLCmdQ = in.getPointerOr(kOfxImageEffectPropOpenCLCommandQueue, nullptr);
    a.pMetalCmdQ = in.getPointerOr(kOfxImageEffectPropMetalCommandQueue, nullptr);
    return a;
}

OfxStatus describeInContext(const void* handle, const PropertySet& in, PluginFactory& factory)
{
    const ContextEnum context = contextFromString(in.getString(kOfxImageEffectPropContext));
    if (context == eContextNone) return kOfxStatErrMissingHostFeature;
    ImageEffectDescriptor desc(effectHandle(handle));
    factory.describeInContext(desc, context);
    return kOfxStatOK;
}

OfxStatus createInstance(const void* handle, PluginFactory& factory)
{
    const PropertySet props(effectPropertySet(effectHandle(handle)));
    const ContextEnum context = contextFromString(props.getStringOr(kOfxImageEffectPropContext, ""));
    ImageEffect* effect = factory.createInstance(effectHandle(handle), context);
    return effect ? kOfxStatOK : kOfxStatFailed;
}

OfxStatus isIdentity(const void* handle, const PropertySet& in, const PropertySet& out)
{
    ImageEffect& effect = instanceOf(handle);
    IsIdentityArguments args;
    readFrame(in, args);
    Clip* clip = nullptr;
    double time = args.time;
    if (!effect.isIdentity(args, clip, time) || !clip) return kOfxStatReplyDefault;
    out.setString(kOfxPropName, clip->getName());
    out.setDouble(kOfxPropTime, time);
    return kOfxStatOK;
}

OfxStatus instanceChanged(const void* handle, const PropertySet& in)
{
    ImageEffect& effect = instanceOf(handle);
    if (in.getString(kOfxPropType) != kOfxTypeParameter) return kOfxStatReplyDefault;
    InstanceChangedArgs args;
    args.reason = changeReasonFromString(in.getStringOr(kOfxPropChangeReason, kOfxChangeUserEdited));
    args.time = in.getDoubleOr(kOfxPropTime, 0.0);
    args.renderScale = readScale(in);
    effect.changedParam(args, in.getString(kOfxPropName));
    return kOfxStatOK;
}

OfxStatus dispatch(const char* action, const void* handle, const PropertySet& in, const PropertySet& out,
                   PluginFactory& factory)
{
    if (std::strcmp(action, kOfxActionLoad) == 0) {
        loadHost();
        try {
            factory.load();
        } catch (...) {
            unloadHost();
            throw;
        }
        return kOfxStatOK;
    }
    if (std::strcmp(action, kOfxActionUnload) == 0) {
        // The suites stay usable during the factory's unload.
        struct Release {
            ~Release() { unloadHost(); }
        } release;
        factory.unload();
        return kOfxStatOK;
    }
    if (std::strcmp(action, kOfxActionDescribe) == 0) {
        ImageEffectDescriptor desc(effectHandle(handle));
        factory.describe(desc);
        return kOfxStatOK;
    }
    if (std::strcmp(action, kOfxImageEffectActionDescribeInContext) == 0) return describeInContext(handle, in, factory);
    if (std::strcmp(action, kOfxActionCreateInstance) == 0) return createInstance(handle, factory);
    if (std::strcmp(action, kOfxActionDestroyInstance) == 0) {
        delete &instanceOf(handle);
        return kOfxStatOK;
    }
    if (std::strcmp(action, kOfxImageEffectActionRender) == 0) {
        instanceOf(handle).render(renderArguments(in));
        return kOfxStatOK;
    }
    if (std::strcmp(action, kOfxImageEffectActionIsIdentity) == 0) return isIdentity(handle, in, out);
    if (std::strcmp(action, kOfxActionInstanceChanged) == 0) return instanceChanged(handle, in);
    return kOfxStatReplyDefault;
}

}  // namespace

OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs,
                    PluginFactory* factory)
{
    if (!action) return kOfxStatErrBadHandle;
    if (!factory) return kOfxStatErrFatal;
    try {
        return dispatch(action, handle, PropertySet(inArgs), PropertySet(outArgs), *factory);
    } catch (...) {
        return statusOfCurrentException(action);
    }
}

}  // namespace Private
}  // namespace OFX
