/*
 * Holds the state every overlay shares: the effect, the image space, colour, label, visibility
 * switch and drag state. Subclasses convert parameter values to uv with paramToUV and back with
 * uvToParam, and convert uv to canonical coordinates through the space. Each drag is wrapped in
 * beginDrag and endDrag, so the edit block the first opens is closed by a pen up, by the next drag
 * or by the destructor.
 */
#include "overlays/OverlayBase.h"

#include <algorithm>
#include <exception>

namespace OFX {

OverlayBase::OverlayBase(ImageEffect* effect) : effect(effect) {}

OverlayBase::~OverlayBase()
{
    endDrag();
}

bool OverlayBase::isVisible(double time)
{
    return visibleWhen.valueAt(effect, time, true);
}

OfxPointD OverlayBase::paramToUV(double x, double y) const
{
    switch (coordSystem) {
    case OverlayCoordSystem::Centered: return {x + 0.5, y + 0.5};
    // The x axis is divided by the image's aspect, so a centred x reaches as many pixels as the
    // same y: with 1920 by 1080, x = 0.5 gives u = 0.5 + 0.5 / 1.778 = 0.78125, which is 540
    // pixels from centre, as y = 0.5 is.
    case OverlayCoordSystem::CenteredAspect: return {0.5 + x / (imageWidth() / imageHeight()), y + 0.5};
    case OverlayCoordSystem::UV: break;
    }
    return {x, y};
}

OfxPointD OverlayBase::uvToParam(double u, double v) const
{
    switch (coordSystem) {
    case OverlayCoordSystem::Centered: return {u - 0.5, v - 0.5};
    // The inverse of paramToUV: (0.78125 - 0.5) * 1920 / 1080 gives back 0.5.
    case OverlayCoordSystem::CenteredAspect: return {(u - 0.5) * imageWidth() / imageHeight(), v - 0.5};
    case OverlayCoordSystem::UV: break;
    }
    return {u, v};
}

OfxPointD OverlayBase::getParam2D(OverlayParam<Double2DParam>& param, double time)
{
    if (!param.get(effect)) return {0.5, 0.5};
    // The fallback is the image centre in the parameter's own system, so paramToUV turns it back
    // into (0.5, 0.5).
    const OfxPointD value = param.valueAt(effect, time, uvToParam(0.5, 0.5));
    return paramToUV(value.x, value.y);
}

OfxPointD OverlayBase::pixelPosition(OverlayParam<Double2DParam>& param, double time)
{
    const OfxPointD uv = getParam2D(param, time);
    return normalizedToPixel(uv.x, uv.y);
}

bool OverlayBase::setParam2D(OverlayParam<Double2DParam>& param, double u, double v)
{
    const OfxPointD value = uvToParam(u, v);
    return param.set(effect, value.x, value.y);
}

void OverlayBase::getStateColor(float& r, float& g, float& b) const
{
    r = color.isSet ? color.r : 1.0f;
    g = color.isSet ? color.g : 1.0f;
    b = color.isSet ? color.b : 1.0f;
    if (!isDragging()) return;
    // Light colours darken and dark ones brighten, so the dragged overlay
    // stands out whatever its colour.
    if ((r + g + b) / 3.0f > 0.7f) {
        // White (1, 1, 1) averages 1 and becomes (0.7, 0.7, 0.7); dark red (0.5, 0, 0) takes the
        // other branch and becomes (0.7, 0.4, 0.2).
        r = std::max(r - 0.3f, 0.0f);
        g = std::max(g - 0.3f, 0.0f);
        b = std::max(b - 0.3f, 0.0f);
    } else {
        r = std::min(r + 0.2f, 1.0f);
        g = std::min(g + 0.4f, 1.0f);
        b = std::min(b + 0.2f, 1.0f);
    }
}

void OverlayBase::setDrawColor(const OverlayDrawing& drawing) const
{
    float r, g, b;
    getStateColor(r, g, b);
    drawing.setColour(r, g, b, 1.0f);
}

void OverlayBase::drawLabel(const OverlayDrawing& drawing, double x, double y) const
{
    if (!label.empty()) drawing.text(label, {x, y});
}

void OverlayBase::beginDrag(const std::string& name)
{
    // A drag still open (its pen up never came) ends first, so blocks never nest.
    endDrag();
    // Set even without an effect, so a drag works when no edit block can be opened.
    state = InteractionState::Dragging;
    if (!effect) return;
    try {
        effect->beginEditBlock(name);
        // Set only once the call has returned, so endDrag closes only a block the host actually
        // opened.
        editBlockOpen = true;
    } catch (const std::exception&) {
        // The drag still edits, only not as one undoable step.
    }
}

void OverlayBase::endDrag()
{
    state = InteractionState::Idle;
    if (!editBlockOpen) return;
    editBlockOpen = false;
    try {
        effect->endEditBlock();
    } catch (const std::exception&) {
        // Nothing to undo on our side; the host keeps its own count.
    }
}

bool OverlayBase::finishDrag()
{
    if (!isDragging()) return false;
    endDrag();
    return true;
}

bool OverlayBase::continueDrag(double time)
{
    if (!isDragging()) return false;
    if (!isVisible(time)) {
        endDrag();
        return false;
    }
    return true;
}

}  // namespace OFX
