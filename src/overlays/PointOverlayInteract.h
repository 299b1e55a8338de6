#pragma once

#include "ofx/Interact.h"
#include "overlays/OverlayParam.h"
#include "overlays/OverlaySpace.h"

namespace OFX {

// The crosshair of effects whose document declares no overlays but has a
// 2D parameter "center": the user drags the point it holds, as uv. Each
// motion is an ordinary parameter change; no edit block is opened.
class PointOverlayInteract : public OverlayInteract {
public:
    PointOverlayInteract(OfxInteractHandle handle, ImageEffect* effect);

    bool draw(const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;
    bool gainFocus(const FocusArgs& args) override;
    bool loseFocus(const FocusArgs& args) override;

private:
    // Refreshes the image size and returns the parameter; null without one.
    Double2DParam* ensureCenterParam(double time);
    static bool isNearCrosshair(const OfxPointD& pen, const OfxPointD& point);
    void drawCrosshair(OfxDrawContextHandle context, const OfxPointD& point, const OfxPointD& pixelScale,
                       bool highlighted) const;

    OverlayParam<Double2DParam> center{"center"};
    OverlaySpace space;
    bool dragging = false;
};

class PointOverlayDescriptor : public DefaultEffectOverlayDescriptor<PointOverlayDescriptor, PointOverlayInteract> {};

}  // namespace OFX
