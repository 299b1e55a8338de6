#ifndef VITREL_OFX_DRAW_H
#define VITREL_OFX_DRAW_H

/*
 * OFX C API: the Draw Suite, through which overlays registered as version 2
 * draw without OpenGL. Only usable inside the draw action, with the context
 * the host passes in kOfxInteractPropDrawContext. Points are in the overlay's
 * canonical image coordinates.
 */

#include "ofx/api/ofx_core.h"
#include "ofx/api/ofx_pixels.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxDrawContext* OfxDrawContextHandle;

#define kOfxDrawSuite "OfxDrawSuite"

typedef enum OfxStandardColour {
    kOfxStandardColourOverlayBackground = 0,
    kOfxStandardColourOverlayActive = 1,
    kOfxStandardColourOverlaySelected = 2,
    kOfxStandardColourOverlayDeselected = 3,
    kOfxStandardColourOverlayMarqueeFG = 4,
    kOfxStandardColourOverlayMarqueeBG = 5,
    kOfxStandardColourOverlayText = 6
} OfxStandardColour;

typedef enum OfxDrawLineStipplePattern {
    kOfxDrawLineStipplePatternSolid = 0,
    kOfxDrawLineStipplePatternDot = 1,
    kOfxDrawLineStipplePatternDash = 2,
    kOfxDrawLineStipplePatternAltDash = 3,
    kOfxDrawLineStipplePatternDotDash = 4
} OfxDrawLineStipplePattern;

typedef enum OfxDrawPrimitive {
    kOfxDrawPrimitiveLines = 0,     /* n points: n/2 separate segments */
    kOfxDrawPrimitiveLineStrip = 1, /* n points: n-1 connected segments */
    kOfxDrawPrimitiveLineLoop = 2,  /* n points: n segments, closed */
    kOfxDrawPrimitiveRectangle = 3, /* 2 opposite corners, filled */
    kOfxDrawPrimitivePolygon = 4,   /* n points, filled */
    kOfxDrawPrimitiveEllipse = 5    /* 2 corners of the bounding box, outline */
} OfxDrawPrimitive;

/* Flags for drawText's alignment argument. */
typedef enum OfxDrawTextAlignment {
    kOfxDrawTextAlignmentLeft = 0x0001,
    kOfxDrawTextAlignmentRight = 0x0002,
    kOfxDrawTextAlignmentTop = 0x0004,
    kOfxDrawTextAlignmentBottom = 0x0008,
    kOfxDrawTextAlignmentBaseline = 0x0010,
    kOfxDrawTextAlignmentCenterH = (kOfxDrawTextAlignmentLeft | kOfxDrawTextAlignmentRight),
    kOfxDrawTextAlignmentCenterV = (kOfxDrawTextAlignmentTop | kOfxDrawTextAlignmentBaseline)
} OfxDrawTextAlignment;

typedef struct OfxDrawSuiteV1 {
    OfxStatus (*getColour)(OfxDrawContextHandle context, OfxStandardColour std_colour, OfxRGBAColourF* colour);
    OfxStatus (*setColour)(OfxDrawContextHandle context, const OfxRGBAColourF* colour);
    OfxStatus (*setLineWidth)(OfxDrawContextHandle context, float width);
    OfxStatus (*setLineStipple)(OfxDrawContextHandle context, OfxDrawLineStipplePattern pattern);
    OfxStatus (*draw)(OfxDrawContextHandle context, OfxDrawPrimitive primitive, const OfxPointD* points,
                      int point_count);
    OfxStatus (*drawText)(OfxDrawContextHandle context, const char* text, const OfxPointD* pos, int alignment);
} OfxDrawSuiteV1;

#ifdef __cplusplus
}
#endif

OFX_ABI_CHECK(sizeof(OfxStandardColour) == 4 && sizeof(OfxDrawLineStipplePattern) == 4 && sizeof(OfxDrawPrimitive) == 4,
              "draw enums are int-sized");
OFX_ABI_CHECK(sizeof(OfxDrawSuiteV1) == 6 * 8 && offsetof(OfxDrawSuiteV1, draw) == 4 * 8 &&
                  offsetof(OfxDrawSuiteV1, drawText) == 5 * 8,
              "OfxDrawSuiteV1 layout");

#endif /* VITREL_OFX_DRAW_H */
