// The height surface the last process refracts and lights through. Runs 5
// times per render as the process "prepare_masks"; executions 1 to 4 read the
// previous execution's result through workingImageTex.
//
//   execution 0, bevel: the HeightMap alpha a, raised outside the shape by a
//     ramp over the distance field: bevel_height * (1 - d/L)^bevel_falloff at
//     distance d from the edge, L = 2 * bevel_distance^2 of the frame diagonal,
//     optionally with sine ripples. Writes m0 = max(a, ramp) to all channels.
//   execution 1, 2: separable Gaussian softening of m0 with radius
//     alpha_softness, horizontal then vertical, on the fourth channel.
//   execution 3: height h = softened mask scaled by 1 + A * fbm noise, when
//     imperfections are on and the mask is positive; else h = softened mask.
//   execution 4: the gradient of h by central differences.
//
// Result: (gradient x, gradient y, height, softened mask).

#include "kernels/GlassKernel.h"

// Single-precision pi, as the ripple phase uses it.
constexpr float GLASS_PI = 3.1415927f;

__device__ float bevelHeight(const AnimatedParameters& params, float distance, int width, int height, float time)
{
    const float reach = bevelRampLength(width, height, floatParameter(params, GLASS_BEVEL_DISTANCE));
    // Only outside the shape, up to the end of the ramp; NaN distances get none.
    if (!(distance > 0.0f) || distance >= reach) return 0.0f;
    const float t = __fdiv_rn(distance, reach);
    const float s = 1.0f - t;
    float bevel = floatParameter(params, GLASS_BEVEL_HEIGHT) * powf(s, floatParameter(params, GLASS_BEVEL_FALLOFF));
    if (boolParameter(params, GLASS_BEVEL_RIPPLE_ENABLE)) {
        const float baseWavelength = floatParameter(params, GLASS_BEVEL_RIPPLE_WAVELENGTH);
        const float wavelengthFalloff = floatParameter(params, GLASS_BEVEL_RIPPLE_WL_FALLOFF);
        const float wavelength =
            wavelengthFalloff == 1.0f ? baseWavelength : baseWavelength * (1.0f + (wavelengthFalloff - 1.0f) * t);
        const float frequency = 0.1f * floatParameter(params, GLASS_BEVEL_RIPPLE_FREQUENCY);
        const float phase = GLASS_PI * __fdiv_rn(100.0f * t, wavelength) + GLASS_PI * (2.0f * frequency * time);
        const float amplitude = (0.1f * floatParameter(params, GLASS_BEVEL_RIPPLE_AMPLITUDE)) *
                                powf(s, floatParameter(params, GLASS_BEVEL_RIPPLE_AMP_FALLOFF));
        bevel = bevel + amplitude * sinf(phase);
    }
    return bevel;
}

__device__ float4 bevelPass(const GlassPixel& pixel, const SourceConnections& sources, const AnimatedParameters& params,
                            const SystemParameters& system)
{
    const float alpha =
        readOwnPixel(sourceTexture(sources, GLASS_HEIGHT_MAP_SLOT), pixel, system.width, system.height).w;
    if (!boolParameter(params, GLASS_BEVEL_ENABLE)) return make_float4(alpha, alpha, alpha, alpha);
    const float distance =
        readOwnPixel(sourceTexture(sources, GLASS_DISTANCE_FIELD_SLOT), pixel, system.width, system.height).z;
    const float m0 = fmaxf(alpha, bevelHeight(params, distance, system.width, system.height, system.time));
    return make_float4(m0, m0, m0, m0);
}

// 1 / scale for the noise's scale controls, 100 for scales at or below 0.01.
__device__ float inverseScale(float scale)
{
    return scale > 0.01f ? __frcp_rn(scale) : 100.0f;
}

