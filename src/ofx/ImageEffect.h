#pragma once

// An effect instance. The plug-in derives from it, overrides render (and
// whatever else it handles) and is created by its factory's createInstance.
// Exceptions thrown from the overrides reach the host as a failed status.

#include <map>
#include <memory>
#include <string>

#include "ofx/ActionArguments.h"
#include "ofx/Clip.h"
#include "ofx/Message.h"
#include "ofx/OfxApi.h"
#include "ofx/Param.h"
#include "ofx/PropertySet.h"
#include "ofx/Types.h"

namespace OFX {

class ImageEffect {
public:
    explicit ImageEffect(OfxImageEffectHandle handle);
    virtual ~ImageEffect();
    ImageEffect(const ImageEffect&) = delete;
    ImageEffect& operator=(const ImageEffect&) = delete;

    // Fills the render window of the output image at args.time.
    virtual void render(const RenderArguments& args) = 0;

    // Returns true to have the host pass identityClip at identityTime through
    // instead of rendering. The default renders.
    virtual bool isIdentity(const IsIdentityArguments& args, Clip*& identityClip, double& identityTime);

    // A parameter changed (by the user, the host or the plug-in itself; see
    // args.reason). The default does nothing.
    virtual void changedParam(const InstanceChangedArgs& args, const std::string& paramName);

    OfxImageEffectHandle getHandle() const { return handle_; }
    const PropertySet& getPropertySet() const { return props_; }
    ContextEnum getContext() const { return context_; }

    // Clips and parameters are fetched once and owned by the effect. A
    // name the host does not know, or a parameter of another kind, throws.
    Clip* fetchClip(const std::string& name);
    DoubleParam* fetchDoubleParam(const std::string& name);
    IntParam* fetchIntParam(const std::string& name);
    BooleanParam* fetchBooleanParam(const std::string& name);
    ChoiceParam* fetchChoiceParam(const std::string& name);
    StringParam* fetchStringParam(const std::string& name);
    RGBParam* fetchRGBParam(const std::string& name);
    RGBAParam* fetchRGBAParam(const std::string& name);
    Double2DParam* fetchDouble2DParam(const std::string& name);
    Double3DParam* fetchDouble3DParam(const std::string& name);
    PushButtonParam* fetchPushButtonParam(const std::string& name);
    GroupParam* fetchGroupParam(const std::string& name);
    PageParam* fetchPageParam(const std::string& name);
    ParametricParam* fetchParametricParam(const std::string& name);

    bool paramExists(const std::string& name) const;

    // True when the host wants the current render to stop.
    bool abort() const;

    // Brackets several parameter changes into one undoable step.
    void beginEditBlock(const std::string& name);
    void endEditBlock();

    Message::MessageReplyEnum sendMessage(Message::MessageTypeEnum type, const std::string& id,
                                          const std::string& text);
    Message::MessageReplyEnum setPersistentMessage(Message::MessageTypeEnum type, const std::string& id,
                                                   const std::string& text);
    Message::MessageReplyEnum clearPersistentMessage();

private:
    template <class ParamClass>
    ParamClass* fetchParam(const std::string& name, ParamTypeEnum type);

    OfxImageEffectHandle handle_;
    PropertySet props_;
    OfxParamSetHandle paramSet_;
    ContextEnum context_;
    std::map<std::string, std::unique_ptr<Clip>> clips_;
    std::map<std::string, std::unique_ptr<Param>> params_;
};

namespace Private {
// The instance stored in the effect handle's instance data, or nullptr.
ImageEffect* retrieveImageEffect(OfxImageEffectHandle handle);
}  // namespace Private

}  // namespace OFX
