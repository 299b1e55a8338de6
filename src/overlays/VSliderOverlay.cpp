/*
 * Draws a vertical slider for one parameter and lets the pen set it by dragging. The track stands
 * at fixedX times the image width and runs from 10% to 90% of the image height; a value from 0 to
 * 1 maps linearly along it. draw places the handle from the value, penDown grabs anywhere near the
 * track, penMotion maps the pen height back to a value, and penUp closes the drag.
 */
#include "overlays/VSliderOverlay.h"

#include <algorithm>
#include <cmath>

namespace OFX {
namespace {

constexpr double kHitTolerance = 15.0;  // canonical units
constexpr double kTick = 8.0;           // screen pixels, half-length of the end ticks
constexpr double kHandleWidth = 12.0;   // screen pixels, half the handle's width

}  // namespace

VSliderOverlay::VSliderOverlay(ImageEffect* effect, const std::string& valueParam, float fixedX)
    : OverlayBase(effect), value(valueParam), fixedX(fixedX)
{}

bool VSliderOverlay::draw(const DrawArgs& args)
{
    const OverlayDrawing drawing(args.context);
    if (!drawing.canDraw() || !isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    const OfxPointD px = pixelScale(args.pixelScale);
    const double x = trackX(), y0 = trackBottom(), y1 = trackTop();
    // Clamped only for drawing: with a height of 1000 the track spans 100 to 900, so 0.25 puts the
    // handle at 300.
    const double handleY = y0 + std::clamp(value.valueAt(effect, args.time, 0.5), 0.0, 1.0) * (y1 - y0);
    // The shorter middle tick marks the value 0.5.
    const double middle = y0 + 0.5 * (y1 - y0);

    setDrawColor(drawing);
    setDrawLineWidth(drawing, 2.0f);
    drawing.lines({{x, y0}, {x, y1}});
    const double tick = kTick * px.x;
    const double midTick = kTick * 0.7 * px.x;
    drawing.lines(
        {{x - tick, y0}, {x + tick, y0}, {x - tick, y1}, {x + tick, y1}, {x - midTick, middle}, {x + midTick, middle}});
    const double halfWidth = kHandleWidth * px.x;
    // Half the half-width, so the handle is 24 by 12 screen pixels.
    const double halfHeight = kHandleWidth * 0.5 * px.y;
    drawing.rectangle({x - halfWidth, handleY - halfHeight}, {x + halfWidth, handleY + halfHeight});
    drawLabel(drawing, x, y1 + 15.0 * px.y);
    return true;
}

// Anywhere along the track grabs the slider; the value follows only once the pen moves.
bool VSliderOverlay::penDown(const PenArgs& args)
{
    if (!isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    if (!value.get(effect)) return false;
    const OfxPointD& pen = args.penPosition;
    // The grab area reaches 15 units either side of the track and 15 beyond each end.
    if (std::fabs(pen.x - trackX()) > kHitTolerance || pen.y < trackBottom() - kHitTolerance ||
        pen.y > trackTop() + kHitTolerance) {
        return false;
    }
    beginDrag("Drag slider");
    return true;
}

bool VSliderOverlay::penMotion(const PenArgs& args)
{
    if (!continueDrag(args.time)) return false;
    updateImageDimensions(args.time);
    if (!value.get(effect)) return false;
    const double y0 = trackBottom();
    // The inverse of draw's mapping: pen height 700 on a track from 100 to 900 gives 0.75, and a
    // pen beyond an end clamps to 0 or 1.
    value.set(effect, std::clamp((args.penPosition.y - y0) / (trackTop() - y0), 0.0, 1.0));
    return true;
}

bool VSliderOverlay::penUp(const PenArgs&)
{
    return finishDrag();
}

}  // namespace OFX
