#pragma once

#include <string>
#include <vector>

#include "ofx/OfxApi.h"

namespace OFX {

// The Draw Suite calls overlays make, on the context of one draw action.
// Without the suite or a context every call does nothing. The host's
// answers are not checked: a refused call only leaves a mark undrawn.
class OverlayDrawing {
public:
    explicit OverlayDrawing(OfxDrawContextHandle context);

    bool canDraw() const { return suite_ && context_; }

    void setColour(float r, float g, float b, float a = 1.0f) const;
    // Also selects solid lines.
    void setLineWidth(float width) const;
    // Separate segments: points[0]-points[1], points[2]-points[3], ...
    void lines(const std::vector<OfxPointD>& points) const;
    void rectangle(const OfxPointD& corner, const OfxPointD& oppositeCorner) const;
    // The ellipse inscribed in the box of the two corners.
    void ellipse(const OfxPointD& corner, const OfxPointD& oppositeCorner) const;
    // Marks sized in screen pixels, each axis by its pixel scale.
    void circle(const OfxPointD& centre, double radius, const OfxPointD& scale) const;
    // A horizontal and a vertical line through the centre.
    void cross(const OfxPointD& centre, double halfLength, const OfxPointD& scale) const;
    // Centred across the position, hanging from it.
    void text(const std::string& text, const OfxPointD& position) const;

private:
    void primitive(OfxDrawPrimitive kind, const OfxPointD* points, int count) const;

    const OfxDrawSuiteV1* suite_;
    OfxDrawContextHandle context_;
};

}  // namespace OFX
