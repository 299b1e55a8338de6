#pragma once

#include <string>

#include "overlays/OverlayBase.h"

namespace OFX {

// An ellipse around a centre position whose two radii (fractions of the
// shorter image side) are dragged by a tick on its right and one on its top.
class EllipseOverlay : public OverlayBase {
public:
    EllipseOverlay(ImageEffect* effect, const std::string& radiiParam, const std::string& centerParam);

    bool draw(const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;

    void getRadii(double time, double& rx, double& ry);

private:
    enum class Handle { None, X, Y };

    void drawEllipse(const OverlayDrawing& drawing, const OfxPointD& c, double rx, double ry) const;

    OverlayParam<Double2DParam> radii;
    OverlayParam<Double2DParam> center;
    Handle activeHandle = Handle::None;
};

}  // namespace OFX
