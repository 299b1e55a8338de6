/*
 * Declares two optional progress suites and the timeline suite as tables of three function
 * pointers each. The two progress versions have the same slot layout and the same update and end
 * signatures. Only progressStart differs: V2 takes a message and a messageId where V1 takes a
 * single label, so a caller must know which version it holds before calling start.
 */
#ifndef VITREL_OFX_PROGRESS_H
#define VITREL_OFX_PROGRESS_H

/* OFX C API: the optional progress suite (V2 first, then V1) and the timeline suite. */

#include "ofx/api/ofx_core.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOfxProgressSuite "OfxProgressSuite"
#define kOfxTimeLineSuite "OfxTimeLineSuite"

typedef struct OfxProgressSuiteV1 {
    OfxStatus (*progressStart)(void* effectInstance, const char* label);
    OfxStatus (*progressUpdate)(void* effectInstance, double progress);
    OfxStatus (*progressEnd)(void* effectInstance);
} OfxProgressSuiteV1;

typedef struct OfxProgressSuiteV2 {
    OfxStatus (*progressStart)(void* effectInstance, const char* message, const char* messageId);
    OfxStatus (*progressUpdate)(void* effectInstance, double progress);
    OfxStatus (*progressEnd)(void* effectInstance);
} OfxProgressSuiteV2;

typedef struct OfxTimeLineSuiteV1 {
    OfxStatus (*getTime)(void* instance, double* time);
    OfxStatus (*gotoTime)(void* instance, double time);
    /* Returns the first and last time together through two out-pointers in one call. */
    OfxStatus (*getTimeBounds)(void* instance, double* firstTime, double* lastTime);
} OfxTimeLineSuiteV1;

#ifdef __cplusplus
}
#endif

/* All three tables are three 8-byte slots, but equal layout does not make V1 and V2
   interchangeable, because their first slots have different signatures. */
OFX_ABI_CHECK(sizeof(OfxProgressSuiteV1) == 3 * 8 && offsetof(OfxProgressSuiteV1, progressEnd) == 2 * 8,
              "OfxProgressSuiteV1 layout");
OFX_ABI_CHECK(sizeof(OfxProgressSuiteV2) == 3 * 8 && offsetof(OfxProgressSuiteV2, progressEnd) == 2 * 8,
              "OfxProgressSuiteV2 layout");
OFX_ABI_CHECK(sizeof(OfxTimeLineSuiteV1) == 3 * 8 && offsetof(OfxTimeLineSuiteV1, getTimeBounds) == 2 * 8,
              "OfxTimeLineSuiteV1 layout");

#endif /* VITREL_OFX_PROGRESS_H */
