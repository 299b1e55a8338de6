// Test kernel: writes the pass's working image unchanged, so a chain of
// passes shows which image each pass read.

#include "gpu/Device.h"
#include "render/KernelArguments.h"

__global__ void copy_workingKernel(vitrel::SystemParameters system, vitrel::PipelineParameters,
                                   cudaTextureObject_t working, vitrel::SourceConnections, cudaSurfaceObject_t output,
                                   vitrel::AnimatedParameters, vitrel::BundledResources)
{
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    const int y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    if (x >= system.width || y >= system.height) return;
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(system.width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(system.height);
    const float4 texel = working ? tex2D<float4>(working, u, v) : make_float4(0.0f, 0.0f, 0.0f, 0.0f);
    surf2Dwrite(texel, output, x * static_cast<int>(sizeof(float4)), y);
}

VITREL_KERNEL_ENTRY(copy_workingKernel)
