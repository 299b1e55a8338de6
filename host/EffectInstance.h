#pragma once

// An effect instance driven the way a real host drives it: parameter values
// readable at any time and settable per time, clips connected to images in
// host memory, and the actions sent in a real host's order. Every action's
// status is handed back to the caller; nothing the plug-in fails at is hidden.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Effect.h"
#include "ImageHandle.h"
#include "ParamValue.h"
#include "ofx/api/ofx_image_effect.h"

namespace vitrel {
namespace host {

class Overlay;

struct RenderRequest {
    double time = 0.0;
    OfxRectI window{0, 0, 0, 0};  // pixels; empty = the output image's bounds
    OfxPointD renderScale{1.0, 1.0};
    std::string field = "OfxFieldNone";
    bool sequentialRender = false;
    bool interactive = false;
    bool draft = false;
    // GPU arguments as a GPU-capable host sends them. Images stay in host
    // memory here, so a real CUDA render cannot happen on this host.
    bool cudaEnabled = false;
    void* cudaStream = nullptr;
    // False imitates a host that predates GPU rendering: no enabled flags at all.
    bool sendGpuArguments = true;
};

struct IdentityResult {
    OfxStatus status = kOfxStatReplyDefault;
    bool identity = false;
    std::string clip;
    double time = 0.0;
};

struct RenderResult {
    OfxStatus status = kOfxStatOK;
    // Set when IsIdentity answered yes: the host copied `identityClip` instead of rendering.
    bool identity = false;
    std::string identityClip;
    double identityTime = 0.0;
};

class EffectInstance : public Effect {
public:
    EffectInstance(Plugin& plugin, const Effect& contextDescriptor);
    ~EffectInstance() override;

    // The plug-in's own pointer stored in kOfxPropInstanceData.
    void* instanceData() const { return props().getPointer(kOfxPropInstanceData); }

    // Values as stored by the host, without telling the plug-in (like loading a project).
    void setValue(const std::string& param, const ParamValue& value);
    void setValueAtTime(const std::string& param, double time, const ParamValue& value);
    ParamValue value(const std::string& param, double time = 0.0) const;

    // A user edit: stores the value and sends BeginInstanceChanged,
    // InstanceChanged, EndInstanceChanged. Returns InstanceChanged's status.
    OfxStatus changeParam(const std::string& param, const ParamValue& value, double time = 0.0);
    OfxStatus pressButton(const std::string& param, double time = 0.0);
    OfxStatus changeClip(const std::string& clip, double time = 0.0);

    OfxStatus getClipPreferences();
    OfxStatus getRegionOfDefinition(double time, const OfxPointD& renderScale, OfxRectD* rod);
    IdentityResult isIdentity(const RenderRequest& request);
    // RoD, IsIdentity, then BeginSequenceRender, Render, EndSequenceRender;
    // clip preferences first when they were not asked yet.
    RenderResult render(const RenderRequest& request);

    // Sends any action to the instance with the given arguments.
    OfxStatus sendAction(const char* action, PropertySet* inArgs = nullptr, PropertySet* outArgs = nullptr);

    // The overlay, created on first use; nullptr when the plug-in has none or
    // the host does not support overlays.
    Overlay* overlay();

    // The timeline position: paramGetValue and paramSetValue of animated
    // parameters use it; user edits at a time move it there.
    double currentTime = 0.0;
    std::atomic<bool> abortRequested{false};
    std::string persistentMessage;

    // Used by the suites.
    ImageHandle* acquireImage(Clip& clip, double time);
    bool releaseImage(PropertySet* image);
    void notePluginEdit(const std::string& param);

    // Used by Plugin.
    OfxStatus create();
    void destroy();

private:
    Param& requireParam(const std::string& name) const;
    OfxStatus sendChange(const char* type, const std::string& name, const char* reason, double time);
    OfxStatus sendChangeBracket(const char* type, const std::string& name, const char* reason, double time);
    void afterAction(const char* action);
    void deliverPluginEdits();
    std::string target() const;

    std::unique_ptr<Overlay> overlay_;
    bool overlayTried_ = false;
    bool clipPreferencesKnown_ = false;
    int actionDepth_ = 0;
    bool delivering_ = false;
    OfxPointD renderScale_{1.0, 1.0};
    std::mutex imageMutex_;
    std::vector<std::unique_ptr<ImageHandle>> images_;
    std::mutex editMutex_;
    std::vector<std::string> pluginEdits_;
};

}  // namespace host
}  // namespace vitrel