__device__ float4 noisePass(const GlassPixel& pixel, float4 previous, const SourceConnections& sources,
                            const AnimatedParameters& params, const SystemParameters& system)
{
    const float mask = previous.w;
    if (!boolParameter(params, GLASS_IMPERFECTION_ENABLE) || !(mask > 0.0f))
        return make_float4(previous.x, previous.y, mask, mask);

    // scale^2 / 100: larger scales give larger features and stronger noise.
    const float scale = powf(__fdiv_rn(floatParameter(params, GLASS_IMPERFECTION_SCALE), 100.0f), 2.0f) * 100.0f;
    const float iS = inverseScale(scale);
    const float iH = inverseScale(floatParameter(params, GLASS_IMPERFECTION_SCALE_H));
    const float iV = inverseScale(floatParameter(params, GLASS_IMPERFECTION_SCALE_V));
    const float aspect = __fdiv_rn(static_cast<float>(system.width), static_cast<float>(system.height));
    float x = aspect * ((pixel.u * iS) * iH);
    float y = (pixel.v * iS) * iV;
    float z = 0.0f;
    if (boolParameter(params, GLASS_IMPERFECTION_ANIMATE)) {
        const float time = system.time;
        x = x + iS * ((floatParameter(params, GLASS_IMPERFECTION_SPEED_X) * time) * 0.01f);
        y = y + iS * ((floatParameter(params, GLASS_IMPERFECTION_SPEED_Y) * time) * 0.01f);
        z = iS * ((floatParameter(params, GLASS_IMPERFECTION_SPEED_Z) * time) * 0.01f);
    }

    const int octaves = intParameter(params, GLASS_IMPERFECTION_OCTAVES);
    float noise = 0.0f;
    if (octaves >= 1) {
        const float n = fbm(make_float2(x, y), octaves, floatParameter(params, GLASS_IMPERFECTION_LACUNARITY), z);
        noise = static_cast<float>(2.0 * static_cast<double>(n) - 1.0);
    }

    float amplitude = floatParameter(params, GLASS_IMPERFECTION_AMPLITUDE) * scale;
    const float dampen = floatParameter(params, GLASS_IMPERFECTION_MASK_DAMPEN);
    if (dampen > 0.0f) {
        // Dampened by the HeightMap's own alpha, not the softened mask.
        const float alpha =
            readOwnPixel(sourceTexture(sources, GLASS_HEIGHT_MAP_SLOT), pixel, system.width, system.height).w;
        amplitude = amplitude * (1.0f - dampen * alpha);
    }
    return make_float4(previous.x, previous.y, mask * (1.0f + amplitude * noise), mask);
}

__global__ void prepare_masksKernel(GLASS_KERNEL_PARAMETERS)
{
    GlassPixel pixel;
    if (!pixelOfThread(system.width, system.height, pixel)) return;

    const float softness = floatParameter(params, GLASS_ALPHA_SOFTNESS);
    float4 result;
    switch (system.currentExecution) {
    case 0: result = bevelPass(pixel, sources, params, system); break;
    case 1: {
        const float m1 = blurApplies(softness)
                             ? separableGaussian(workingImageTex, pixel.u, pixel.v, softness, BlurDirection::Horizontal,
                                                 system.width, system.height)
                                   .w
                             : readOwnPixel(workingImageTex, pixel, system.width, system.height).w;
        result = make_float4(m1, m1, m1, m1);
        break;
    }
    case 2:
        result = readOwnPixel(workingImageTex, pixel, system.width, system.height);
        if (blurApplies(softness)) {
            result.w = separableGaussian(workingImageTex, pixel.u, pixel.v, softness, BlurDirection::Vertical,
                                         system.width, system.height)
                           .w;
        }
        break;
    case 3:
        result = noisePass(pixel, readOwnPixel(workingImageTex, pixel, system.width, system.height), sources, params,
                           system);
        break;
    case 4: {
        const float4 previous = readOwnPixel(workingImageTex, pixel, system.width, system.height);
        const float2 gradient = pixelGradient(workingImageTex, pixel, system.width, system.height);
        result = make_float4(gradient.x, gradient.y, previous.z, previous.w);
        break;
    }
    default: return;  // the process has five executions; any further one writes nothing
    }
    writePixel(outputSurface, pixel, result);
}

VITREL_KERNEL_ENTRY(prepare_masksKernel)
