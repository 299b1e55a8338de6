// Small kernels that expose single device operations to the tests: one
// texture fetch or surface access per thread, with the coordinates given.

#include "gpu/Device.h"

// out[i] = tex2D<float4>(texture, coords[2i], coords[2i + 1])
__global__ void sampleKernel(cudaTextureObject_t texture, const float* coords, float4* out, int count)
{
    const int i = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    if (i >= count) return;
    out[i] = tex2D<float4>(texture, coords[2 * i], coords[2 * i + 1]);
}

// Writes value at byte column x, row y with the boundary mode, then reads it back.
__global__ void surfaceKernel(cudaSurfaceObject_t surface, int x, int y, int mode, float4 value, float4* readBack)
{
    const cudaSurfaceBoundaryMode boundary = static_cast<cudaSurfaceBoundaryMode>(mode);
    surf2Dwrite(value, surface, x, y, boundary);
    *readBack = surf2Dread<float4>(surface, x, y, boundary);
}

// Records the built-in indices each thread sees: one int4 (block x, block y,
// thread x, thread y) per thread of a width x height grid of threads.
__global__ void indexKernel(int4* out, int width)
{
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    const int y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    out[y * width + x] = make_int4(static_cast<int>(blockIdx.x), static_cast<int>(blockIdx.y),
                                   static_cast<int>(threadIdx.x), static_cast<int>(threadIdx.y));
}

VITREL_KERNEL_ENTRY(sampleKernel)
VITREL_KERNEL_ENTRY(surfaceKernel)
VITREL_KERNEL_ENTRY(indexKernel)
