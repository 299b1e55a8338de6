#pragma once

// Overlay interacts: the on-screen controls an effect draws over the host's
// viewer. Drawing goes through the host's Draw Suite with the draw context
// passed in DrawArgs; without the suite (or without a context) the overlay's
// draw is not called and the host is told the draw was not handled.

#include <string>

#include "ofx/OfxApi.h"
#include "ofx/PropertySet.h"

namespace OFX {

class ImageEffect;

struct DrawArgs {
    double time = 0.0;
    OfxPointD renderScale = {1.0, 1.0};
    // Canonical size of one screen pixel.
    OfxPointD pixelScale = {1.0, 1.0};
    OfxRGBColourD backGroundColour = {0.0, 0.0, 0.0};
    // The Draw Suite's context; draw is only called with one.
    OfxDrawContextHandle context = nullptr;
};

struct PenArgs {
    double time = 0.0;
    OfxPointD renderScale = {1.0, 1.0};
    OfxPointD pixelScale = {1.0, 1.0};
    OfxRGBColourD backGroundColour = {0.0, 0.0, 0.0};
    // Canonical coordinates.
    OfxPointD penPosition = {0.0, 0.0};
    // Viewport pixels, (0, 0) bottom-left.
    OfxPointI penViewportPosition = {0, 0};
    double penPressure = 0.0;
};

struct KeyArgs {
    double time = 0.0;
    OfxPointD renderScale = {1.0, 1.0};
    int keySymbol = 0;
    std::string keyString;
};

struct FocusArgs {
    double time = 0.0;
    OfxPointD renderScale = {1.0, 1.0};
    OfxPointD pixelScale = {1.0, 1.0};
    OfxRGBColourD backGroundColour = {0.0, 0.0, 0.0};
};

// One overlay instance per effect instance and view. Each event returns
// true when the overlay used it; the defaults use nothing.
class OverlayInteract {
public:
    explicit OverlayInteract(OfxInteractHandle handle);
    virtual ~OverlayInteract();
    OverlayInteract(const OverlayInteract&) = delete;
    OverlayInteract& operator=(const OverlayInteract&) = delete;

    virtual bool draw(const DrawArgs& args);
    virtual bool penMotion(const PenArgs& args);
    virtual bool penDown(const PenArgs& args);
    virtual bool penUp(const PenArgs& args);
    virtual bool keyDown(const KeyArgs& args);
    virtual bool keyUp(const KeyArgs& args);
    virtual bool keyRepeat(const KeyArgs& args);
    virtual bool gainFocus(const FocusArgs& args);
    virtual bool loseFocus(const FocusArgs& args);

    // Asks the host to redraw this overlay; a no-op without the interact suite.
    void requestRedraw() const;

    OfxInteractHandle getHandle() const { return _interactHandle; }
    const PropertySet& getPropertySet() const { return _interactProperties; }
    ImageEffect* getEffect() const { return _effect; }

protected:
    OfxInteractHandle _interactHandle;
    PropertySet _interactProperties;
    // The effect instance this overlay belongs to; null if the host named none.
    ImageEffect* _effect;
};

// Installed on an effect descriptor to give the effect an overlay; creates
// one OverlayInteract per interact instance the host asks for.
class EffectOverlayDescriptor {
public:
    virtual ~EffectOverlayDescriptor() = default;
    virtual OverlayInteract* createInstance(OfxInteractHandle handle, ImageEffect* effect) = 0;
    virtual OfxPluginEntryPoint* getMainEntry() const = 0;
};

namespace Private {
// Dispatches one interact action; never lets an exception escape, not even
// one from making the descriptor, which `descriptor` does on first use.
OfxStatus interactMainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                            OfxPropertySetHandle outArgs, EffectOverlayDescriptor& (*descriptor)());
}  // namespace Private

// DESC is the class deriving from this template (it must be default
// constructible); INSTANCE is built with (OfxInteractHandle, ImageEffect*).
template <class DESC, class INSTANCE>
class DefaultEffectOverlayDescriptor : public EffectOverlayDescriptor {
public:
    OverlayInteract* createInstance(OfxInteractHandle handle, ImageEffect* effect) override
    {
        return new INSTANCE(handle, effect);
    }
    OfxPluginEntryPoint* getMainEntry() const override { return &overlayMain; }

private:
    static EffectOverlayDescriptor& descriptor()
    {
        static DESC instance;
        return instance;
    }
    static OfxStatus overlayMain(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                                 OfxPropertySetHandle outArgs)
    {
        return Private::interactMainEntry(action, handle, inArgs, outArgs, &descriptor);
    }
};

}  // namespace OFX
