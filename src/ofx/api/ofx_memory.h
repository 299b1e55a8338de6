/*
 * Declares the memory suite's name and its two-slot table: memoryAlloc returns a block through
 * allocatedData and memoryFree releases it. The layout check assumes 8-byte pointers.
 */
#ifndef VITREL_OFX_MEMORY_H
#define VITREL_OFX_MEMORY_H

/* OFX C API: the memory suite (host-managed general-purpose memory). */

#include "ofx/api/ofx_core.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOfxMemorySuite "OfxMemorySuite"

typedef struct OfxMemorySuiteV1 {
    OfxStatus (*memoryAlloc)(void* handle, size_t nBytes, void** allocatedData);
    OfxStatus (*memoryFree)(void* allocatedData);
} OfxMemorySuiteV1;

#ifdef __cplusplus
}
#endif

OFX_ABI_CHECK(sizeof(OfxMemorySuiteV1) == 2 * 8 && offsetof(OfxMemorySuiteV1, memoryFree) == 8,
              "OfxMemorySuiteV1 layout");

#endif /* VITREL_OFX_MEMORY_H */
