/*
 * Draws an ellipse overlay for an effect and lets the user resize it by dragging two handles. The
 * radii parameter stores fractions of the image's shorter side, so draw and the pen handlers
 * multiply by shorterSide() to place the ellipse around the centre position, and penMotion divides
 * back before writing. penDown picks a handle and starts a drag, penMotion writes new radii while
 * the drag continues, and penUp clears the handle and finishes the drag; activeHandle carries the
 * choice between these calls.
 */
#include "overlays/EllipseOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace OFX {
namespace {

// Passed to isNear without pixel scaling, unlike kTick, so the hit zone does not change with pixel
// scale.
constexpr double kHitTolerance = 15.0;  // canonical units
// Multiplied by the pixel scale in draw, so the tick length follows the pixel scale.
constexpr double kTick = 12.0;          // screen pixels beyond the outline
// The outline is drawn as 48 straight segments, each as its own pair of points, for 96 points in
// all.
constexpr int kSegments = 48;

}  // namespace

EllipseOverlay::EllipseOverlay(ImageEffect* effect, const std::string& radiiParam, const std::string& centerParam)
    : OverlayBase(effect), radii(radiiParam), center(centerParam)
{}

void EllipseOverlay::getRadii(double time, double& rx, double& ry)
{
    // Passes {0.1, 0.1} as the default to valueAt along with the effect and time.
    const OfxPointD value = radii.valueAt(effect, time, OfxPointD{0.1, 0.1});
    rx = value.x;
    ry = value.y;
}

bool EllipseOverlay::draw(const DrawArgs& args)
{
    const OverlayDrawing drawing(args.context);
    if (!drawing.canDraw() || !isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    const OfxPointD px = pixelScale(args.pixelScale);
    const OfxPointD c = pixelPosition(center, args.time);
    double rx, ry;
    getRadii(args.time, rx, ry);
    // Radii are stored as fractions of the shorter side; for example, 0.1 with a shorter side of
    // 1080 makes rx 108.
    rx *= shorterSide();
    ry *= shorterSide();

    setDrawColor(drawing);
    setDrawLineWidth(drawing, 1.5f);
    drawEllipse(drawing, c, rx, ry);
    setDrawLineWidth(drawing, 2.5f);
    // Each tick starts a little inside the outline and reaches further out.
    drawing.lines({{c.x + rx - kTick * 0.3 * px.x, c.y}, {c.x + rx + kTick * px.x, c.y}});
    drawing.lines({{c.x, c.y + ry - kTick * 0.3 * px.y}, {c.x, c.y + ry + kTick * px.y}});
    // The label goes at c.y - ry, on the side opposite the Y tick at c.y + ry, offset a further 15
    // units scaled by the pixel scale.
    drawLabel(drawing, c.x, c.y - ry - 15.0 * px.y);
    return true;
}

void EllipseOverlay::drawEllipse(const OverlayDrawing& drawing, const OfxPointD& c, double rx, double ry) const
{
    std::vector<OfxPointD> segments;
    segments.reserve(2 * kSegments);
    for (int k = 0; k < kSegments; ++k) {
        // On the last pass k + 1 equals kSegments, so t1 is 2π and the last segment closes onto
        // the first point.
        const double t0 = 2.0 * M_PI * k / kSegments;
        const double t1 = 2.0 * M_PI * (k + 1) / kSegments;
        segments.push_back({c.x + rx * std::cos(t0), c.y + ry * std::sin(t0)});
        segments.push_back({c.x + rx * std::cos(t1), c.y + ry * std::sin(t1)});
    }
    drawing.lines(segments);
}

bool EllipseOverlay::penDown(const PenArgs& args)
{
    if (!isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    // If either parameter cannot be fetched, the press is left unhandled and no drag starts.
    if (!radii.get(effect) || !center.get(effect)) return false;
    const OfxPointD c = pixelPosition(center, args.time);
    double rx, ry;
    getRadii(args.time, rx, ry);
    // The handles sit at the right (c.x + rx) and top (c.y + ry) of the ellipse. X is tested
    // first, so where both handles are within kHitTolerance the X handle wins.
    if (isNear(args.penPosition, {c.x + rx * shorterSide(), c.y}, kHitTolerance)) {
        beginDrag("Drag ellipse X");
        activeHandle = Handle::X;
    } else if (isNear(args.penPosition, {c.x, c.y + ry * shorterSide()}, kHitTolerance)) {
        beginDrag("Drag ellipse Y");
        activeHandle = Handle::Y;
    } else {
        return false;
    }
    return true;
}

bool EllipseOverlay::penMotion(const PenArgs& args)
{
    // When continueDrag reports the drag as ended, activeHandle is also cleared, so later motion
    // events are ignored until the next penDown.
    if (!continueDrag(args.time)) {
        activeHandle = Handle::None;
        return false;
    }
    if (activeHandle == Handle::None) return false;
    updateImageDimensions(args.time);
    if (!radii.get(effect) || !center.get(effect)) return false;
    const OfxPointD c = pixelPosition(center, args.time);
    double rx, ry;
    getRadii(args.time, rx, ry);
    if (activeHandle == Handle::X) {
        // Takes the distance from the centre on one axis, converts it back to a fraction of the
        // shorter side and clamps it to 0.01 to 1.0; for example, a pen 540 right of the centre
        // with a shorter side of 1080 gives rx 0.5. The other radius keeps the value just read.
        rx = std::clamp(std::fabs(args.penPosition.x - c.x) / shorterSide(), 0.01, 1.0);
    } else {
        ry = std::clamp(std::fabs(args.penPosition.y - c.y) / shorterSide(), 0.01, 1.0);
    }
    // Writes both radii, so the untouched radius is rewritten with the value read at this time.
    radii.set(effect, rx, ry);
    return true;
}

bool EllipseOverlay::penUp(const PenArgs&)
{
    // Cleared before finishDrag is called, so no handle stays active whatever finishDrag returns.
    activeHandle = Handle::None;
    return finishDrag();
}

}  // namespace OFX
