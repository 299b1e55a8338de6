/*
 * Allocates and frees the 512-byte aligned blocks behind device storage.
 */
#include "gpu/CpuObjects.h"

#include <cstdlib>
#include <new>

namespace gpu::cpu {

std::shared_ptr<Storage> Storage::allocate(std::size_t size)
{
    constexpr std::size_t alignment = 512;
    // aligned_alloc needs a size that is a multiple of the alignment, so 1000 rounds to 1024; a
    // size so large that rounding wraps past the maximum comes out smaller and fails.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (rounded < size) return nullptr;
    auto* data = static_cast<unsigned char*>(std::aligned_alloc(alignment, rounded));
    if (!data) return nullptr;
    try {
        return std::shared_ptr<Storage>(new Storage(data, size));
    } catch (const std::bad_alloc&) {
        std::free(data);
        return nullptr;
    }
}

Storage::~Storage()
{
    std::free(bytes);
}

}  // namespace gpu::cpu
