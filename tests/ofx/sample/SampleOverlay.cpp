/*
 * Draws the sample's crosshair at the effect's "center" value and lets the pen move it. penDown
 * inside the crosshair opens an edit block and sets dragging_; penMotion and penUp write the pen
 * position; endDrag, reached from penUp or loseFocus, closes the block. dragging_ is the state
 * shared across these calls, and it also turns the drawing green.
 */
#include "SampleOverlay.h"

#include <cmath>

#include "FailureInjection.h"
#include "ofx/ImageEffect.h"
#include "ofx/Suites.h"

namespace sample {
namespace {

// Half the size of the crosshair, in screen pixels.
const double kArm = 10.0;

}  // namespace

SampleOverlayDescriptor::SampleOverlayDescriptor()
{
    maybeThrow("overlayDescriptor");
}

// center_ stays null when no effect is given, and draw, penDown and keyDown then do nothing.
SampleOverlay::SampleOverlay(OfxInteractHandle handle, OFX::ImageEffect* effect)
    : OFX::OverlayInteract(handle), center_(effect ? effect->fetchDouble2DParam("center") : nullptr)
{}

bool SampleOverlay::draw(const OFX::DrawArgs& args)
{
    maybeThrow("draw");
    const OfxDrawSuiteV1* suite = OFX::getDrawSuite();
    if (!suite || !args.context || !center_) return false;
    const OfxPointD c = center_->getValueAtTime(args.time);
    // The arm is scaled by pixelScale so that it spans 10 screen pixels at any zoom: at pixelScale
    // 2 it spans 20 canonical units.
    const double dx = kArm * args.pixelScale.x;
    const double dy = kArm * args.pixelScale.y;
    const OfxRGBAColourF colour =
        dragging_ ? OfxRGBAColourF{0.0f, 1.0f, 0.0f, 1.0f} : OfxRGBAColourF{1.0f, 1.0f, 1.0f, 1.0f};
    suite->setColour(args.context, &colour);
    suite->setLineWidth(args.context, 2.0f);
    suite->setLineStipple(args.context, kOfxDrawLineStipplePatternSolid);
    const OfxPointD cross[4] = {{c.x - dx, c.y}, {c.x + dx, c.y}, {c.x, c.y - dy}, {c.x, c.y + dy}};
    suite->draw(args.context, kOfxDrawPrimitiveLines, cross, 4);
    // The ellipse fills a box half the arm's size on each side of the centre.
    const OfxPointD box[2] = {{c.x - dx / 2, c.y - dy / 2}, {c.x + dx / 2, c.y + dy / 2}};
    suite->draw(args.context, kOfxDrawPrimitiveEllipse, box, 2);
    const OfxPointD label = {c.x + dx, c.y + dy};
    suite->drawText(args.context, "center", &label, kOfxDrawTextAlignmentLeft | kOfxDrawTextAlignmentBottom);
    return true;
}

bool SampleOverlay::penDown(const OFX::PenArgs& args)
{
    maybeThrow("penDown");
    if (!center_ || !_effect) return false;
    const OfxPointD c = center_->getValueAtTime(args.time);
    // The hit test is a square: with arm 10 and pixelScale 1, a pen 10 units off still hits, and
    // 10.5 misses.
    if (std::fabs(args.penPosition.x - c.x) > kArm * args.pixelScale.x ||
        std::fabs(args.penPosition.y - c.y) > kArm * args.pixelScale.y) {
        return false;
    }
    // The block stays open across every motion until endDrag, so the whole drag is one undo step.
    _effect->beginEditBlock("Move center");
    dragging_ = true;
    requestRedraw();
    return true;
}

bool SampleOverlay::penMotion(const OFX::PenArgs& args)
{
    if (!dragging_) return false;
    center_->setValue(args.penPosition);
    requestRedraw();
    return true;
}

bool SampleOverlay::penUp(const OFX::PenArgs& args)
{
    if (!dragging_) return false;
    center_->setValue(args.penPosition);
    endDrag();
    return true;
}

bool SampleOverlay::keyDown(const OFX::KeyArgs& args)
{
    maybeThrow("keyDown");
    if (args.keySymbol != kOfxKey_Home || !center_) return false;
    center_->setValue(0.0, 0.0);
    requestRedraw();
    return true;
}

bool SampleOverlay::gainFocus(const OFX::FocusArgs&)
{
    requestRedraw();
    return true;
}

bool SampleOverlay::loseFocus(const OFX::FocusArgs&)
{
    // Losing focus mid-drag still closes the edit block that penDown opened.
    if (dragging_) endDrag();
    return true;
}

void SampleOverlay::endDrag()
{
    dragging_ = false;
    _effect->endEditBlock();
    requestRedraw();
}

}  // namespace sample
