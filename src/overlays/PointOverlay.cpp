/*
 * Draws a marker in one of seven styles at a 2D position parameter and moves that parameter when
 * the marker is dragged; it can carry a vector overlay as a child. Pen events go to the child
 * first, so a hit on the child's handle wins over the point. During a drag the pen's latest uv is
 * kept in dragPosition. It is drawn in place of the parameter and written once more after the edit
 * block closes at pen up.
 */
#include "overlays/PointOverlay.h"

#include <cmath>
#include <strings.h>

namespace OFX {
namespace {

constexpr double kArm = 15.0;           // screen pixels; half-length of the crosshair's lines
constexpr double kHitTolerance = 15.0;  // canonical units

}  // namespace

PointOverlay::PointOverlay(ImageEffect* effect, const std::string& positionParam, const std::string& style)
    : OverlayBase(effect), position(positionParam), style(parseStyle(style))
{}

PointOverlay::Style PointOverlay::parseStyle(const std::string& text)
{
    static const struct {
        const char* keyword;
        Style style;
    } kStyles[] = {{"crosshair", Style::Crosshair},
                   {"target", Style::Target},
                   {"cross", Style::Cross},
                   {"diamond", Style::Diamond},
                   {"axis", Style::Axis},
                   {"dot", Style::Dot},
                   {"sun", Style::Sun}};
    for (const auto& entry : kStyles) {
        // A whole-string, case-insensitive match: "Target" gives Target, while "targets" or any
        // unlisted text falls to the crosshair below.
        if (strcasecmp(text.c_str(), entry.keyword) == 0) return entry.style;
    }
    return Style::Crosshair;
}

bool PointOverlay::isInteracting() const
{
    // Counts the child's drag too, so the manager keeps sending motions to the point, which passes
    // them on.
    return isDragging() || (vectorChild && vectorChild->isInteracting());
}

void PointOverlay::getPosition(double time, double& u, double& v)
{
    const OfxPointD uv = getParam2D(position, time);
    u = uv.x;
    v = uv.y;
}

bool PointOverlay::draw(const DrawArgs& args)
{
    const OverlayDrawing drawing(args.context);
    if (!drawing.canDraw() || !isVisible(args.time)) return false;
    updateImageDimensions(args.time);
    const OfxPointD scale = pixelScale(args.pixelScale);
    // While dragging, the marker sits at the uv the pen last set, not at the parameter read back
    // at this time.
    OfxPointD uv = dragPosition;
    if (!isDragging()) getPosition(args.time, uv.x, uv.y);
    const OfxPointD point = normalizedToPixel(uv.x, uv.y);

    setDrawColor(drawing);
    setDrawLineWidth(drawing, 2.0f);
    drawMarker(drawing, point, scale);
    // The label hangs 1.5 arm lengths, 22.5 screen pixels, below the point.
    drawLabel(drawing, point.x, point.y - kArm * 1.5 * scale.y);
    // Drawn after the marker, so the child lies on top of it.
    if (vectorChild) vectorChild->draw(args);
    return true;
}

void PointOverlay::drawMarker(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const
{
    switch (style) {
    case Style::Crosshair: drawCrosshair(drawing, point, scale); break;
    case Style::Target: drawTarget(drawing, point, scale); break;
    case Style::Cross: drawCross(drawing, point, scale); break;
    case Style::Diamond: drawDiamond(drawing, point, scale); break;
    case Style::Axis: drawAxis(drawing, point, scale); break;
    case Style::Dot: drawDot(drawing, point, scale); break;
    case Style::Sun: drawSun(drawing, point, scale); break;
    }
}

void PointOverlay::drawCrosshair(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const
{
    drawing.cross(point, kArm, scale);
    drawing.circle(point, kArm * 0.7, scale);
}

void PointOverlay::drawTarget(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const
{
    drawing.cross(point, kArm * 0.3, scale);
    drawing.circle(point, kArm * 0.5, scale);
    drawing.circle(point, kArm, scale);
}

void PointOverlay::drawCross(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const
{
    drawing.cross(point, kArm, scale);
}

void PointOverlay::drawDiamond(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const
{
    const OfxPointD top = {point.x, point.y + kArm * scale.y};
    const OfxPointD right = {point.x + kArm * scale.x, point.y};
    const OfxPointD bottom = {point.x, point.y - kArm * scale.y};
    const OfxPointD left = {point.x - kArm * scale.x, point.y};
    // One pair of points per edge: top-right, right-bottom, bottom-left, left-top.
    drawing.lines({top, right, right, bottom, bottom, left, left, top});
}

void PointOverlay::drawAxis(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const
{
    // These lines run across the whole image in canonical coordinates, from 0 to the width and
    // height last read, so they ignore the pixel scale.
    drawing.lines({{0.0, point.y}, {imageWidth(), point.y}, {point.x, 0.0}, {point.x, imageHeight()}});
    drawing.circle(point, kArm * 0.25, scale);
}

void PointOverlay::drawDot(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const
{
    drawing.circle(point, kArm * 0.4, scale);
}

void PointOverlay::drawSun(const OverlayDrawing& drawing, const OfxPointD& point, const OfxPointD& scale) const
{
    drawing.circle(point, kArm * 0.25, scale);
    drawing.circle(point, kArm * 0.6, scale);
    std::vector<OfxPointD> rays;
    for (int k = 0; k < 8; ++k) {
        // Eight rays 45 degrees apart, each running from 11.25 to 21 screen pixels out; k = 2
        // gives angle pi/2 and cosine 0, a vertical ray.
        const double angle = k * M_PI / 4.0;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        rays.push_back({point.x + kArm * 0.75 * c * scale.x, point.y + kArm * 0.75 * s * scale.y});
        rays.push_back({point.x + kArm * 1.4 * c * scale.x, point.y + kArm * 1.4 * s * scale.y});
    }
    drawing.lines(rays);
}

bool PointOverlay::penDown(const PenArgs& args)
{
    if (!isVisible(args.time)) return false;
    // A hit on the child's handle takes the event even when it also lies within the point's
    // tolerance.
    if (vectorChild && vectorChild->penDown(args)) return true;
    updateImageDimensions(args.time);
    // Without the parameter there is no position to hit or drag.
    if (!position.get(effect)) return false;
    double u, v;
    getPosition(args.time, u, v);
    // The tolerance is in canonical units, so at a pixel scale of 2 it covers 7.5 screen pixels
    // each way.
    if (!isNear(args.penPosition, normalizedToPixel(u, v), kHitTolerance)) return false;
    beginDrag("Drag " + position.name());
    // Starts at the current value, so a pen up with no motion writes back the same position.
    dragPosition = {u, v};
    return true;
}

bool PointOverlay::penMotion(const PenArgs& args)
{
    if (vectorChild && vectorChild->penMotion(args)) return true;
    if (!continueDrag(args.time)) return false;
    updateImageDimensions(args.time);
    if (!position.get(effect)) return false;
    // Not clamped: a point may be dragged off the image.
    const OfxPointD uv = pixelToNormalized(args.penPosition.x, args.penPosition.y);
    // A non-finite uv is neither shown nor written, yet the drag goes on.
    if (isFinitePoint(uv)) {
        dragPosition = uv;
        setParam2D(position, uv.x, uv.y);
    }
    return true;
}

bool PointOverlay::penUp(const PenArgs& args)
{
    if (vectorChild && vectorChild->penUp(args)) return true;
    // When neither the child nor the point is dragging, the pen up does not belong to this
    // overlay.
    if (!isDragging()) return false;
    endDrag();
    // Written once more after the block has closed, so that a host which
    // holds back changes made inside a block still gets the final position.
    setParam2D(position, dragPosition.x, dragPosition.y);
    return true;
}

}  // namespace OFX
