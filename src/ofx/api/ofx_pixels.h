/*
 * Declares eight colour structs, RGBA and RGB, each with unsigned char, unsigned short, float or
 * double components, for passing colours and pixels across the C boundary. They hold only data.
 * The checks below fix each struct's size to its component count times its component size with no
 * padding, so arrays of them can be read as packed component buffers.
 */
#ifndef VITREL_OFX_PIXELS_H
#define VITREL_OFX_PIXELS_H

/* OFX C API: pixel and colour structs (components in R, G, B, A order). */

#include "ofx/api/ofx_core.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxRGBAColourB {
    unsigned char r, g, b, a;
} OfxRGBAColourB;

typedef struct OfxRGBAColourS {
    unsigned short r, g, b, a;
} OfxRGBAColourS;

typedef struct OfxRGBAColourF {
    float r, g, b, a;
} OfxRGBAColourF;

typedef struct OfxRGBAColourD {
    double r, g, b, a;
} OfxRGBAColourD;

typedef struct OfxRGBColourB {
    unsigned char r, g, b;
} OfxRGBColourB;

typedef struct OfxRGBColourS {
    unsigned short r, g, b;
} OfxRGBColourS;

typedef struct OfxRGBColourF {
    float r, g, b;
} OfxRGBColourF;

typedef struct OfxRGBColourD {
    double r, g, b;
} OfxRGBColourD;

#ifdef __cplusplus
}
#endif

OFX_ABI_CHECK(sizeof(OfxRGBAColourB) == 4 && offsetof(OfxRGBAColourB, a) == 3, "OfxRGBAColourB layout");
OFX_ABI_CHECK(sizeof(OfxRGBAColourS) == 8 && offsetof(OfxRGBAColourS, a) == 6, "OfxRGBAColourS layout");
OFX_ABI_CHECK(sizeof(OfxRGBAColourF) == 16 && offsetof(OfxRGBAColourF, a) == 12, "OfxRGBAColourF layout");
OFX_ABI_CHECK(sizeof(OfxRGBAColourD) == 32 && offsetof(OfxRGBAColourD, a) == 24, "OfxRGBAColourD layout");
/* RGB structs must be exactly three components wide, e.g. 3 bytes for OfxRGBColourB and 24 bytes
   for OfxRGBColourD, so a compiler that pads them to four components fails here. */
OFX_ABI_CHECK(sizeof(OfxRGBColourB) == 3 && offsetof(OfxRGBColourB, b) == 2, "OfxRGBColourB layout");
OFX_ABI_CHECK(sizeof(OfxRGBColourS) == 6 && offsetof(OfxRGBColourS, b) == 4, "OfxRGBColourS layout");
OFX_ABI_CHECK(sizeof(OfxRGBColourF) == 12 && offsetof(OfxRGBColourF, b) == 8, "OfxRGBColourF layout");
OFX_ABI_CHECK(sizeof(OfxRGBColourD) == 24 && offsetof(OfxRGBColourD, b) == 16, "OfxRGBColourD layout");

#endif /* VITREL_OFX_PIXELS_H */
