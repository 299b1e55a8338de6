/*
 * Sizes and serves the pool of RenderBufferManager objects under one mutex. getOrCreateBufferMgr
 * looks up the manager for an output address; on a miss it asks calculateMaxPoolSize for the
 * capacity at the current resolution, evicts the least recently used entry when the pool is full
 * and creates a new manager. Recency is a counter bumped on every lookup, not a count of rendered
 * frames.
 */
#include "render/BufferPool.h"

#include <algorithm>
#include <atomic>

#include "log/Logger.h"

namespace vitrel {

namespace {

constexpr std::size_t budgetMB = 2000;
constexpr std::size_t minimumEntries = 4;
constexpr std::size_t maximumEntries = 16;

}  // namespace

std::size_t BufferPool::calculateMaxPoolSize(int width, int height, std::size_t pipelineCount)
{
    // Sizes are whole megabytes rounded down, so an image pair under 1 MB counts as 0 MB.
    const std::size_t pingPongMB =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel) >> 20;
    const std::size_t pipelineMB = pipelineCount * pingPongMB;
    const std::size_t entryMB = pingPongMB + pipelineMB;
    const std::size_t capacity =
        std::clamp(entryMB == 0 ? maximumEntries : budgetMB / entryMB, minimumEntries, maximumEntries);

    static std::atomic<bool> reported{false};
    // Only the first call in the process logs, with that call's numbers; later resolutions are not
    // reported.
    if (!reported.exchange(true)) {
        Logger::getInstance().logMessage(LogLevel::INFO,
                                         "💾 Pool capacity: %zu entries (entry=%zuMB: ping-pong=%zuMB + "
                                         "%zu×pipeline=%zuMB, budget=%zuMB, resolution=%dx%d)",
                                         capacity, entryMB, pingPongMB, pipelineCount, pingPongMB, budgetMB, width,
                                         height);
    }
    return capacity;
}

RenderBufferManager* BufferPool::getOrCreateBufferMgr(gpu::Runtime& runtime, const void* dstImgBuffer, int width,
                                                      int height, std::size_t pipelineCount)
{
    Logger& log = Logger::getInstance();
    std::lock_guard<std::mutex> lock(poolLock);
    // Counts every lookup, hit or miss.
    ++frameCounter;

    const auto hit = bufferPool.find(dstImgBuffer);
    if (hit != bufferPool.end()) {
        hit->second.lastUsedFrame = frameCounter;
        log.logMessage(LogLevel::DEBUG, "Buffer pool HIT for dstImgBuffer=%p (pool size=%zu)", dstImgBuffer,
                       bufferPool.size());
        // The pool keeps ownership; the pointer stays valid until its entry is evicted or clear()
        // runs.
        return hit->second.manager.get();
    }

    const std::size_t capacity = calculateMaxPoolSize(width, height, pipelineCount);
    // Capacity is recomputed on each miss, so it follows the current resolution; at most one entry
    // is removed per miss.
    if (bufferPool.size() >= capacity) {
        // The first entry in address order among the least recently used.
        const auto oldest = std::min_element(bufferPool.begin(), bufferPool.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsedFrame < b.second.lastUsedFrame;
        });
        log.logMessage(LogLevel::INFO, "Pool at cap (%zu) - LRU evicting entry last used frame %d (age=%d frames)",
                       capacity, oldest->second.lastUsedFrame, frameCounter - oldest->second.lastUsedFrame);
        bufferPool.erase(oldest);
    }

    // operator[] inserts a default entry for the new address, and its manager is set just after.
    PoolEntry& entry = bufferPool[dstImgBuffer];
    entry.manager = std::make_unique<RenderBufferManager>(runtime);
    entry.lastUsedFrame = frameCounter;
    log.logMessage(LogLevel::INFO,
                   "Buffer pool MISS - created RenderBufferManager for dstImgBuffer=%p (pool size now=%zu, cap=%zu)",
                   dstImgBuffer, bufferPool.size(), capacity);
    return entry.manager.get();
}

std::size_t BufferPool::size()
{
    std::lock_guard<std::mutex> lock(poolLock);
    return bufferPool.size();
}

void BufferPool::clear()
{
    std::lock_guard<std::mutex> lock(poolLock);
    // The managers are destroyed while the lock is held.
    bufferPool.clear();
}

}  // namespace vitrel
