#pragma once

#include <memory>

#include "ofx/Interact.h"
#include "overlays/OverlayManager.h"

namespace OFX {

// The overlay interact of one effect instance: on its first draw it builds
// the overlays the active effect registered, then hands them every draw and
// pen event. Events before that first draw are not handled.
class GenericOverlayInteract : public OverlayInteract {
public:
    // `effect` is the instance the host named, which the base also holds.
    GenericOverlayInteract(OfxInteractHandle handle, ImageEffect* effect);
    ~GenericOverlayInteract() override;

    bool draw(const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;

private:
    void createManager();

    std::unique_ptr<OverlayManager> manager;
};

class GenericOverlayDescriptor
    : public DefaultEffectOverlayDescriptor<GenericOverlayDescriptor, GenericOverlayInteract> {};

}  // namespace OFX
