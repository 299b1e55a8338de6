// One horizontal pass of the glass kernels' variable-radius Gaussian blur,
// with the seven arguments every pipeline kernel takes: the frost pass's work
// (a texture read per tap, the weight lookup, the argument blocks) without
// its mask. The radius is floatValues[0].

#include "kernels/GlassBlur.h"
#include "render/KernelArguments.h"

using namespace vitrel;

__global__ void blurPassKernel(SystemParameters system, PipelineParameters, TextureHandle workingImageTex,
                               SourceConnections, SurfaceHandle outputSurface, AnimatedParameters animated,
                               BundledResources)
{
    GlassPixel pixel;
    if (!pixelOfThread(system.width, system.height, pixel)) return;
    const float radius = animated.floatValues[0];
    const float4 value = blurApplies(radius) ? separableGaussian(workingImageTex, pixel.u, pixel.v, radius,
                                                                 BlurDirection::Horizontal, system.width, system.height)
                                             : readImage(workingImageTex, pixel.u, pixel.v);
    writePixel(outputSurface, pixel, value);
}

VITREL_KERNEL_ENTRY(blurPassKernel)
