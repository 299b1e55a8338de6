#ifndef VITREL_OFX_MESSAGE_H
#define VITREL_OFX_MESSAGE_H

/* OFX C API: the message suite (messages and persistent messages to the user). */

#include "ofx/api/ofx_core.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOfxMessageSuite "OfxMessageSuite"

#define kOfxMessageFatal "OfxMessageFatal"
#define kOfxMessageError "OfxMessageError"
#define kOfxMessageWarning "OfxMessageWarning"
#define kOfxMessageMessage "OfxMessageMessage"
#define kOfxMessageLog "OfxMessageLog"
#define kOfxMessageQuestion "OfxMessageQuestion"

typedef struct OfxMessageSuiteV1 {
    OfxStatus (*message)(void* handle, const char* messageType, const char* messageId, const char* format, ...);
} OfxMessageSuiteV1;

/* Version 2 starts with the same member, so one struct can serve both versions. */
typedef struct OfxMessageSuiteV2 {
    OfxStatus (*message)(void* handle, const char* messageType, const char* messageId, const char* format, ...);
    OfxStatus (*setPersistentMessage)(void* handle, const char* messageType, const char* messageId, const char* format,
                                      ...);
    OfxStatus (*clearPersistentMessage)(void* handle);
} OfxMessageSuiteV2;

#ifdef __cplusplus
}
#endif

OFX_ABI_CHECK(sizeof(OfxMessageSuiteV1) == 8, "OfxMessageSuiteV1 has 1 member");
OFX_ABI_CHECK(sizeof(OfxMessageSuiteV2) == 3 * 8 && offsetof(OfxMessageSuiteV2, message) == 0 &&
                  offsetof(OfxMessageSuiteV2, clearPersistentMessage) == 2 * 8,
              "OfxMessageSuiteV2 layout");

#endif /* VITREL_OFX_MESSAGE_H */
