#include "AlignedMemory.h"

#include <cstdlib>

namespace vitrel {
namespace host {
namespace suites {

void* allocateAligned(std::size_t bytes)
{
    // aligned_alloc wants a multiple of the alignment, and at least one unit.
    const std::size_t rounded =
        bytes == 0 ? kBlockAlignment : (bytes + kBlockAlignment - 1) / kBlockAlignment * kBlockAlignment;
    return rounded < bytes ? nullptr : std::aligned_alloc(kBlockAlignment, rounded);
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
