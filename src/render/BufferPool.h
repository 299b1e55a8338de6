#pragma once
// An instance's render buffer managers, one per host output buffer (keyed by
// the buffer's pixel address), so that a host cycling through a few output
// buffers finds its ping-pong images ready. The pool holds 4 to 16 managers,
// as many as a 2000 MB budget allows, and evicts the least recently used one
// when a new buffer arrives at a full pool.

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>

#include "gpu/Runtime.h"
#include "render/RenderBufferManager.h"

namespace vitrel {

class BufferPool {
public:
    // The manager for `dstImgBuffer`, created (uninitialised) on a miss.
    // `pipelineCount` is the number of result buffers the instance holds now.
    RenderBufferManager* getOrCreateBufferMgr(gpu::Runtime& runtime, const void* dstImgBuffer, int width, int height,
                                              std::size_t pipelineCount);

    // Entries that fit the budget when each holds one width x height
    // ping-pong pair and shares out `pipelineCount` result buffers.
    static std::size_t calculateMaxPoolSize(int width, int height, std::size_t pipelineCount);

    std::size_t size();
    // Releases every manager and its device images.
    void clear();

private:
    struct PoolEntry {
        std::unique_ptr<RenderBufferManager> manager;
        int lastUsedFrame = 0;
    };

    std::mutex poolLock;
    std::map<const void*, PoolEntry> bufferPool;
    int frameCounter = 0;
};

}  // namespace vitrel
