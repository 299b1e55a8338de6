// 3 x 3 box blur: reads through a clamped, linearly filtered texture with
// normalised coordinates at texel centres and writes through a surface, the
// way the effect's kernels do. Compiled for both backends.

#include "gpu/Device.h"

__device__ float4 addScaled(float4 sum, float4 value, float weight)
{
    return make_float4(sum.x + value.x * weight, sum.y + value.y * weight, sum.z + value.z * weight,
                       sum.w + value.w * weight);
}

__global__ void boxBlurKernel(cudaTextureObject_t source, cudaSurfaceObject_t destination, int width, int height)
{
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    const int y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    if (x >= width || y >= height) return;

    float4 sum = make_float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const float u = (static_cast<float>(x + dx) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y + dy) + 0.5f) / static_cast<float>(height);
            sum = addScaled(sum, tex2D<float4>(source, u, v), 1.0f / 9.0f);
        }
    }
    surf2Dwrite(sum, destination, x * static_cast<int>(sizeof(float4)), y);
}

VITREL_KERNEL_ENTRY(boxBlurKernel)
