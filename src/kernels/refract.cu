// Refraction: reads the Source shifted along the height gradient of the mask
// surface, by refractive_index / 100 of the gradient in normalised units. With
// chromatic aberration red shifts (1 + color_spread) times as far, blue
// (1 - color_spread) times, green and alpha the plain shift. Positions beyond
// the frame are clamped to the edge (edge_mode 0) or mirrored back (any other
// edge_mode). Where the gradient is 0 the Source pixel comes back exactly.
// First kernel of the process "main"; does not read workingImageTex.

#include "kernels/GlassKernel.h"

__device__ float foldCoordinate(float t, bool mirror)
{
    return mirror ? mirrorCoord(t) : fminf(fmaxf(t, 0.0f), 1.0f);
}

__device__ float4 readShifted(cudaTextureObject_t source, float u, float v, bool mirror)
{
    return readImage(source, foldCoordinate(u, mirror), foldCoordinate(v, mirror));
}

__global__ void refractKernel(GLASS_KERNEL_PARAMETERS)
{
    GlassPixel pixel;
    if (!pixelOfThread(system.width, system.height, pixel)) return;

    const cudaTextureObject_t source = sourceTexture(sources, GLASS_SOURCE_SLOT);
    const float4 surface =
        readOwnPixel(sourceTexture(sources, GLASS_MASK_SURFACE_SLOT), pixel, system.width, system.height);
    const float strength = floatParameter(params, GLASS_REFRACTIVE_INDEX);
    const float offsetU = (strength * surface.x) * 0.01f;
    const float offsetV = (strength * surface.y) * 0.01f;
    const bool mirror = intParameter(params, GLASS_EDGE_MODE) != 0;

    const float4 green = readShifted(source, pixel.u + offsetU, pixel.v + offsetV, mirror);
    if (!boolParameter(params, GLASS_CHROMATIC_ABERRATION_ENABLE)) {
        writePixel(outputSurface, pixel, green);
        return;
    }
    const float spread = floatParameter(params, GLASS_COLOR_SPREAD);
    const float redScale = 1.0f + spread;
    const float blueScale = 1.0f - spread;
    const float4 red =
        readShifted(source, __fmaf_rn(redScale, offsetU, pixel.u), __fmaf_rn(redScale, offsetV, pixel.v), mirror);
    const float4 blue =
        readShifted(source, __fmaf_rn(blueScale, offsetU, pixel.u), __fmaf_rn(blueScale, offsetV, pixel.v), mirror);
    writePixel(outputSurface, pixel, make_float4(red.x, green.y, blue.z, green.w));
}

VITREL_KERNEL_ENTRY(refractKernel)
