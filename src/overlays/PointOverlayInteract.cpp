#include "overlays/PointOverlayInteract.h"

#include "ofx/Suites.h"
#include "overlays/OverlayDrawing.h"

namespace OFX {
namespace {

constexpr double kArm = 15.0;  // screen pixels; also the hit tolerance in canonical units

}  // namespace

PointOverlayInteract::PointOverlayInteract(OfxInteractHandle handle, ImageEffect*) : OverlayInteract(handle) {}

Double2DParam* PointOverlayInteract::ensureCenterParam(double time)
{
    space.updateImageDimensions(_effect, time);
    return center.get(_effect);
}

bool PointOverlayInteract::isNearCrosshair(const OfxPointD& pen, const OfxPointD& point)
{
    return isNear(pen, point, kArm);
}

bool PointOverlayInteract::draw(const DrawArgs& args)
{
    if (!getDrawSuite() || !args.context) return false;
    ensureCenterParam(args.time);
    const OfxPointD uv = center.valueAt(_effect, args.time, OfxPointD{0.5, 0.5});
    drawCrosshair(args.context, space.normalizedToPixel(uv.x, uv.y), space.pixelScale(args.pixelScale), dragging);
    return true;
}

void PointOverlayInteract::drawCrosshair(OfxDrawContextHandle context, const OfxPointD& point,
                                         const OfxPointD& pixelScale, bool highlighted) const
{
    const OverlayDrawing drawing(context);
    // Green while dragged, white otherwise.
    const float others = highlighted ? 0.0f : 1.0f;
    drawing.setColour(others, 1.0f, others);
    drawing.setLineWidth(2.0f);
    drawing.cross(point, kArm, pixelScale);
    drawing.circle(point, kArm * 0.7, pixelScale);
    drawing.text("center", {point.x, point.y - kArm * 1.5 * pixelScale.y});
}

// Pen events are taken only where the crosshair can be seen: a host without
// the Draw Suite would otherwise let the user drag an invisible point.
bool PointOverlayInteract::penDown(const PenArgs& args)
{
    if (!getDrawSuite() || !isFinitePoint(args.penPosition)) return false;
    if (!ensureCenterParam(args.time)) return false;
    const OfxPointD uv = center.valueAt(_effect, args.time, OfxPointD{0.5, 0.5});
    if (!isNearCrosshair(args.penPosition, space.normalizedToPixel(uv.x, uv.y))) return false;
    dragging = true;
    return true;
}

bool PointOverlayInteract::penMotion(const PenArgs& args)
{
    if (!dragging || !ensureCenterParam(args.time)) return false;
    // Not clamped: the point may leave the image.
    const OfxPointD uv = space.pixelToNormalized(args.penPosition.x, args.penPosition.y);
    center.set(_effect, uv.x, uv.y);
    requestRedraw();
    return true;
}

bool PointOverlayInteract::penUp(const PenArgs&)
{
    if (!dragging) return false;
    dragging = false;
    requestRedraw();
    return true;
}

bool PointOverlayInteract::gainFocus(const FocusArgs&)
{
    requestRedraw();
    return true;
}

bool PointOverlayInteract::loseFocus(const FocusArgs&)
{
    if (!dragging) return false;
    dragging = false;
    requestRedraw();
    return true;
}

}  // namespace OFX
