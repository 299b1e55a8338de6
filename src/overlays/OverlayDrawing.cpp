/*
 * Wraps the host's Draw Suite for one draw action. The suite is looked up once at construction,
 * and every method passes the stored context to it; lines, rectangles and ellipses all go through
 * primitive. circle and cross turn screen-pixel sizes into canonical offsets by multiplying them
 * by the pixel scale before drawing.
 */
#include "overlays/OverlayDrawing.h"

#include "ofx/Suites.h"

namespace OFX {

OverlayDrawing::OverlayDrawing(OfxDrawContextHandle context) : suite_(getDrawSuite()), context_(context) {}

void OverlayDrawing::setColour(float r, float g, float b, float a) const
{
    if (!canDraw()) return;
    const OfxRGBAColourF colour = {r, g, b, a};
    suite_->setColour(context_, &colour);
}

void OverlayDrawing::setLineWidth(float width) const
{
    if (!canDraw()) return;
    suite_->setLineWidth(context_, width);
    suite_->setLineStipple(context_, kOfxDrawLineStipplePatternSolid);
}

void OverlayDrawing::lines(const std::vector<OfxPointD>& points) const
{
    // The count is the number of points, so the four points of cross make two segments.
    primitive(kOfxDrawPrimitiveLines, points.data(), static_cast<int>(points.size()));
}

void OverlayDrawing::rectangle(const OfxPointD& corner, const OfxPointD& oppositeCorner) const
{
    const OfxPointD corners[] = {corner, oppositeCorner};
    primitive(kOfxDrawPrimitiveRectangle, corners, 2);
}

void OverlayDrawing::ellipse(const OfxPointD& corner, const OfxPointD& oppositeCorner) const
{
    const OfxPointD corners[] = {corner, oppositeCorner};
    primitive(kOfxDrawPrimitiveEllipse, corners, 2);
}

void OverlayDrawing::circle(const OfxPointD& centre, double radius, const OfxPointD& scale) const
{
    // Each half-axis is the radius times that axis's scale: radius 10.5 at scale (2, 1) gives a
    // box 42 by 21 canonical units around the centre.
    ellipse({centre.x - radius * scale.x, centre.y - radius * scale.y},
            {centre.x + radius * scale.x, centre.y + radius * scale.y});
}

void OverlayDrawing::cross(const OfxPointD& centre, double halfLength, const OfxPointD& scale) const
{
    // The arms are scaled per axis as in circle, so a half-length of 15 at scale 2 spans 60
    // canonical units end to end.
    lines({{centre.x - halfLength * scale.x, centre.y},
           {centre.x + halfLength * scale.x, centre.y},
           {centre.x, centre.y - halfLength * scale.y},
           {centre.x, centre.y + halfLength * scale.y}});
}

void OverlayDrawing::text(const std::string& text, const OfxPointD& position) const
{
    if (!canDraw()) return;
    // Left, right and top together: centred horizontally, below the point.
    const int alignment = kOfxDrawTextAlignmentLeft | kOfxDrawTextAlignmentRight | kOfxDrawTextAlignmentTop;
    suite_->drawText(context_, text.c_str(), &position, alignment);
}

void OverlayDrawing::primitive(OfxDrawPrimitive kind, const OfxPointD* points, int count) const
{
    if (!canDraw()) return;
    suite_->draw(context_, kind, points, count);
}

}  // namespace OFX
