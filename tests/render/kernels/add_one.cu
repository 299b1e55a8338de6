// Test kernel: the working image plus one in every colour channel, alpha
// kept. A chain of passes adds one per pass that read its predecessor.

#include "gpu/Device.h"
#include "render/KernelArguments.h"

__global__ void add_oneKernel(vitrel::SystemParameters system, vitrel::PipelineParameters, cudaTextureObject_t working,
                              vitrel::SourceConnections, cudaSurfaceObject_t output, vitrel::AnimatedParameters,
                              vitrel::BundledResources)
{
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    const int y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    if (x >= system.width || y >= system.height) return;
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(system.width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(system.height);
    const float4 texel = tex2D<float4>(working, u, v);
    surf2Dwrite(make_float4(texel.x + 1.0f, texel.y + 1.0f, texel.z + 1.0f, texel.w), output,
                x * static_cast<int>(sizeof(float4)), y);
}

VITREL_KERNEL_ENTRY(add_oneKernel)
