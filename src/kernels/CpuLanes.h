#pragma once
// GCC vectors of one pixel per lane, for the CPU forms of kernels that
// compute several pixels of a row at once (CpuNoiseLanes.h, CpuJfaRun.h):
// eight lanes fill an AVX register in the x86-64-v3 build and a pair of SSE
// registers in the baseline.

namespace glass_cpu {

constexpr int laneCount = 8;

using FloatLanes = float __attribute__((vector_size(laneCount * sizeof(float))));
using IntLanes = int __attribute__((vector_size(laneCount * sizeof(int))));
using DoubleLanes = double __attribute__((vector_size(laneCount * sizeof(double))));

}  // namespace glass_cpu
