/*
 * Routes the host's interact actions to C++ overlay objects. On create-instance the descriptor
 * builds an OverlayInteract, and its constructor stores its own pointer in the interact's
 * instance-data property. Every later action finds the object again through that property. Destroy
 * deletes the object, and the destructor clears the pointer. Event arguments are read from the
 * inArgs property set, with a default for each missing value. Each overlay method's bool result
 * becomes the status the host receives.
 */
#include "ofx/Interact.h"

#include <cstring>

#include "ofx/ActionStatus.h"
#include "ofx/ImageEffect.h"
#include "ofx/Suites.h"

namespace OFX {
namespace {

// Returns null when the suite or handle is missing or the host call fails. Callers therefore test
// PropertySet::isValid rather than a status.
OfxPropertySetHandle interactProperties(OfxInteractHandle handle)
{
    const OfxInteractSuiteV1* suite = Private::suites().interact;
    OfxPropertySetHandle props = nullptr;
    if (!suite || !handle || suite->interactGetPropertySet(handle, &props) != kOfxStatOK) return nullptr;
    return props;
}

// Reads the effect-instance pointer from the interact's properties and looks up the matching
// ImageEffect. An invalid set gives null without consulting the host.
ImageEffect* effectOf(const PropertySet& props)
{
    if (!props.isValid()) return nullptr;
    void* effectHandle = props.getPointerOr(kOfxPropEffectInstance, nullptr);
    return Private::retrieveImageEffect(static_cast<OfxImageEffectHandle>(effectHandle));
}

// Recovers the pointer the OverlayInteract constructor stored in instance data. It gives null when
// the handle has no property set or the stored pointer has been cleared.
OverlayInteract* retrieveInteract(const void* handle)
{
    PropertySet props(interactProperties(static_cast<OfxInteractHandle>(const_cast<void*>(handle))));
    if (!props.isValid()) return nullptr;
    return static_cast<OverlayInteract*>(props.getPointerOr(kOfxPropInstanceData, nullptr));
}

// Each dimension falls back on its own, so a host that omits render scale yields (1, 1).
OfxPointD readPoint(const PropertySet& args, const char* name, double fallback)
{
    return {args.getDoubleOr(name, fallback, 0), args.getDoubleOr(name, fallback, 1)};
}

// Any missing colour component reads as 0.
OfxRGBColourD readColour(const PropertySet& args)
{
    return {args.getDoubleOr(kOfxInteractPropBackgroundColour, 0.0, 0),
            args.getDoubleOr(kOfxInteractPropBackgroundColour, 0.0, 1),
            args.getDoubleOr(kOfxInteractPropBackgroundColour, 0.0, 2)};
}

DrawArgs drawArgs(const PropertySet& in)
{
    DrawArgs a;
    a.time = in.getDoubleOr(kOfxPropTime, 0.0);
    a.renderScale = readPoint(in, kOfxImageEffectPropRenderScale, 1.0);
    a.pixelScale = readPoint(in, kOfxInteractPropPixelScale, 1.0);
    a.backGroundColour = readColour(in);
    // Stays null when the host passes no draw context, and dispatch then skips the overlay's draw.
    a.context = static_cast<OfxDrawContextHandle>(in.getPointerOr(kOfxInteractPropDrawContext, nullptr));
    return a;
}

PenArgs penArgs(const PropertySet& in)
{
    PenArgs a;
    a.time = in.getDoubleOr(kOfxPropTime, 0.0);
    a.renderScale = readPoint(in, kOfxImageEffectPropRenderScale, 1.0);
    a.pixelScale = readPoint(in, kOfxInteractPropPixelScale, 1.0);
    a.backGroundColour = readColour(in);
    a.penPosition = readPoint(in, kOfxInteractPropPenPosition, 0.0);
    // The viewport position is read as ints, unlike the canonical pen position, which is read as
    // doubles.
    a.penViewportPosition = {in.getIntOr(kOfxInteractPropPenViewportPosition, 0, 0),
                             in.getIntOr(kOfxInteractPropPenViewportPosition, 0, 1)};
    a.penPressure = in.getDoubleOr(kOfxInteractPropPenPressure, 0.0);
    return a;
}

KeyArgs keyArgs(const PropertySet& in)
{
    KeyArgs a;
    a.time = in.getDoubleOr(kOfxPropTime, 0.0);
    a.renderScale = readPoint(in, kOfxImageEffectPropRenderScale, 1.0);
    a.keySymbol = in.getIntOr(kOfxPropKeySym, 0);
    // A missing key string becomes empty. A missing key symbol becomes 0.
    a.keyString = in.getStringOr(kOfxPropKeyString, "");
    return a;
}

FocusArgs focusArgs(const PropertySet& in)
{
    FocusArgs a;
    a.time = in.getDoubleOr(kOfxPropTime, 0.0);
    a.renderScale = readPoint(in, kOfxImageEffectPropRenderScale, 1.0);
    a.pixelScale = readPoint(in, kOfxInteractPropPixelScale, 1.0);
    a.backGroundColour = readColour(in);
    return a;
}

// True means the overlay consumed the event. False returns reply-default, so the host applies its
// own default behaviour.
OfxStatus handled(bool used)
{
    return used ? kOfxStatOK : kOfxStatReplyDefault;
}

// Describe and create-instance are tested before any instance lookup because no OverlayInteract
// exists for them yet. Every other action, known or not, first needs a registered instance and
// otherwise fails with a bad-handle status.
OfxStatus dispatch(const char* action, const void* handle, const PropertySet& in, EffectOverlayDescriptor& descriptor)
{
    if (std::strcmp(action, kOfxActionDescribe) == 0) return kOfxStatOK;
    if (std::strcmp(action, kOfxActionCreateInstance) == 0) {
        OfxInteractHandle interactHandle = static_cast<OfxInteractHandle>(const_cast<void*>(handle));
        PropertySet props(interactProperties(interactHandle));
        if (!props.isValid()) return kOfxStatErrBadHandle;
        // The descriptor's instance registers itself in instance data from the OverlayInteract
        // constructor, which is how retrieveInteract finds it. A null result is reported as a
        // failure.
        OverlayInteract* interact = descriptor.createInstance(interactHandle, effectOf(props));
        if (!interact) return kOfxStatFailed;
        return kOfxStatOK;
    }
    OverlayInteract* interact = retrieveInteract(handle);
    if (!interact) return kOfxStatErrBadHandle;
    if (std::strcmp(action, kOfxActionDestroyInstance) == 0) {
        // The destructor clears instance data. A later action on the same handle then gets a
        // bad-handle status rather than a deleted object.
        delete interact;
        return kOfxStatOK;
    }
    if (std::strcmp(action, kOfxInteractActionDraw) == 0) {
        // Overlays draw only through the Draw Suite: without it, or without
        // a context (a host that calls the overlay to draw with OpenGL), the
        // overlay is not asked to draw and the draw is not handled.
        const DrawArgs args = drawArgs(in);
        if (!getDrawSuite() || !args.context) return kOfxStatReplyDefault;
        return handled(interact->draw(args));
    }
    // Pen, key and focus events go straight to the overlay, with no draw-suite check.
    if (std::strcmp(action, kOfxInteractActionPenMotion) == 0) return handled(interact->penMotion(penArgs(in)));
    if (std::strcmp(action, kOfxInteractActionPenDown) == 0) return handled(interact->penDown(penArgs(in)));
    if (std::strcmp(action, kOfxInteractActionPenUp) == 0) return handled(interact->penUp(penArgs(in)));
    if (std::strcmp(action, kOfxInteractActionKeyDown) == 0) return handled(interact->keyDown(keyArgs(in)));
    if (std::strcmp(action, kOfxInteractActionKeyUp) == 0) return handled(interact->keyUp(keyArgs(in)));
    if (std::strcmp(action, kOfxInteractActionKeyRepeat) == 0) return handled(interact->keyRepeat(keyArgs(in)));
    if (std::strcmp(action, kOfxInteractActionGainFocus) == 0) return handled(interact->gainFocus(focusArgs(in)));
    if (std::strcmp(action, kOfxInteractActionLoseFocus) == 0) return handled(interact->loseFocus(focusArgs(in)));
    // An action that is recognised nowhere above, on a valid instance, is left to the host.
    return kOfxStatReplyDefault;
}

}  // namespace

// _effect is initialised from _interactProperties, so it relies on the header declaring
// _interactProperties before _effect. The constructor then stores this object in instance data so
// that dispatch can find it.
OverlayInteract::OverlayInteract(OfxInteractHandle handle)
    : _interactHandle(handle), _interactProperties(interactProperties(handle)), _effect(effectOf(_interactProperties))
{
    if (_interactProperties.isValid()) _interactProperties.setPointer(kOfxPropInstanceData, this);
}

OverlayInteract::~OverlayInteract()
{
    // Clears the stored pointer, so retrieveInteract yields null for this handle from now on.
    if (_interactProperties.isValid()) _interactProperties.trySetPointer(kOfxPropInstanceData, nullptr);
}

// Each default handler returns false, so any event a subclass does not override is reported to the
// host as not handled.
bool OverlayInteract::draw(const DrawArgs&)
{
    return false;
}
bool OverlayInteract::penMotion(const PenArgs&)
{
    return false;
}
bool OverlayInteract::penDown(const PenArgs&)
{
    return false;
}
bool OverlayInteract::penUp(const PenArgs&)
{
    return false;
}
bool OverlayInteract::keyDown(const KeyArgs&)
{
    return false;
}
bool OverlayInteract::keyUp(const KeyArgs&)
{
    return false;
}
bool OverlayInteract::keyRepeat(const KeyArgs&)
{
    return false;
}
bool OverlayInteract::gainFocus(const FocusArgs&)
{
    return false;
}
bool OverlayInteract::loseFocus(const FocusArgs&)
{
    return false;
}

void OverlayInteract::requestRedraw() const
{
    const OfxInteractSuiteV1* suite = Private::suites().interact;
    // The host's status is ignored. With no suite or a null handle nothing happens.
    if (suite && _interactHandle) suite->interactRedraw(_interactHandle);
}

namespace Private {

OfxStatus interactMainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                            OfxPropertySetHandle /*outArgs*/, EffectOverlayDescriptor& (*descriptor)())
{
    // A null action is rejected here because strcmp in dispatch would otherwise read through it.
    if (!action) return kOfxStatErrBadHandle;
    try {
        // descriptor() is called inside the try, so an exception from building the static
        // descriptor on first use is caught as well.
        return dispatch(action, handle, PropertySet(inArgs), descriptor());
    } catch (...) {
        // Converts the exception in flight into a status for this action, so nothing unwinds into
        // the host.
        return statusOfCurrentException(action);
    }
}

}  // namespace Private
}  // namespace OFX
