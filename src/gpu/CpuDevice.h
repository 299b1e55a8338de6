#pragma once
// What CPU-compiled kernel code calls into: the built-in indices of the thread
// that runs, texture fetches and surface accesses resolved against the CPU
// backend that launched the kernel, and the call of a kernel from a launch's
// argument array.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "gpu/CudaTypes.h"
#include "gpu/VectorTypes.h"

namespace gpu::cpu {

// Each CPU thread that runs kernel code sees its own indices.
inline thread_local uint3 threadIdx{0, 0, 0};
inline thread_local uint3 blockIdx{0, 0, 0};
inline thread_local dim3 blockDim{1, 1, 1};
inline thread_local dim3 gridDim{1, 1, 1};

// Fetches through handle 0 or an unknown handle return (0, 0, 0, 0).
float4 textureFetch2D(cudaTextureObject_t texture, float x, float y);
float4 textureFetch1D(cudaTextureObject_t texture, int index);

// x is a byte offset. Out-of-range accesses follow the boundary mode; a trap
// fails the launch with cudaErrorLaunchFailure, a misaligned x with
// cudaErrorMisalignedAddress.
void surfaceWrite(cudaSurfaceObject_t surface, int x, int y, cudaSurfaceBoundaryMode mode, const void* value,
                  std::size_t size);
void surfaceRead(cudaSurfaceObject_t surface, int x, int y, cudaSurfaceBoundaryMode mode, void* value,
                 std::size_t size);

template <typename... Params, std::size_t... I>
void invokeKernelWith(void (*kernel)(Params...), void** args, std::index_sequence<I...>)
{
    (void)args;  // a kernel without parameters reads none
    kernel(*static_cast<std::remove_cv_t<std::remove_reference_t<Params>>*>(args[I])...);
}

// Calls the kernel with copies of the launch's arguments, as CUDA passes them.
template <typename... Params>
void invokeKernel(void (*kernel)(Params...), void** args)
{
    invokeKernelWith(kernel, args, std::index_sequence_for<Params...>{});
}

}  // namespace gpu::cpu
