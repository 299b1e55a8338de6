// Lighting: tints the glass with glass_color in proportion to the softened
// mask, adds the specular highlights of one or two directional lights on the
// surface whose slopes are height_scale times the mask surface's gradient,
// and can put the Source back outside the HeightMap's own alpha. Only a
// specular term, added and not clamped: highlights may exceed 1. The alpha is
// always the frost result's. Last kernel of the pipeline.
//
// Frame: x along u, y along v, z toward the viewer, who looks along (0, 0, 1);
// a light's direction is (direction_x, direction_y, 1), normalised.

#include "kernels/GlassKernel.h"

__device__ float3 normalised(float3 v)
{
    const float length = __fsqrt_rn(v.x * v.x + v.y * v.y + v.z * v.z);
    return make_float3(__fdiv_rn(v.x, length), __fdiv_rn(v.y, length), __fdiv_rn(v.z, length));
}

// pow(max(R . L, 0), exponent) for the light direction (x, y, 1).
__device__ float specular(float3 reflected, float directionX, float directionY, float exponent)
{
    const float3 light = normalised(make_float3(directionX, directionY, 1.0f));
    const float facing = reflected.x * light.x + reflected.y * light.y + reflected.z * light.z;
    return powf(fmaxf(facing, 0.0f), exponent);
}

__device__ float3 addLight(float3 sum, float intensity, float3 color, float strength)
{
    return make_float3(sum.x + intensity * (color.x * strength), sum.y + intensity * (color.y * strength),
                       sum.z + intensity * (color.z * strength));
}

// The summed highlights of the enabled lights at a surface point of gradient (gx, gy).
__device__ float3 highlights(const AnimatedParameters& params, float gx, float gy)
{
    const float heightScale = floatParameter(params, GLASS_HEIGHT_SCALE);
    const float sx = heightScale * gx;
    const float sy = heightScale * gy;
    const float length = __fsqrt_rn(sx * sx + sy * sy + 1.0f);
    float3 normal = make_float3(0.0f, 0.0f, 0.0f);
    if (length > 0.0f) normal = make_float3(__fdiv_rn(-sx, length), __fdiv_rn(-sy, length), __frcp_rn(length));
    // The view vector (0, 0, 1) reflected about the normal.
    const float3 reflected =
        make_float3(-2.0f * normal.z * normal.x, -2.0f * normal.z * normal.y, 1.0f - 2.0f * normal.z * normal.z);
    const float exponent = floatParameter(params, GLASS_SPECULAR_EXPONENT);

    float3 sum = make_float3(0.0f, 0.0f, 0.0f);
    sum = addLight(sum, floatParameter(params, GLASS_LIGHT1_INTENSITY), colorParameter(params, GLASS_LIGHT1_COLOR),
                   specular(reflected, floatParameter(params, GLASS_LIGHT1_DIRECTION_X),
                            floatParameter(params, GLASS_LIGHT1_DIRECTION_Y), exponent));
    if (boolParameter(params, GLASS_LIGHT2_ENABLE)) {
        sum = addLight(sum, floatParameter(params, GLASS_LIGHT2_INTENSITY), colorParameter(params, GLASS_LIGHT2_COLOR),
                       specular(reflected, floatParameter(params, GLASS_LIGHT2_DIRECTION_X),
                                floatParameter(params, GLASS_LIGHT2_DIRECTION_Y), exponent));
    }
    return sum;
}

// The frosted colour tinted by glass_color in proportion to the mask `glass`.
__device__ float3 tinted(const AnimatedParameters& params, float4 frosted, float glass)
{
    const float3 tint = colorParameter(params, GLASS_GLASS_COLOR);
    return make_float3(frosted.x * (tint.x * glass + (1.0f - glass)), frosted.y * (tint.y * glass + (1.0f - glass)),
                       frosted.z * (tint.z * glass + (1.0f - glass)));
}

__device__ float3 lit(const AnimatedParameters& params, float3 colour, float3 light)
{
    const float intensity = floatParameter(params, GLASS_LIGHTING_INTENSITY);
    return make_float3(colour.x + intensity * light.x, colour.y + intensity * light.y, colour.z + intensity * light.z);
}

