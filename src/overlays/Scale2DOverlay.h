#pragma once

#include <string>

#include "overlays/OverlayBase.h"

namespace OFX {

// A box around a centre whose half-width and half-height (fractions of the
// image width and height) are dragged by its right edge, top edge or
// top-right corner. The centre is read as uv whatever the document's
// coordinate system.
class Scale2DOverlay : public OverlayBase {
public:
    Scale2DOverlay(ImageEffect* effect, const std::string& scaleParam, const std::string& centerParam);

    bool draw(const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;

    // Canonical.
    OfxPointD getCenterPosition(double time);
    void getScale(double time, double& sx, double& sy);

private:
    enum class Handle { None, X, Y, Corner };

    OverlayParam<Double2DParam> scale;
    OverlayParam<Double2DParam> center;
    Handle activeHandle = Handle::None;
};

}  // namespace OFX
