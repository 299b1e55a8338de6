#pragma once

#include <string>

#include "overlays/OverlayBase.h"

namespace OFX {

// A circle around a centre position whose radius (a fraction of the
// shorter image side) is dragged anywhere on its outline.
class RadiusOverlay : public OverlayBase {
public:
    RadiusOverlay(ImageEffect* effect, const std::string& radiusParam, const std::string& centerParam);

    bool draw(const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;

    double getRadius(double time);
    static bool isNearCircleEdge(const OfxPointD& pen, double cx, double cy, double radius, double tolerance);

private:
    OverlayParam<DoubleParam> radius;
    OverlayParam<Double2DParam> center;
};

}  // namespace OFX
