// The memory suite. Blocks are tracked, so freeing a pointer the host did
// not hand out (or freeing twice) is answered with an error, not a crash.

#include <cstdlib>

#include "AlignedMemory.h"
#include "SuiteSupport.h"
#include "host/LiveHandles.h"
#include "host/Effect.h"
#include "host/Suites.h"
#include "ofx/api/ofx_memory.h"

namespace vitrel {
namespace host {
namespace suites {

namespace {

LiveHandles<void>& blocks()
{
    static LiveHandles<void> live;
    return live;
}

OfxStatus memoryAlloc(void* handle, size_t bytes, void** data)
{
    return guarded("memoryAlloc", [&]() {
        if (handle != nullptr && Effect::fromHandle(handle) == nullptr) {
            return fault("memoryAlloc", kOfxStatErrBadHandle, "not an image effect");
        }
        if (data == nullptr) return fault("memoryAlloc", kOfxStatErrValue, "no place for the result");
        void* block = allocateAligned(bytes);
        if (block == nullptr) {
            *data = nullptr;
            return refuse("memoryAlloc", kOfxStatErrMemory, "cannot allocate " + std::to_string(bytes) + " bytes");
        }
        blocks().add(block);
        *data = block;
        return kOfxStatOK;
    });
}

OfxStatus memoryFree(void* data)
{
    return guarded("memoryFree", [&]() {
        if (!blocks().remove(data)) {
            return fault("memoryFree", kOfxStatErrBadHandle, "not a block from memoryAlloc (freed twice?)");
        }
        std::free(data);
        return kOfxStatOK;
    });
}

const OfxMemorySuiteV1 table = {memoryAlloc, memoryFree};

}  // namespace

const OfxMemorySuiteV1* memory()
{
    return &table;
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
