// Frost: blurs the refracted image inside the glass, horizontally in
// execution 0 and vertically in execution 1, with a radius that varies per
// pixel: frosted_preblur times the softened mask at the pixel being written.
// Pixels whose radius is below half a pixel (outside the glass, or with no
// frosting) pass through. All four channels share the same weights. The blur
// is not clipped to the mask: taps near the glass edge read outside it.
// Second kernel of the process "main".

#include "kernels/GlassKernel.h"

__global__ void frostKernel(GLASS_KERNEL_PARAMETERS)
{
    GlassPixel pixel;
    if (!pixelOfThread(system.width, system.height, pixel)) return;
    if (system.currentExecution > 1) return;  // two executions; any further one writes nothing

    const int width = system.width, height = system.height;
    const float mask = readOwnPixel(sourceTexture(sources, GLASS_MASK_SURFACE_SLOT), pixel, width, height).w;
    const float radius = floatParameter(params, GLASS_FROSTED_PREBLUR) * mask;
    if (!blurApplies(radius)) {
        writePixel(outputSurface, pixel, readOwnPixel(workingImageTex, pixel, width, height));
        return;
    }
    const BlurDirection direction = system.currentExecution == 0 ? BlurDirection::Horizontal : BlurDirection::Vertical;
    writePixel(outputSurface, pixel,
               separableGaussian(workingImageTex, pixel.u, pixel.v, radius, direction, width, height));
}

VITREL_KERNEL_ENTRY(frostKernel)
