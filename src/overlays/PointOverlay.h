#pragma once

#include <memory>
#include <string>

#include "overlays/OverlayBase.h"
#include "overlays/VectorOverlay.h"

namespace OFX {

// A draggable 2D position drawn as one of seven markers, optionally with a
// direction arrow attached to it.
class PointOverlay : public OverlayBase {
public:
    enum class Style { Crosshair = 0, Target = 1, Cross = 2, Diamond = 3, Axis = 4, Dot = 5, Sun = 6 };

    PointOverlay(ImageEffect* effect, const std::string& positionParam, const std::string& style);

    bool draw(const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;
    bool isInteracting() const override;

    // The position at `time` as uv.
    void getPosition(double time, double& u, double& v);
    // Any case; an empty or unknown word is the crosshair.
    static Style parseStyle(const std::string& text);
    void setVectorChild(std::unique_ptr<VectorOverlay> child) { vectorChild = std::move(child); }

private:
    void drawMarker(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const;
    void drawCrosshair(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const;
    void drawTarget(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const;
    void drawCross(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const;
    void drawDiamond(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const;
    void drawAxis(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const;
    void drawDot(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const;
    void drawSun(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const;

    OverlayParam<Double2DParam> position;
    Style style;
    std::unique_ptr<VectorOverlay> vectorChild;
    // Where the pen has taken the point, as uv; written once more at pen up.
    OfxPointD dragPosition = {0.5, 0.5};
};

}  // namespace OFX
