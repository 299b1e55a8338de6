#pragma once

#include <string>

#include "definition/XMLEffectDefinition.h"
#include "ofx/Interact.h"
#include "overlays/OverlayDrawing.h"
#include "overlays/OverlayParam.h"
#include "overlays/OverlaySpace.h"

namespace OFX {

using OverlayCoordSystem = vitrel::XMLEffectDefinition::OverlayCoordSystem;

// White and not set until the document gives a colour.
struct OverlayColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    bool isSet = false;
};

// One on-screen control declared by the definition document. Positions
// stored in parameters are uv (fractions of the image from the canonical
// origin) converted by the document's coordinate system; drawing and pen
// events are in canonical coordinates. A drag is one edit block, so the
// host records it as one undoable step.
class OverlayBase {
public:
    explicit OverlayBase(ImageEffect* effect);
    // Closes the edit block of a drag that never ended.
    virtual ~OverlayBase();
    OverlayBase(const OverlayBase&) = delete;
    OverlayBase& operator=(const OverlayBase&) = delete;

    // Each returns true when it drew or used the event.
    virtual bool draw(const DrawArgs& args) = 0;
    virtual bool penMotion(const PenArgs& args) = 0;
    virtual bool penDown(const PenArgs& args) = 0;
    virtual bool penUp(const PenArgs& args) = 0;

    // Whether pen motions belong to this overlay: it, or a part of it, is being dragged.
    virtual bool isInteracting() const { return isDragging(); }

    // Shown and hit unless the visible_when boolean parameter reads false;
    // a missing or unreadable parameter leaves the overlay shown.
    bool isVisible(double time);
    bool isDragging() const { return state == InteractionState::Dragging; }

    void setColor(const OverlayColor& color) { this->color = color; }
    void setLabel(const std::string& label) { this->label = label; }
    void setVisibleWhen(const std::string& parameterName) { visibleWhen = OverlayParam<BooleanParam>(parameterName); }
    void setCoordSystem(OverlayCoordSystem system) { coordSystem = system; }

protected:
    OfxPointD normalizedToPixel(double u, double v) const { return space.normalizedToPixel(u, v); }
    OfxPointD pixelToNormalized(double x, double y) const { return space.pixelToNormalized(x, y); }
    OfxPointD paramToUV(double x, double y) const;
    OfxPointD uvToParam(double u, double v) const;
    // The value at `time` as uv; the image centre without a parameter.
    OfxPointD getParam2D(OverlayParam<Double2DParam>& param, double time);
    // The value at `time` in canonical coordinates.
    OfxPointD pixelPosition(OverlayParam<Double2DParam>& param, double time);
    // Writes the uv position converted for the document; false when nothing was written.
    bool setParam2D(OverlayParam<Double2DParam>& param, double u, double v);
    void updateImageDimensions(double time) { space.updateImageDimensions(effect, time); }
    double imageWidth() const { return space.width(); }
    double imageHeight() const { return space.height(); }
    double shorterSide() const { return space.shorterSide(); }
    OfxPointD pixelScale(const OfxPointD& given) { return space.pixelScale(given); }

    void getStateColor(float& r, float& g, float& b) const;
    void setDrawColor(const OverlayDrawing& drawing) const;
    void setDrawLineWidth(const OverlayDrawing& drawing, float width) const { drawing.setLineWidth(width); }
    void drawLabel(const OverlayDrawing& drawing, double x, double y) const;

    // Enters the dragging state and opens the edit block `name`.
    void beginDrag(const std::string& name);
    // Back to idle; closes the edit block.
    void endDrag();
    // A pen up: ends the drag in progress; false when there is none.
    bool finishDrag();
    // The common start of a pen motion: false when not dragging, or when the
    // overlay was hidden meanwhile, which ends the drag.
    bool continueDrag(double time);

    ImageEffect* effect;

private:
    enum class InteractionState { Idle, Dragging };

    InteractionState state = InteractionState::Idle;
    OverlaySpace space;
    OverlayColor color;
    std::string label;
    OverlayParam<BooleanParam> visibleWhen{std::string()};
    OverlayCoordSystem coordSystem = OverlayCoordSystem::UV;
    bool editBlockOpen = false;
};

}  // namespace OFX
