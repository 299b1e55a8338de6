// The final blend of a render: mixes the pipeline's output with the effect's
// source by the global blend amount, in place on the output. Alpha is always
// the effect's own.

#include "gpu/Device.h"
#include "render/KernelArguments.h"

__global__ void applyFinalProcessingKernel(cudaSurfaceObject_t output, cudaSurfaceObject_t source,
                                           vitrel::SystemParameters system)
{
    const int x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    const int y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    if (x >= system.width || y >= system.height) return;

    float4 pixel = surf2Dread<float4>(output, x * static_cast<int>(sizeof(float4)), y);
    // Written so that a NaN blend amount leaves the output as it is.
    if (system.globalBlend < 1.0f) {
        const float4 original = surf2Dread<float4>(source, x * static_cast<int>(sizeof(float4)), y);
        const float t = system.globalBlend;
        const float rest = 1.0f - t;
        pixel.x = __fmaf_rn(t, pixel.x, rest * original.x);
        pixel.y = __fmaf_rn(t, pixel.y, rest * original.y);
        pixel.z = __fmaf_rn(t, pixel.z, rest * original.z);
    }
    surf2Dwrite(pixel, output, x * static_cast<int>(sizeof(float4)), y);
}

VITREL_KERNEL_ENTRY(applyFinalProcessingKernel)
