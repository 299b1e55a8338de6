#pragma once
// GCC vectors of one pixel per lane, for the CPU forms of kernels that
// compute several pixels of a row at once (CpuNoiseLanes.h, CpuJfaRun.h):
// eight lanes fill an AVX register in the x86-64-v3 build and a pair of SSE
// registers in the baseline.

#include <xmmintrin.h>

#include <cstdint>
#include <cstring>

namespace glass_cpu {

constexpr int laneCount = 8;

using FloatLanes = float __attribute__((vector_size(laneCount * sizeof(float))));
using IntLanes = int __attribute__((vector_size(laneCount * sizeof(int))));
using DoubleLanes = double __attribute__((vector_size(laneCount * sizeof(double))));

// The IEEE square root per lane, by SSE's sqrtps (any x86-64 has it), on the
// two halves in registers: halves stored and reloaded whole stall on the
// store.
inline FloatLanes sqrtLanes(FloatLanes x)
{
    static_assert(laneCount == 8, "two SSE registers");
    const __m128 low = _mm_sqrt_ps(__builtin_shufflevector(x, x, 0, 1, 2, 3));
    const __m128 high = _mm_sqrt_ps(__builtin_shufflevector(x, x, 4, 5, 6, 7));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

// Whether any lane of a comparison's result is true.
inline bool anyLane(const IntLanes& mask)
{
    std::uint64_t words[laneCount / 2];
    std::memcpy(words, &mask, sizeof words);
    return (words[0] | words[1] | words[2] | words[3]) != 0;
}

}  // namespace glass_cpu
