#pragma once

// The effect descriptor handed to a factory's describe and
// describe-in-context actions. Properties that older hosts may not know
// (GPU support, no spatial awareness, the Draw Suite overlay) are set on a
// best-effort basis and never fail the description.

#include <map>
#include <memory>
#include <string>

#include "ofx/ClipDescriptor.h"
#include "ofx/Interact.h"
#include "ofx/OfxApi.h"
#include "ofx/ParamSetDescriptor.h"
#include "ofx/PropertySet.h"
#include "ofx/StringListProperty.h"
#include "ofx/Types.h"

namespace OFX {

class ImageEffectDescriptor : public ParamSetDescriptor {
public:
    explicit ImageEffectDescriptor(OfxImageEffectHandle handle);
    ~ImageEffectDescriptor() override;

    OfxImageEffectHandle getHandle() const { return handle_; }
    const PropertySet& getPropertySet() const { return props_; }

    void setLabel(const std::string& label);
    void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
    void setPluginGrouping(const std::string& grouping);
    void setPluginDescription(const std::string& description);

    void addSupportedContext(ContextEnum context);
    void addSupportedBitDepth(BitDepthEnum depth);

    void setSingleInstance(bool enabled);
    void setHostFrameThreading(bool enabled);
    void setSupportsMultiResolution(bool enabled);
    void setSupportsTiles(bool enabled);
    void setTemporalClipAccess(bool enabled);
    void setRenderTwiceAlways(bool enabled);
    void setSupportsMultipleClipDepths(bool enabled);
    void setSupportsMultipleClipPARs(bool enabled);
    void setNoSpatialAwareness(bool enabled);
    void setRenderThreadSafety(RenderSafetyEnum safety);

    void setSupportsOpenCLRender(bool enabled);
    void setSupportsCudaRender(bool enabled);
    void setSupportsCudaStream(bool enabled);
    void setSupportsMetalRender(bool enabled);

    // Takes ownership. The overlay is registered for hosts that draw with
    // the Draw Suite and, for hosts that only know OpenGL overlays, also as
    // such an overlay (it then receives no draw context and draws nothing).
    void setOverlayInteractDescriptor(EffectOverlayDescriptor* descriptor);

    // Only inside describe-in-context. The descriptor owns the result.
    ClipDescriptor* defineClip(const std::string& name);

private:
    OfxImageEffectHandle handle_;
    PropertySet props_;
    StringListProperty contexts_;
    StringListProperty depths_;
    std::map<std::string, std::unique_ptr<ClipDescriptor>> clips_;
    std::unique_ptr<EffectOverlayDescriptor> overlay_;
};

}  // namespace OFX
