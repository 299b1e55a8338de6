// Test kernel: row y of the output samples bundled resource y of the block,
// one period to the right of the texture (u from 1 to 2) on the centre line
// of its first row, so the texture's filter and address mode decide the texels.

#include "gpu/Device.h"
#include "render/KernelArguments.h"

__global__ void sample_resourceKernel(vitrel::SystemParameters system, vitrel::PipelineParameters, cudaTextureObject_t,
                                      vitrel::SourceConnections, cudaSurfaceObject_t output, vitrel::AnimatedParameters,
                                      vitrel::BundledResources bundled)
{
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    const int y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    if (x >= system.width || y >= system.height) return;
    float4 texel = make_float4(0.0f, 0.0f, 0.0f, 0.0f);
    if (y < bundled.resourceCount) {
        const vitrel::BundledResource& resource = bundled.resources[y];
        const float u = 1.0f + (static_cast<float>(x) + 0.5f) / static_cast<float>(system.width);
        const float v = 0.5f / static_cast<float>(resource.height);
        texel = tex2D<float4>(resource.textureObject, u, v);
    }
    surf2Dwrite(texel, output, x * static_cast<int>(sizeof(float4)), y);
}

VITREL_KERNEL_ENTRY(sample_resourceKernel)
