#pragma once

// A block of image memory from imageMemoryAlloc: 16-byte aligned, locked and
// unlocked in nested pairs.

#include <atomic>
#include <cstddef>
#include <memory>

namespace vitrel {
namespace host {

class ImageMemory {
public:
    explicit ImageMemory(std::size_t bytes);

    void* lock();
    // False when the block was not locked.
    bool unlock();

private:
    struct Free {
        void operator()(void* p) const;
    };
    std::unique_ptr<void, Free> data_;
    // Render threads may lock and unlock the same block.
    std::atomic<int> locks_{0};
};

}  // namespace host
}  // namespace vitrel
