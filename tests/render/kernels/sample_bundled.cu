// Thread x samples bundled resource x of the block at (u, v) and writes the
// texel to pixel (x, 0) of `out`, so tests see what a kernel reads.
#include "gpu/Device.h"
#include "render/KernelArguments.h"

__global__ void sample_bundledKernel(vitrel::BundledResources resources, float u, float v, cudaSurfaceObject_t out)
{
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    if (x >= resources.resourceCount) return;
    const float4 texel = tex2D<float4>(resources.resources[x].textureObject, u, v);
    surf2Dwrite(texel, out, x * static_cast<int>(sizeof(float4)), 0);
}

VITREL_KERNEL_ENTRY(sample_bundledKernel)
