#pragma once

#include <string>

#include "overlays/OverlayBase.h"

namespace OFX {

// An arrow from a centre position: its direction (degrees) and, when the
// document names one, its length (a fraction of the shorter image side) are
// dragged by the tip or the outer half of the shaft.
class VectorOverlay : public OverlayBase {
public:
    VectorOverlay(ImageEffect* effect, const std::string& directionParam, const std::string& centerParam,
                  const std::string& magnitudeParam, float fixedMagnitude);

    bool draw(const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;

    double getDirection(double time);
    // The magnitude parameter's value, or the fixed magnitude without one.
    double getMagnitude(double time);

private:
    struct Geometry {
        OfxPointD center;
        OfxPointD tip;
        double length;
        double angle;  // radians
    };
    Geometry geometryAt(double time);
    void drawArrowHead(const OverlayDrawing& drawing, const Geometry& arrow, const OfxPointD& scale) const;
    bool grabs(const OfxPointD& pen, const Geometry& arrow) const;

    OverlayParam<DoubleParam> direction;
    OverlayParam<Double2DParam> center;
    OverlayParam<DoubleParam> magnitude;
    float fixedMagnitude;
};

}  // namespace OFX
