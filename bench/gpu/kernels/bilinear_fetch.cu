// Many bilinear fetches per thread between texel centres, summed and written
// once, so that a launch's time is dominated by texture filtering.

#include "gpu/Device.h"

__global__ void bilinearFetchKernel(cudaTextureObject_t source, cudaSurfaceObject_t destination, int width, int height,
                                    int fetches)
{
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    const int y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    if (x >= width || y >= height) return;

    float4 sum = make_float4(0.0f, 0.0f, 0.0f, 0.0f);
    const float v = (static_cast<float>(y) + 0.3f) / static_cast<float>(height);
    for (int k = 0; k < fetches; ++k) {
        const float u = (static_cast<float>(x) + 0.2f + 0.37f * static_cast<float>(k)) / static_cast<float>(width);
        const float4 texel = tex2D<float4>(source, u, v);
        sum = make_float4(sum.x + texel.x, sum.y + texel.y, sum.z + texel.z, sum.w + texel.w);
    }
    surf2Dwrite(sum, destination, x * static_cast<int>(sizeof(float4)), y);
}

VITREL_KERNEL_ENTRY(bilinearFetchKernel)
