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

// The shift of the green channel, in normalised units, at a point of the
// mask surface.
__device__ float2 refractionOffset(const AnimatedParameters& params, float4 surface)
{
    const float strength = floatParameter(params, GLASS_REFRACTIVE_INDEX);
    return make_float2((strength * surface.x) * 0.01f, (strength * surface.y) * 0.01f);
}

__device__ float4 refractedPixel(const GlassPixel& pixel, float2 offset, cudaTextureObject_t source,
                                 const AnimatedParameters& params)
{
    const bool mirror = intParameter(params, GLASS_EDGE_MODE) != 0;
    const float4 green = readShifted(source, pixel.u + offset.x, pixel.v + offset.y, mirror);
    if (!boolParameter(params, GLASS_CHROMATIC_ABERRATION_ENABLE)) return green;
    const float spread = floatParameter(params, GLASS_COLOR_SPREAD);
    const float redScale = 1.0f + spread;
    const float blueScale = 1.0f - spread;
    const float4 red =
        readShifted(source, __fmaf_rn(redScale, offset.x, pixel.u), __fmaf_rn(redScale, offset.y, pixel.v), mirror);
    const float4 blue =
        readShifted(source, __fmaf_rn(blueScale, offset.x, pixel.u), __fmaf_rn(blueScale, offset.y, pixel.v), mirror);
    return make_float4(red.x, green.y, blue.z, green.w);
}

__global__ void refractKernel(GLASS_KERNEL_PARAMETERS)
{
    GlassPixel pixel;
    if (!pixelOfThread(system.width, system.height, pixel)) return;
    const float4 surface =
        readOwnPixel(sourceTexture(sources, GLASS_MASK_SURFACE_SLOT), pixel, system.width, system.height);
    writePixel(
        outputSurface, pixel,
        refractedPixel(pixel, refractionOffset(params, surface), sourceTexture(sources, GLASS_SOURCE_SLOT), params));
}

#ifndef __CUDACC__
// The CPU's row form: the kernel pixel by pixel with direct texel reads,
// where a pixel without shift (all of the frame outside the glass) takes its
// Source texel straight away. That is what the kernel reads there: adding or
// fusing a zero shift leaves the pixel centre u in (0, 1) as it is, clamping
// keeps it, and so does mirroring (u / 2 and each double step are exact),
// so all three reads land on the pixel's own texel centre. A non-finite
// aberration scale makes its product with zero NaN: then every pixel takes
// the kernel's path.
__device__ bool refractRow(gpu::cpu::ThreadRow row, GLASS_KERNEL_PARAMETERS)
{
    const int width = system.width, height = system.height;
    if (row.y >= height || row.first >= width) return true;  // threads outside the frame write nothing
    const cudaTextureObject_t source = sourceTexture(sources, GLASS_SOURCE_SLOT);
    const gpu::cpu::TexelGrid sourceTexels(source);
    const gpu::cpu::TexelGrid surface(sourceTexture(sources, GLASS_MASK_SURFACE_SLOT));
    if (!directReads(sourceTexels, width, height) || !directReads(surface, width, height)) return false;

    const float spread = floatParameter(params, GLASS_COLOR_SPREAD);
    const bool unshiftedReadsOwnTexel = !boolParameter(params, GLASS_CHROMATIC_ABERRATION_ENABLE) ||
                                        (isfinite(1.0f + spread) && isfinite(1.0f - spread));
    GlassPixel pixel;
    pixel.y = row.y;
    pixel.v = pixelCentre(row.y, height);
    gpu::cpu::writeRowPixels(outputSurface, row.first, row.y, row.count, width, [&](int x) {
        const float2 offset = refractionOffset(params, surface.at(x, row.y));
        if (unshiftedReadsOwnTexel && offset.x == 0.0f && offset.y == 0.0f) return sourceTexels.at(x, row.y);
        pixel.x = x;
        pixel.u = pixelCentre(x, width);
        return refractedPixel(pixel, offset, source, params);
    });
    return true;
}
#endif

VITREL_KERNEL_ENTRY_WITH_ROWS(refractKernel, &refractRow)
