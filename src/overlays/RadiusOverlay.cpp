/*
 * Draws a circle around a centre parameter and lets the pen resize it by its outline. The radius
 * parameter is a fraction of the shorter image side, so draw, penDown and penMotion each refresh
 * the image dimensions before scaling it by shorterSide(). penDown opens a drag only when the pen
 * is near the outline, penMotion writes the pen's distance from the centre back as a fraction, and
 * penUp closes the drag.
 */
#include "overlays/RadiusOverlay.h"

#include <algorithm>
#include <cmath>

namespace OFX {

RadiusOverlay::RadiusOverlay(ImageEffect* effect, const std::string& radiusParam, const std::string& centerParam)
    : OverlayBase(effect), radius(radiusParam), center(centerParam)
{}

double RadiusOverlay::getRadius(double time)
{
    return radius.valueAt(effect, time, 0.1);
}

bool RadiusOverlay::isNearCircleEdge(const OfxPointD& pen, double cx, double cy, double radius, double tolerance)
{
    // Measures the distance from the ring, not the disc: with centre (0,0) and radius 100, pen
    // (106,0) is 6 away and hits at tolerance 10, while pen (50,0) inside the circle is 50 away
    // and misses.
    return std::fabs(std::hypot(pen.x - cx, pen.y - cy) - radius) <= tolerance;
}

bool RadiusOverlay::draw(const DrawArgs& args)
{
    const OverlayDrawing drawing(args.context);
    if (!drawing.canDraw() || !isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    const OfxPointD scale = pixelScale(args.pixelScale);
    const OfxPointD c = pixelPosition(center, args.time);
    // Fraction to canonical units, e.g. 0.1 on a 1920 by 1080 image gives 108.
    const double r = getRadius(args.time) * shorterSide();

    setDrawColor(drawing);
    setDrawLineWidth(drawing, 2.0f);
    drawing.ellipse({c.x - r, c.y - r}, {c.x + r, c.y + r});
    // Four screen pixels at any zoom; the square marks the circle's rightmost point.
    const double handle = 4.0 * scale.x;
    drawing.rectangle({c.x + r - handle, c.y - handle}, {c.x + r + handle, c.y + handle});
    drawLabel(drawing, c.x, c.y + r + 20.0 * scale.y);
    return true;
}

bool RadiusOverlay::penDown(const PenArgs& args)
{
    if (!isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    // Without a radius parameter there is nothing to write, so the press is left to others.
    if (!radius.get(effect)) return false;
    const OfxPointD c = pixelPosition(center, args.time);
    if (!isNearCircleEdge(args.penPosition, c.x, c.y, getRadius(args.time) * shorterSide(), 10.0)) return false;
    beginDrag("Drag radius");
    return true;
}

bool RadiusOverlay::penMotion(const PenArgs& args)
{
    if (!continueDrag(args.time)) return false;
    updateImageDimensions(args.time);
    if (!radius.get(effect)) return false;
    const OfxPointD c = pixelPosition(center, args.time);
    const double distance = std::hypot(args.penPosition.x - c.x, args.penPosition.y - c.y);
    // E.g. a pen 216 units from the centre on a 1080 shorter side gives 0.2; a pen on the centre
    // gives 0.001, so the circle never collapses.
    radius.set(effect, std::clamp(distance / shorterSide(), 0.001, 1.0));
    return true;
}

bool RadiusOverlay::penUp(const PenArgs&)
{
    return finishDrag();
}

}  // namespace OFX
