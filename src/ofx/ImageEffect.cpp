/*
 * Implements the effect instance. The constructor stores this object's address in the host's
 * instance-data property so that Private::retrieveImageEffect can map a handle back to it, and the
 * destructor clears it again. Clips and parameters are fetched from the host on first request,
 * cached by name in owned maps and returned as raw pointers that live as long as the effect. Edit
 * blocks and abort checks call the host suites directly, and messages are forwarded to the Message
 * helpers.
 */
#include "ofx/ImageEffect.h"

#include "ofx/Exceptions.h"
#include "ofx/Suites.h"

namespace OFX {

// Members initialise in declaration order (handle_, props_, paramSet_, context_), so props_ is
// ready when context_ reads the context property from it.
ImageEffect::ImageEffect(OfxImageEffectHandle handle)
    : handle_(handle), props_(Private::effectPropertySet(handle)), paramSet_(Private::effectParamSet(handle)),
      context_(contextFromString(props_.getStringOr(kOfxImageEffectPropContext, "")))
{
    // This pointer is what lets retrieveImageEffect find the instance; it is set last, after every
    // member is built.
    props_.setPointer(kOfxPropInstanceData, this);
}

ImageEffect::~ImageEffect()
{
    // Clearing the pointer means retrieveImageEffect yields nullptr rather than a dangling object
    // once this instance is gone.
    props_.trySetPointer(kOfxPropInstanceData, nullptr);
}

bool ImageEffect::isIdentity(const IsIdentityArguments&, Clip*&, double&)
{
    return false;
}

void ImageEffect::changedParam(const InstanceChangedArgs&, const std::string&) {}

Clip* ImageEffect::fetchClip(const std::string& name)
{
    // A repeated fetch of the same name returns the cached Clip, so the host is asked once per
    // name and the pointers stay stable.
    auto existing = clips_.find(name);
    if (existing != clips_.end()) return existing->second.get();
    OfxImageClipHandle clip = nullptr;
    OfxPropertySetHandle props = nullptr;
    const OfxStatus status = Private::imageEffectSuite().clipGetHandle(handle_, name.c_str(), &clip, &props);
    // A null clip handle is treated as a failure even when the status is OK; the thrown status
    // comes from Private::failureStatus.
    if (status != kOfxStatOK || !clip) {
        throw Exception::Suite(Private::failureStatus(status),
                               "clip '" + name + "' not found (status " + std::to_string(status) + ")");
    }
    // The host may leave the property set out of clipGetHandle's reply; it is then fetched with a
    // separate call.
    if (!props) {
        const OfxStatus propStatus = Private::imageEffectSuite().clipGetPropertySet(clip, &props);
        if (propStatus != kOfxStatOK)
            throw Exception::Suite(propStatus, "clipGetPropertySet failed for '" + name + "'");
    }
    auto result = std::make_unique<Clip>(name, clip, props);
    Clip* raw = result.get();
    // Ownership moves into clips_, and the returned raw pointer stays valid while this effect
    // lives.
    clips_[name] = std::move(result);
    return raw;
}

template <class ParamClass>
ParamClass* ImageEffect::fetchParam(const std::string& name, ParamTypeEnum type)
{
    auto existing = params_.find(name);
    if (existing != params_.end()) {
        // A cached parameter requested as a different type throws kOfxStatErrValue instead of
        // being cast to the wrong class.
        if (existing->second->getType() != type) {
            throw Exception::Suite(kOfxStatErrValue,
                                   "parameter '" + name + "' is not of type " + paramTypeToString(type));
        }
        // This cast relies on each wrapper below always pairing one type enum with one class, so
        // the entry was created as this ParamClass.
        return static_cast<ParamClass*>(existing->second.get());
    }
    OfxParamHandle param = nullptr;
    OfxPropertySetHandle props = nullptr;
    const OfxStatus status = Private::parameterSuite().paramGetHandle(paramSet_, name.c_str(), &param, &props);
    if (status != kOfxStatOK || !param) {
        throw Exception::Suite(Private::failureStatus(status),
                               "parameter '" + name + "' not found (status " + std::to_string(status) + ")");
    }
    if (!props) {
        const OfxStatus propStatus = Private::parameterSuite().paramGetPropertySet(param, &props);
        if (propStatus != kOfxStatOK) {
            throw Exception::Suite(propStatus, "paramGetPropertySet failed for '" + name + "'");
        }
    }
    // The host's own type string is compared with the requested one, so fetching an integer
    // parameter through fetchDoubleParam throws before any wrapper is made.
    const std::string actualType = PropertySet(props).getStringOr(kOfxParamPropType, "");
    if (actualType != paramTypeToString(type)) {
        throw Exception::Suite(kOfxStatErrValue, "parameter '" + name + "' is of type " + actualType + ", not " +
                                                     paramTypeToString(type));
    }
    auto result = std::make_unique<ParamClass>(name, param, props);
    ParamClass* raw = result.get();
    params_[name] = std::move(result);
    return raw;
}

// Each wrapper pairs one class with one type enum; the cache check in fetchParam depends on that
// pairing staying one-to-one.
DoubleParam* ImageEffect::fetchDoubleParam(const std::string& name)
{
    return fetchParam<DoubleParam>(name, eDoubleParam);
}

IntParam* ImageEffect::fetchIntParam(const std::string& name)
{
    return fetchParam<IntParam>(name, eIntParam);
}

BooleanParam* ImageEffect::fetchBooleanParam(const std::string& name)
{
    return fetchParam<BooleanParam>(name, eBooleanParam);
}

ChoiceParam* ImageEffect::fetchChoiceParam(const std::string& name)
{
    return fetchParam<ChoiceParam>(name, eChoiceParam);
}

StringParam* ImageEffect::fetchStringParam(const std::string& name)
{
    return fetchParam<StringParam>(name, eStringParam);
}

RGBParam* ImageEffect::fetchRGBParam(const std::string& name)
{
    return fetchParam<RGBParam>(name, eRGBParam);
}

RGBAParam* ImageEffect::fetchRGBAParam(const std::string& name)
{
    return fetchParam<RGBAParam>(name, eRGBAParam);
}

Double2DParam* ImageEffect::fetchDouble2DParam(const std::string& name)
{
    return fetchParam<Double2DParam>(name, eDouble2DParam);
}

Double3DParam* ImageEffect::fetchDouble3DParam(const std::string& name)
{
    return fetchParam<Double3DParam>(name, eDouble3DParam);
}

PushButtonParam* ImageEffect::fetchPushButtonParam(const std::string& name)
{
    return fetchParam<PushButtonParam>(name, ePushButtonParam);
}

GroupParam* ImageEffect::fetchGroupParam(const std::string& name)
{
    return fetchParam<GroupParam>(name, eGroupParam);
}

PageParam* ImageEffect::fetchPageParam(const std::string& name)
{
    return fetchParam<PageParam>(name, ePageParam);
}

ParametricParam* ImageEffect::fetchParametricParam(const std::string& name)
{
    return fetchParam<ParametricParam>(name, eParametricParam);
}

bool ImageEffect::paramExists(const std::string& name) const
{
    // A cached name answers without a host call. Otherwise any non-OK status from paramGetHandle
    // means the parameter is absent, and nothing is cached.
    if (params_.count(name)) return true;
    OfxParamHandle param = nullptr;
    return Private::parameterSuite().paramGetHandle(paramSet_, name.c_str(), &param, nullptr) == kOfxStatOK;
}

bool ImageEffect::abort() const
{
    // Any non-zero reply from the suite counts as a stop request.
    return Private::imageEffectSuite().abort(handle_) != 0;
}

void ImageEffect::beginEditBlock(const std::string& name)
{
    // A failed begin throws, so only a successful begin leaves an endEditBlock owed.
    const OfxStatus status = Private::parameterSuite().paramEditBegin(paramSet_, name.c_str());
    if (status != kOfxStatOK) throw Exception::Suite(status, "paramEditBegin failed for '" + name + "'");
}

void ImageEffect::endEditBlock()
{
    const OfxStatus status = Private::parameterSuite().paramEditEnd(paramSet_);
    if (status != kOfxStatOK) throw Exception::Suite(status, "paramEditEnd failed");
}

Message::MessageReplyEnum ImageEffect::sendMessage(Message::MessageTypeEnum type, const std::string& id,
                                                   const std::string& text)
{
    // The message is posted against this effect's handle, and the host's reply is returned to the
    // caller.
    return Message::send(handle_, type, id, text);
}

Message::MessageReplyEnum ImageEffect::setPersistentMessage(Message::MessageTypeEnum type, const std::string& id,
                                                            const std::string& text)
{
    return Message::setPersistent(handle_, type, id, text);
}

Message::MessageReplyEnum ImageEffect::clearPersistentMessage()
{
    return Message::clearPersistent(handle_);
}

namespace Private {

ImageEffect* retrieveImageEffect(OfxImageEffectHandle handle)
{
    // Returns nullptr rather than throwing when the handle is null, a needed suite is not loaded
    // or the host refuses the property set, so callers test the result instead of catching.
    if (!handle || !suites().imageEffect || !suites().property) return nullptr;
    OfxPropertySetHandle props = nullptr;
    if (suites().imageEffect->getPropertySet(handle, &props) != kOfxStatOK) return nullptr;
    // Reads the pointer the constructor stored; if the property is missing, the result is nullptr.
    return static_cast<ImageEffect*>(PropertySet(props).getPointerOr(kOfxPropInstanceData, nullptr));
}

}  // namespace Private
}  // namespace OFX
