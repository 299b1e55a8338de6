/*
 * Draws a box around a centre parameter, its half-width and half-height taken from a 2D scale
 * parameter as fractions of the image width and height, and lets the pen drag its right edge, top
 * edge or top-right corner. penDown picks the handle under the pen and keeps it in activeHandle,
 * penMotion rewrites only the scale components that handle controls, and penUp clears it. Each
 * handler refreshes the image dimensions before turning fractions into canonical coordinates.
 */
#include "overlays/Scale2DOverlay.h"

#include <algorithm>
#include <cmath>

namespace OFX {
namespace {

constexpr double kHitTolerance = 12.0;  // canonical units
constexpr double kHandleSize = 8.0;     // screen pixels, half the side

void drawHandle(const OverlayDrawing& drawing, const OfxPointD& at, double halfSize)
{
    drawing.rectangle({at.x - halfSize, at.y - halfSize}, {at.x + halfSize, at.y + halfSize});
}

}  // namespace

Scale2DOverlay::Scale2DOverlay(ImageEffect* effect, const std::string& scaleParam, const std::string& centerParam)
    : OverlayBase(effect), scale(scaleParam), center(centerParam)
{}

OfxPointD Scale2DOverlay::getCenterPosition(double time)
{
    // Read as uv, with the image middle as fallback, then turned into canonical units.
    const OfxPointD uv = center.valueAt(effect, time, OfxPointD{0.5, 0.5});
    return normalizedToPixel(uv.x, uv.y);
}

void Scale2DOverlay::getScale(double time, double& sx, double& sy)
{
    const OfxPointD value = scale.valueAt(effect, time, OfxPointD{0.2, 0.2});
    sx = value.x;
    sy = value.y;
}

bool Scale2DOverlay::draw(const DrawArgs& args)
{
    const OverlayDrawing drawing(args.context);
    if (!drawing.canDraw() || !isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    const OfxPointD px = pixelScale(args.pixelScale);
    const OfxPointD c = getCenterPosition(args.time);
    double sx, sy;
    getScale(args.time, sx, sy);
    // E.g. sx 0.2 on a 1920-wide image with the centre at 960 gives x0 576 and x1 1344.
    const double x0 = c.x - sx * imageWidth(), x1 = c.x + sx * imageWidth();
    const double y0 = c.y - sy * imageHeight(), y1 = c.y + sy * imageHeight();

    setDrawColor(drawing);
    setDrawLineWidth(drawing, 1.5f);
    // Four segments as point pairs, closing the outline.
    drawing.lines({{x0, y0}, {x1, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y1}, {x0, y0}});
    drawHandle(drawing, {x1, c.y}, kHandleSize * px.x);
    drawHandle(drawing, {c.x, y1}, kHandleSize * px.x);
    drawHandle(drawing, {x1, y1}, kHandleSize * px.x);
    const double mark = 5.0 * px.x;
    // A small plus marks the centre; it has no handle of its own.
    drawing.lines({{c.x - mark, c.y}, {c.x + mark, c.y}, {c.x, c.y - mark}, {c.x, c.y + mark}});
    drawLabel(drawing, c.x, y1 + 15.0 * px.y);
    return true;
}

bool Scale2DOverlay::penDown(const PenArgs& args)
{
    if (!isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    if (!scale.get(effect)) return false;
    const OfxPointD c = getCenterPosition(args.time);
    double sx, sy;
    getScale(args.time, sx, sy);
    const double x1 = c.x + sx * imageWidth();
    const double y1 = c.y + sy * imageHeight();
    const OfxPointD& pen = args.penPosition;
    // The corner first: it lies within reach of both edge handles on a small box.
    if (isNear(pen, {x1, y1}, kHitTolerance)) {
        beginDrag("Drag scale corner");
        activeHandle = Handle::Corner;
    } else if (isNear(pen, {x1, c.y}, kHitTolerance)) {
        beginDrag("Drag scale X");
        activeHandle = Handle::X;
    } else if (isNear(pen, {c.x, y1}, kHitTolerance)) {
        beginDrag("Drag scale Y");
        activeHandle = Handle::Y;
    } else {
        return false;
    }
    return true;
}

bool Scale2DOverlay::penMotion(const PenArgs& args)
{
    // A refused motion also forgets the handle, so a later motion cannot drive a stale one.
    if (!continueDrag(args.time)) {
        activeHandle = Handle::None;
        return false;
    }
    if (activeHandle == Handle::None) return false;
    updateImageDimensions(args.time);
    if (!scale.get(effect)) return false;
    const OfxPointD c = getCenterPosition(args.time);
    double sx, sy;
    getScale(args.time, sx, sy);
    // The X handle and the corner change sx; fabs makes a pen left of the centre act like its
    // mirror, e.g. 480 units either side on a 1920 width gives 0.25, kept within 0.01..1.
    if (activeHandle != Handle::Y) sx = std::clamp(std::fabs(args.penPosition.x - c.x) / imageWidth(), 0.01, 1.0);
    // The Y handle and the corner change sy, the same way from the vertical distance.
    if (activeHandle != Handle::X) sy = std::clamp(std::fabs(args.penPosition.y - c.y) / imageHeight(), 0.01, 1.0);
    scale.set(effect, sx, sy);
    return true;
}

bool Scale2DOverlay::penUp(const PenArgs&)
{
    // Cleared before finishDrag so no handle survives the drag.
    activeHandle = Handle::None;
    return finishDrag();
}

}  // namespace OFX
