#pragma once

// A crosshair over the "center" parameter (canonical coordinates), drawn
// with the Draw Suite and dragged with the pen inside one edit block. The
// Home key moves it back to the origin.

#include "ofx/Interact.h"

namespace OFX {
class Double2DParam;
}

namespace sample {

class SampleOverlay : public OFX::OverlayInteract {
public:
    SampleOverlay(OfxInteractHandle handle, OFX::ImageEffect* effect);

    bool draw(const OFX::DrawArgs& args) override;
    bool penDown(const OFX::PenArgs& args) override;
    bool penMotion(const OFX::PenArgs& args) override;
    bool penUp(const OFX::PenArgs& args) override;
    bool keyDown(const OFX::KeyArgs& args) override;
    bool gainFocus(const OFX::FocusArgs& args) override;
    bool loseFocus(const OFX::FocusArgs& args) override;

private:
    void endDrag();

    OFX::Double2DParam* center_ = nullptr;
    bool dragging_ = false;
};

// The support layer makes the descriptor on the overlay's first action.
class SampleOverlayDescriptor : public OFX::DefaultEffectOverlayDescriptor<SampleOverlayDescriptor, SampleOverlay> {
public:
    SampleOverlayDescriptor();
};

}  // namespace sample