// The Source back where the HeightMap's alpha is below 1.
__device__ float3 clippedToMask(float3 colour, float alpha, float4 source)
{
    return make_float3(colour.x * alpha + source.x * (1.0f - alpha), colour.y * alpha + source.y * (1.0f - alpha),
                       colour.z * alpha + source.z * (1.0f - alpha));
}

__global__ void lightingKernel(GLASS_KERNEL_PARAMETERS)
{
    GlassPixel pixel;
    if (!pixelOfThread(system.width, system.height, pixel)) return;

    const float4 frosted = readOwnPixel(workingImageTex, pixel, system.width, system.height);
    const float4 surface =
        readOwnPixel(sourceTexture(sources, GLASS_MASK_SURFACE_SLOT), pixel, system.width, system.height);
    float3 colour = tinted(params, frosted, surface.w);
    if (boolParameter(params, GLASS_LIGHTING_ENABLE))
        colour = lit(params, colour, highlights(params, surface.x, surface.y));
    if (boolParameter(params, GLASS_CLIP_TO_ORIGINAL_MASK)) {
        const float alpha =
            readOwnPixel(sourceTexture(sources, GLASS_HEIGHT_MAP_SLOT), pixel, system.width, system.height).w;
        colour = clippedToMask(
            colour, alpha, readOwnPixel(sourceTexture(sources, GLASS_SOURCE_SLOT), pixel, system.width, system.height));
    }
    writePixel(outputSurface, pixel, make_float4(colour.x, colour.y, colour.z, frosted.w));
}

#ifndef __CUDACC__
__device__ bool sameBits(float2 a, float2 b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

// The CPU's row form: the kernel's arithmetic pixel by pixel, reading texels
// directly. Most of a frame lies flat outside the glass, where every pixel
// has the same gradient and so the same highlights: those of the last
// gradient seen (compared bit for bit) are reused.
__device__ bool lightingRow(gpu::cpu::ThreadRow row, GLASS_KERNEL_PARAMETERS)
{
    const int width = system.width, height = system.height;
    if (row.y >= height || row.first >= width) return true;  // threads outside the frame write nothing
    const bool lighting = boolParameter(params, GLASS_LIGHTING_ENABLE);
    const bool clip = boolParameter(params, GLASS_CLIP_TO_ORIGINAL_MASK);
    const gpu::cpu::TexelGrid frosted(workingImageTex);
    const gpu::cpu::TexelGrid surface(sourceTexture(sources, GLASS_MASK_SURFACE_SLOT));
    const gpu::cpu::TexelGrid heightMap(sourceTexture(sources, GLASS_HEIGHT_MAP_SLOT));
    const gpu::cpu::TexelGrid source(sourceTexture(sources, GLASS_SOURCE_SLOT));
    if (!directReads(frosted, width, height) || !directReads(surface, width, height)) return false;
    if (clip && (!directReads(heightMap, width, height) || !directReads(source, width, height))) return false;

    float2 lastGradient = make_float2(0.0f, 0.0f);
    float3 lastLight = highlights(params, lastGradient.x, lastGradient.y);
    gpu::cpu::writeRowPixels(outputSurface, row.first, row.y, row.count, width, [&](int x) {
        const float4 frost = frosted.at(x, row.y);
        const float4 point = surface.at(x, row.y);
        float3 colour = tinted(params, frost, point.w);
        if (lighting) {
            const float2 gradient = make_float2(point.x, point.y);
            if (!sameBits(gradient, lastGradient)) {
                lastGradient = gradient;
                lastLight = highlights(params, gradient.x, gradient.y);
            }
            colour = lit(params, colour, lastLight);
        }
        if (clip) colour = clippedToMask(colour, heightMap.at(x, row.y).w, source.at(x, row.y));
        return make_float4(colour.x, colour.y, colour.z, frost.w);
    });
    return true;
}
#endif

VITREL_KERNEL_ENTRY_WITH_ROWS(lightingKernel, &lightingRow)
