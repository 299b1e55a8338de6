/*
 * Declares the names a host and a plugin share for interacts: an opaque handle type, the suite
 * name, action and property strings, and the three-function interact suite table. Nothing here
 * runs. Both sides match these strings by value when they dispatch actions or look up properties,
 * so the string a macro expands to is what must agree, not the macro name. The suite struct is a
 * table of function pointers, and its size and member offsets are checked at the end so that its
 * layout stays fixed.
 */
#ifndef VITREL_OFX_INTERACT_H
#define VITREL_OFX_INTERACT_H

/*
 * OFX C API: interacts (overlays drawn over the host's viewer and custom
 * parameter widgets), their actions, properties and the interact suite.
 */

#include "ofx/api/ofx_core.h"
#include "ofx/api/ofx_keysyms.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pointer to an incomplete struct, so plugin code can hold and pass the handle but never look
   inside it; it is only handed back to suite functions. */
typedef struct OfxInteract* OfxInteractHandle;

#define kOfxInteractSuite "OfxInteractSuite"

/* ---- Actions sent to an interact's entry point ---- */

#define kOfxActionDescribeInteract kOfxActionDescribe
/* These reuse the general action strings, as the describe alias above does, so an interact's entry
   point receives the same strings an effect's entry point would for create and destroy. */
#define kOfxActionCreateInstanceInteract kOfxActionCreateInstance
#define kOfxActionDestroyInstanceInteract kOfxActionDestroyInstance
/* Interact-specific actions; an entry point compares the incoming action string with these values
   to choose a handler. */
#define kOfxInteractActionDraw "OfxInteractActionDraw"
#define kOfxInteractActionPenMotion "OfxInteractActionPenMotion"
#define kOfxInteractActionPenDown "OfxInteractActionPenDown"
#define kOfxInteractActionPenUp "OfxInteractActionPenUp"
#define kOfxInteractActionKeyDown "OfxInteractActionKeyDown"
#define kOfxInteractActionKeyUp "OfxInteractActionKeyUp"
#define kOfxInteractActionKeyRepeat "OfxInteractActionKeyRepeat"
#define kOfxInteractActionGainFocus "OfxInteractActionGainFocus"
#define kOfxInteractActionLoseFocus "OfxInteractActionLoseFocus"

/* ---- Properties ---- */

#define kOfxInteractPropSlaveToParam "OfxInteractPropSlaveToParam"
#define kOfxInteractPropPixelScale "OfxInteractPropPixelScale"
#define kOfxInteractPropBackgroundColour "OfxInteractPropBackgroundColour"
#define kOfxInteractPropSuggestedColour "OfxInteractPropSuggestedColour"
#define kOfxInteractPropPenPosition "OfxInteractPropPenPosition"
#define kOfxInteractPropPenViewportPosition "OfxInteractPropPenViewportPosition"
#define kOfxInteractPropPenPressure "OfxInteractPropPenPressure"
#define kOfxInteractPropBitDepth "OfxInteractPropBitDepth"
#define kOfxInteractPropHasAlpha "OfxInteractPropHasAlpha"
#define kOfxInteractPropDrawContext "OfxInteractPropDrawContext"
/* Removed from the API; the string differs from the macro name. */
#define kOfxInteractPropViewportSize "OfxInteractPropViewport"
/* These strings really begin with "k". */
#define kOfxPropKeySym "kOfxPropKeySym"
#define kOfxPropKeyString "kOfxPropKeyString"

/* Table of function pointers read by position, so its members must not be reordered or have
   members inserted between them. */
typedef struct OfxInteractSuiteV1 {
    OfxStatus (*interactSwapBuffers)(OfxInteractHandle interactInstance);
    OfxStatus (*interactRedraw)(OfxInteractHandle interactInstance);
    /* The property set comes back through the out-parameter, while the OfxStatus return only
       reports success or failure. */
    OfxStatus (*interactGetPropertySet)(OfxInteractHandle interactInstance, OfxPropertySetHandle* property);
} OfxInteractSuiteV1;

#ifdef __cplusplus
}
#endif

/* Assumes 8-byte function pointers: three slots make 24 bytes and the third slot starts at byte
   16, so the check fails on a target where pointers have another size. */
OFX_ABI_CHECK(sizeof(OfxInteractSuiteV1) == 3 * 8 && offsetof(OfxInteractSuiteV1, interactGetPropertySet) == 2 * 8,
              "OfxInteractSuiteV1 layout");

#endif /* VITREL_OFX_INTERACT_H */
