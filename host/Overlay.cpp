/*
 * Drives one effect's overlay interact as a viewer would. The constructor sends create-instance
 * and keeps its status instead of throwing, and the destructor sends destroy-instance only when
 * that status succeeded. Each event builds a fresh argument property set and sends it through
 * Host::callAction under the target "interact", so it is recorded like any other action, and then
 * returns the plug-in's status. Pen and focus events carry the view arguments, while key events
 * carry only the event arguments.
 */
#include "Overlay.h"

#include "DrawContext.h"
#include "EffectInstance.h"
#include "Host.h"
#include "HostError.h"
#include "PropertySet.h"
#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace host {

Overlay::Overlay(EffectInstance& effect, OfxPluginEntryPoint* entry, bool usesDrawSuite)
    : effect_(effect), entry_(entry), usesDrawSuite_(usesDrawSuite), interact_(effect.handle())
{
    // Names are hidden before create-instance, so the plug-in already sees them as unknown during
    // its first action.
    interact_.props().hideNames(effect.host().config().unknownProperties);
    createStatus_ = send(kOfxActionCreateInstance, nullptr);
}

Overlay::~Overlay()
{
    if (succeeded(createStatus_)) {
        // A failed create is never followed by a destroy action.
        send(kOfxActionDestroyInstance, nullptr);
    }
}

OfxStatus Overlay::send(const char* action, PropertySet* inArgs)
{
    // Passing the effect lets the host deliver change notifications for values the plug-in set
    // during the interact action; overlay actions take no out arguments.
    return effect_.host().callAction(entry_, action, interact_.handle(), inArgs ? inArgs->handle() : nullptr, nullptr,
                                     &effect_, "interact");
}

void Overlay::addEventArguments(PropertySet& args, const OverlayView& view)
{
    args.addPointer(kOfxPropEffectInstance, 1, {effect_.handle()});
    args.addDouble(kOfxPropTime, 1, {view.time});
    args.addDouble(kOfxImageEffectPropRenderScale, 2, {view.renderScale.x, view.renderScale.y});
}

void Overlay::addViewArguments(PropertySet& args, const OverlayView& view)
{
    addEventArguments(args, view);
    args.addDouble(kOfxInteractPropPixelScale, 2, {view.pixelScale.x, view.pixelScale.y});
    args.addDouble(kOfxInteractPropBackgroundColour, 3, {view.background.r, view.background.g, view.background.b});
    // The interact instance shows the current view too.
    interact_.props().setDoubles(kOfxInteractPropPixelScale, {view.pixelScale.x, view.pixelScale.y});
    interact_.props().setDoubles(kOfxInteractPropBackgroundColour,
                                 {view.background.r, view.background.g, view.background.b});
}

OfxStatus Overlay::draw(const OverlayView& view)
{
    PropertySet args("draw arguments");
    addViewArguments(args, view);
    // A fresh context exists only for this draw, and its handle reaches the plug-in only when the
    // overlay uses the Draw Suite.
    DrawContext context;
    if (usesDrawSuite_) {
        args.addPointer(kOfxInteractPropDrawContext, 1, {context.handle()});
    }
    const OfxStatus status = send(kOfxInteractActionDraw, &args);
    // Copied before the context goes out of scope, replacing the calls of the previous draw.
    drawCalls_ = context.calls();
    return status;
}

OfxStatus Overlay::pen(const char* action, const OfxPointD& position, const OverlayView& view)
{
    PropertySet args("pen arguments");
    addViewArguments(args, view);
    args.addDouble(kOfxInteractPropPenPosition, 2, {position.x, position.y});
    args.addInt(kOfxInteractPropPenViewportPosition, 2, {view.penViewportPosition.x, view.penViewportPosition.y});
    args.addDouble(kOfxInteractPropPenPressure, 1, {view.penPressure});
    return send(action, &args);
}

OfxStatus Overlay::key(const char* action, int keySymbol, const std::string& keyString, const OverlayView& view)
{
    // Key events carry no view: no pixel scale, no background colour.
    PropertySet args("key arguments");
    addEventArguments(args, view);
    args.addInt(kOfxPropKeySym, 1, {keySymbol});
    args.addString(kOfxPropKeyString, 1, {keyString});
    return send(action, &args);
}

OfxStatus Overlay::focus(const char* action, const OverlayView& view)
{
    PropertySet args("focus arguments");
    addViewArguments(args, view);
    return send(action, &args);
}

// Each public event method only picks the action name; building the arguments is left to pen, key
// and focus.
OfxStatus Overlay::penDown(const OfxPointD& position, const OverlayView& view)
{
    return pen(kOfxInteractActionPenDown, position, view);
}

OfxStatus Overlay::penMotion(const OfxPointD& position, const OverlayView& view)
{
    return pen(kOfxInteractActionPenMotion, position, view);
}

OfxStatus Overlay::penUp(const OfxPointD& position, const OverlayView& view)
{
    return pen(kOfxInteractActionPenUp, position, view);
}

OfxStatus Overlay::keyDown(int keySymbol, const std::string& keyString, const OverlayView& view)
{
    return key(kOfxInteractActionKeyDown, keySymbol, keyString, view);
}

OfxStatus Overlay::keyUp(int keySymbol, const std::string& keyString, const OverlayView& view)
{
    return key(kOfxInteractActionKeyUp, keySymbol, keyString, view);
}

OfxStatus Overlay::keyRepeat(int keySymbol, const std::string& keyString, const OverlayView& view)
{
    return key(kOfxInteractActionKeyRepeat, keySymbol, keyString, view);
}

OfxStatus Overlay::gainFocus(const OverlayView& view)
{
    return focus(kOfxInteractActionGainFocus, view);
}

OfxStatus Overlay::loseFocus(const OverlayView& view)
{
    return focus(kOfxInteractActionLoseFocus, view);
}

}  // namespace host
}  // namespace vitrel
