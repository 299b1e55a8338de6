#include "ImageMemory.h"

#include <cstdlib>
#include <new>

namespace vitrel {
namespace host {

namespace {
constexpr std::size_t kAlignment = 16;
}

void ImageMemory::Free::operator()(void* p) const
{
    std::free(p);
}

ImageMemory::ImageMemory(std::size_t bytes)
{
    // aligned_alloc wants a multiple of the alignment, and at least one block.
    const std::size_t rounded = bytes == 0 ? kAlignment : (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (rounded < bytes) {
        throw std::bad_alloc();
    }
    data_.reset(std::aligned_alloc(kAlignment, rounded));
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
    if (locks_ == 0) {
        return false;
    }
    --locks_;
    return true;
}

}  // namespace host
}  // namespace vitrel
