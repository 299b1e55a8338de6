#pragma once

// Memory blocks handed to plug-ins, by the memory suite and as image memory.

#include <cstddef>

namespace vitrel {
namespace host {
namespace suites {

// 16-byte alignment: enough for any pixel or vector type a plug-in keeps in a block.
constexpr std::size_t kBlockAlignment = 16;

// A block of at least `bytes` (one alignment unit for 0), to be released
// with std::free; nullptr when there is not enough memory.
void* allocateAligned(std::size_t bytes);

}  // namespace suites
}  // namespace host
}  // namespace vitrel
