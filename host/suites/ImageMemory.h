#pragma once

// A block of image memory from imageMemoryAlloc: 16-byte aligned, locked and
// unlocked in nested pairs.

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
    int lockCount() const { return locks_; }

private:
    struct Free {
        void operator()(void* p) const;
    };
    std::unique_ptr<void, Free> data_;
    int locks_ = 0;
};

}  // namespace host
}  // namespace vitrel
