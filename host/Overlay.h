#pragma once

// The overlay interact of one effect instance, driven as a viewer would:
// created after its effect instance, destroyed before it, drawn with a fresh
// Draw Suite context per draw (when the host offers the suite), and fed pen,
// key and focus events. Every Draw Suite call of the last draw is kept.

#include <string>
#include <vector>

#include "DrawCall.h"
#include "Interact.h"
#include "ofx/api/ofx_interact.h"

namespace vitrel {
namespace host {

class EffectInstance;
class PropertySet;

struct OverlayView {
    double time = 0.0;
    OfxPointD pixelScale{1.0, 1.0};
    OfxRGBColourD background{0.0, 0.0, 0.0};
    OfxPointD renderScale{1.0, 1.0};
    double penPressure = 1.0;
    OfxPointI penViewportPosition{0, 0};
};

class Overlay {
public:
    Overlay(EffectInstance& effect, OfxPluginEntryPoint* entry, bool usesDrawSuite);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    OfxStatus createStatus() const { return createStatus_; }
    bool usesDrawSuite() const { return usesDrawSuite_; }
    Interact& interact() { return interact_; }

    OfxStatus draw(const OverlayView& view = OverlayView());
    const std::vector<DrawCall>& drawCalls() const { return drawCalls_; }

    OfxStatus penDown(const OfxPointD& position, const OverlayView& view = OverlayView());
    OfxStatus penMotion(const OfxPointD& position, const OverlayView& view = OverlayView());
    OfxStatus penUp(const OfxPointD& position, const OverlayView& view = OverlayView());
    OfxStatus keyDown(int keySymbol, const std::string& keyString, const OverlayView& view = OverlayView());
    OfxStatus keyUp(int keySymbol, const std::string& keyString, const OverlayView& view = OverlayView());
    OfxStatus keyRepeat(int keySymbol, const std::string& keyString, const OverlayView& view = OverlayView());
    OfxStatus gainFocus(const OverlayView& view = OverlayView());
    OfxStatus loseFocus(const OverlayView& view = OverlayView());

private:
    // The effect instance, time and render scale every event carries.
    void addEventArguments(PropertySet& args, const OverlayView& view);
    // Those plus the viewer's pixel scale and background colour.
    void addViewArguments(PropertySet& args, const OverlayView& view);
    OfxStatus pen(const char* action, const OfxPointD& position, const OverlayView& view);
    OfxStatus key(const char* action, int keySymbol, const std::string& keyString, const OverlayView& view);
    OfxStatus focus(const char* action, const OverlayView& view);
    OfxStatus send(const char* action, PropertySet* inArgs);

    EffectInstance& effect_;
    OfxPluginEntryPoint* entry_;
    bool usesDrawSuite_;
    Interact interact_;
    OfxStatus createStatus_ = kOfxStatOK;
    std::vector<DrawCall> drawCalls_;
};

}  // namespace host
}  // namespace vitrel
