/*
 * Holds one aligned block for imageMemoryAlloc and keeps a nesting count of locks; the block is
 * released with std::free when the object is destroyed.
 */
#include "ImageMemory.h"

#include <cstdlib>
#include <new>

#include "AlignedMemory.h"

namespace vitrel {
namespace host {

void ImageMemory::Free::operator()(void* p) const
{
    std::free(p);
}

ImageMemory::ImageMemory(std::size_t bytes) : data_(suites::allocateAligned(bytes))
{
    if (!data_) {
        throw std::bad_alloc();
    }
}

void* ImageMemory::lock()
{
    ++locks_;
    return data_.get();
}

bool ImageMemory::unlock()
{
    // Decrements only from a positive count, so an unmatched unlock leaves zero rather than going
    // negative.
    int locks = locks_.load();
    do {
        if (locks == 0) {
            return false;
        }
    } while (!locks_.compare_exchange_weak(locks, locks - 1));
    return true;
}

}  // namespace host
}  // namespace vitrel
