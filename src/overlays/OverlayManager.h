#pragma once

#include <memory>
#include <vector>

#include "definition/XMLEffectDefinition.h"
#include "overlays/OverlayBase.h"

namespace OFX {

class PointOverlay;

// The overlays of one effect instance, built from its document's
// declarations. Later overlays are drawn over earlier ones and are offered
// a pen down first; the overlay that takes it receives the drag's motions
// and its pen up.
class OverlayManager {
public:
    using OverlayDef = vitrel::XMLEffectDefinition::OverlayDef;

    OverlayManager(ImageEffect* effect, const std::vector<OverlayDef>& definitions, OverlayCoordSystem coordSystem);

    // None for a kind that has no overlay ("qualifier").
    std::unique_ptr<OverlayBase> createOverlay(const OverlayDef& def);

    // True when the host could be drawn on and there is at least one overlay.
    bool draw(const DrawArgs& args);
    bool penMotion(const PenArgs& args);
    bool penDown(const PenArgs& args);
    bool penUp(const PenArgs& args);

private:
    // The document's colour, label and visibility switch, and the coordinate system.
    void configure(OverlayBase& overlay, const OverlayDef& def) const;
    // The point's first "vector" child, centred on the child's own param or else the point's.
    void attachVectorChild(PointOverlay& point, const OverlayDef& def) const;

    ImageEffect* effect;
    std::vector<std::unique_ptr<OverlayBase>> overlays;
    OverlayBase* activeOverlay = nullptr;
    OverlayCoordSystem coordSystem;
};

}  // namespace OFX
