// Frost: blurs the refracted image inside the glass, horizontally in
// execution 0 and vertically in execution 1, with a radius that varies per
// pixel: frosted_preblur times the softened mask at the pixel being written.
// Pixels whose radius is below half a pixel (outside the glass, or with no
// frosting) pass through. All four channels share the same weights. The blur
// is not clipped to the mask: taps near the glass edge read outside it.
// Second kernel of the process "main".

#include "kernels/GlassKernel.h"

__device__ BlurDirection frostDirection(const SystemParameters& system)
{
    return system.currentExecution == 0 ? BlurDirection::Horizontal : BlurDirection::Vertical;
}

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
    writePixel(outputSurface, pixel,
               separableGaussian(workingImageTex, pixel.u, pixel.v, radius, frostDirection(system), width, height));
}

#ifndef __CUDACC__
// The CPU's row form: the kernel pixel by pixel with direct texel reads, so
// that the pixels outside the glass, which pass through, cost a copy.
__device__ bool frostRow(gpu::cpu::ThreadRow row, GLASS_KERNEL_PARAMETERS)
{
    const int width = system.width, height = system.height;
    if (row.y >= height || row.first >= width || system.currentExecution > 1) return true;  // nothing to write
    const gpu::cpu::TexelGrid image(workingImageTex);
    const gpu::cpu::TexelGrid surface(sourceTexture(sources, GLASS_MASK_SURFACE_SLOT));
    if (!directReads(image, width, height) || !directReads(surface, width, height)) return false;

    const float preblur = floatParameter(params, GLASS_FROSTED_PREBLUR);
    const BlurDirection direction = frostDirection(system);
    const float v = pixelCentre(row.y, height);
    gpu::cpu::writeRowPixels(outputSurface, row.first, row.y, row.count, width, [&](int x) {
        const float radius = preblur * surface.at(x, row.y).w;
        return blurApplies(radius)
                   ? separableGaussian(workingImageTex, pixelCentre(x, width), v, radius, direction, width, height)
                   : image.at(x, row.y);
    });
    return true;
}
#endif

VITREL_KERNEL_ENTRY_WITH_ROWS(frostKernel, &frostRow)
