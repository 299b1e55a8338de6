/*
 * Draws an arrow from a centre parameter and lets the pen turn and, when there is a magnitude
 * parameter, stretch it. geometryAt turns the direction in degrees and the magnitude, a fraction
 * of the shorter image side, into canonical centre, tip, length and angle, which both draw and the
 * hit test grabs use. penMotion writes back the pen's angle around the centre, wrapped into
 * 0..360, and its distance as a new magnitude. Each handler refreshes the image dimensions first.
 */
#include "overlays/VectorOverlay.h"

#include <algorithm>
#include <cmath>

namespace OFX {
namespace {

constexpr double kHitTolerance = 15.0;              // canonical units
constexpr double kHeadLength = 12.0;                // screen pixels
constexpr double kHeadSpread = 0.4363323129985824;  // 25 degrees

double degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

}  // namespace

VectorOverlay::VectorOverlay(ImageEffect* effect, const std::string& directionParam, const std::string& centerParam,
                             const std::string& magnitudeParam, float fixedMagnitude)
    : OverlayBase(effect), direction(directionParam), center(centerParam), magnitude(magnitudeParam),
      fixedMagnitude(fixedMagnitude)
{}

double VectorOverlay::getDirection(double time)
{
    // 0 degrees points along the +x axis.
    return direction.valueAt(effect, time, 0.0);
}

double VectorOverlay::getMagnitude(double time)
{
    // The fixed magnitude is the fallback handed to valueAt.
    return magnitude.valueAt(effect, time, static_cast<double>(fixedMagnitude));
}

VectorOverlay::Geometry VectorOverlay::geometryAt(double time)
{
    Geometry arrow;
    arrow.center = pixelPosition(center, time);
    arrow.length = getMagnitude(time) * shorterSide();
    // Degrees to radians, counted from +x toward +y: direction 90 with length 108 from (960,540)
    // puts the tip at (960,648).
    arrow.angle = getDirection(time) * M_PI / 180.0;
    arrow.tip = {arrow.center.x + arrow.length * std::cos(arrow.angle),
                 arrow.center.y + arrow.length * std::sin(arrow.angle)};
    return arrow;
}

bool VectorOverlay::draw(const DrawArgs& args)
{
    const OverlayDrawing drawing(args.context);
    if (!drawing.canDraw() || !isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    const OfxPointD scale = pixelScale(args.pixelScale);
    const Geometry arrow = geometryAt(args.time);

    setDrawColor(drawing);
    setDrawLineWidth(drawing, 2.0f);
    drawing.lines({arrow.center, arrow.tip});
    drawArrowHead(drawing, arrow, scale);
    // A small ring marks the centre.
    drawing.circle(arrow.center, 4.0, scale);
    drawLabel(drawing, arrow.tip.x + 10.0 * scale.x, arrow.tip.y);
    return true;
}

void VectorOverlay::drawArrowHead(const OverlayDrawing& drawing, const Geometry& arrow, const OfxPointD& scale) const
{
    const double length = kHeadLength * scale.x;
    // Points back along the shaft; each head stroke turns kHeadSpread from it.
    const double back = arrow.angle + M_PI;
    const OfxPointD left = {arrow.tip.x + length * std::cos(back - kHeadSpread),
                            arrow.tip.y + length * std::sin(back - kHeadSpread)};
    const OfxPointD right = {arrow.tip.x + length * std::cos(back + kHeadSpread),
                             arrow.tip.y + length * std::sin(back + kHeadSpread)};
    drawing.lines({arrow.tip, left, arrow.tip, right});
}

// The tip, or the outer half of the shaft: the inner half stays free for
// whatever sits at the centre.
bool VectorOverlay::grabs(const OfxPointD& pen, const Geometry& arrow) const
{
    if (isNear(pen, arrow.tip, kHitTolerance)) return true;
    // With a zero or NaN length the projection below would divide by zero, so only the tip counts.
    if (!(arrow.length > 0.0)) return false;
    const OfxPointD shaft = {arrow.tip.x - arrow.center.x, arrow.tip.y - arrow.center.y};
    // Projects the pen onto the shaft, 0 at the centre and 1 at the tip. With centre (0,0) and tip
    // (100,0), pen (70,10) gives 0.7 and lies 10 from (70,0), so it grabs; pen (30,5) gives 0.3
    // and does not.
    const double along =
        ((pen.x - arrow.center.x) * shaft.x + (pen.y - arrow.center.y) * shaft.y) / (arrow.length * arrow.length);
    const double t = std::clamp(along, 0.0, 1.0);
    return t > 0.5 && isNear(pen, {arrow.center.x + t * shaft.x, arrow.center.y + t * shaft.y}, kHitTolerance);
}

bool VectorOverlay::penDown(const PenArgs& args)
{
    if (!isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    if (!direction.get(effect)) return false;
    // Hit-tests the arrow as it stands at this time.
    if (!grabs(args.penPosition, geometryAt(args.time))) return false;
    beginDrag("Drag vector");
    return true;
}

bool VectorOverlay::penMotion(const PenArgs& args)
{
    if (!continueDrag(args.time)) return false;
    updateImageDimensions(args.time);
    if (!direction.get(effect)) return false;
    const OfxPointD c = pixelPosition(center, args.time);
    const OfxPointD d = {args.penPosition.x - c.x, args.penPosition.y - c.y};
    // atan2 gives -180..180 degrees; negatives wrap, e.g. -90 becomes 270.
    double angle = degrees(std::atan2(d.y, d.x));
    if (angle < 0.0) angle += 360.0;
    // A tiny negative angle can round to exactly 360 after the addition, so it wraps to 0.
    if (angle >= 360.0) angle -= 360.0;
    direction.set(effect, angle);
    // Without a magnitude parameter the arrow keeps its fixed length.
    if (magnitude.get(effect)) {
        // E.g. a pen 216 units away on a 1080 shorter side gives 0.2, kept within 0.01..1.
        magnitude.set(effect, std::clamp(std::hypot(d.x, d.y) / shorterSide(), 0.01, 1.0));
    }
    return true;
}

bool VectorOverlay::penUp(const PenArgs&)
{
    return finishDrag();
}

}  // namespace OFX
