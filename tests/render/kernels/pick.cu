// Test kernel: writes source number intValues[0] as kernels receive it, or,
// for a negative number, the working image plus one like add_one. Shows
// which texture stands behind every source index.

#include "gpu/Device.h"
#include "render/KernelArguments.h"

__global__ void pickKernel(vitrel::SystemParameters system, vitrel::PipelineParameters, cudaTextureObject_t working,
                           vitrel::SourceConnections sources, cudaSurfaceObject_t output,
                           vitrel::AnimatedParameters animated, vitrel::BundledResources)
{
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    const int y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    if (x >= system.width || y >= system.height) return;
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(system.width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(system.height);
    const int index = animated.intValues[0];
    float4 texel = make_float4(-1.0f, -1.0f, -1.0f, -1.0f);  // a source without texture
    if (index < 0) {
        texel = tex2D<float4>(working, u, v);
        texel = make_float4(texel.x + 1.0f, texel.y + 1.0f, texel.z + 1.0f, texel.w);
    } else if (index < sources.sourceCount && sources.sources[index].textureObject != 0) {
        texel = tex2D<float4>(sources.sources[index].textureObject, u, v);
    }
    surf2Dwrite(texel, output, x * static_cast<int>(sizeof(float4)), y);
}

VITREL_KERNEL_ENTRY(pickKernel)
