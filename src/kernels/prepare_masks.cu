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

#ifndef __CUDACC__
#include "kernels/CpuAlphaBlurRows.h"
#include "kernels/CpuNoiseLanes.h"
#include "kernels/CpuTexelLanes.h"
#endif

// Single-precision pi, as the ripple phase uses it.
constexpr float GLASS_PI = 3.1415927f;

// Whether a pixel at this distance from the edge lies on the ramp, which
// reaches `reach` pixels: only outside the shape, up to the end of the ramp;
// NaN distances do not.
__device__ bool onBevelRamp(float distance, float reach)
{
    return distance > 0.0f && !(distance >= reach);
}

// The ramp's height at a distance on it (onBevelRamp).
__device__ float bevelHeight(const AnimatedParameters& params, float distance, float reach, float time)
{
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

#ifdef __CUDACC__
#define PREPARE_MASKS_CPU_NOINLINE
#else
#define PREPARE_MASKS_CPU_NOINLINE __attribute__((noinline))
#endif

// The HeightMap alpha raised to the ramp, for a pixel `distance` pixels from
// the edge of a ramp `reach` pixels long. On the CPU the per-pixel code and
// the row form run this one body: where it is inlined, the compiler may
// swap fmaxf's arguments or fold its 0 differently, which decides whether
// fmaxf(-0, +0) gives -0 or +0.
__device__ PREPARE_MASKS_CPU_NOINLINE float bevelledAlpha(const AnimatedParameters& params, float alpha, float distance,
                                                          float reach, float time)
{
    const float bevel = onBevelRamp(distance, reach) ? bevelHeight(params, distance, reach, time) : 0.0f;
    return fmaxf(alpha, bevel);
}

__device__ float4 bevelPass(const GlassPixel& pixel, const SourceConnections& sources, const AnimatedParameters& params,
                            const SystemParameters& system)
{
    const float alpha =
        readOwnPixel(sourceTexture(sources, GLASS_HEIGHT_MAP_SLOT), pixel, system.width, system.height).w;
    if (!boolParameter(params, GLASS_BEVEL_ENABLE)) return make_float4(alpha, alpha, alpha, alpha);
    const float distance =
        readOwnPixel(sourceTexture(sources, GLASS_DISTANCE_FIELD_SLOT), pixel, system.width, system.height).z;
    const float reach = bevelRampLength(system.width, system.height, floatParameter(params, GLASS_BEVEL_DISTANCE));
    const float m0 = bevelledAlpha(params, alpha, distance, reach, system.time);
    return make_float4(m0, m0, m0, m0);
}

// 1 / scale for the noise's scale controls, 100 for scales at or below 0.01.
__device__ float inverseScale(float scale)
{
    return scale > 0.01f ? __frcp_rn(scale) : 100.0f;
}

// What the imperfection noise of a launch takes from its parameters, alike at
// every pixel.
struct NoiseField {
    float scale;  // scale^2 / 100: larger scales give larger features and stronger noise
    float inverseScale;
    float inverseScaleH;
    float inverseScaleV;
    float aspect;
    bool animated;
    float driftX;  // added to the position when animated
    float driftY;
    float z;
    int octaves;
    float lacunarity;
};

__device__ NoiseField noiseField(const AnimatedParameters& params, const SystemParameters& system)
{
    NoiseField field;
    field.scale = powf(__fdiv_rn(floatParameter(params, GLASS_IMPERFECTION_SCALE), 100.0f), 2.0f) * 100.0f;
    field.inverseScale = inverseScale(field.scale);
    field.inverseScaleH = inverseScale(floatParameter(params, GLASS_IMPERFECTION_SCALE_H));
    field.inverseScaleV = inverseScale(floatParameter(params, GLASS_IMPERFECTION_SCALE_V));
    field.aspect = __fdiv_rn(static_cast<float>(system.width), static_cast<float>(system.height));
    field.animated = boolParameter(params, GLASS_IMPERFECTION_ANIMATE);
    field.driftX = 0.0f;
    field.driftY = 0.0f;
    field.z = 0.0f;
    if (field.animated) {
        const float time = system.time;
        const float iS = field.inverseScale;
        field.driftX = iS * ((floatParameter(params, GLASS_IMPERFECTION_SPEED_X) * time) * 0.01f);
        field.driftY = iS * ((floatParameter(params, GLASS_IMPERFECTION_SPEED_Y) * time) * 0.01f);
        field.z = iS * ((floatParameter(params, GLASS_IMPERFECTION_SPEED_Z) * time) * 0.01f);
    }
    field.octaves = intParameter(params, GLASS_IMPERFECTION_OCTAVES);
    field.lacunarity = floatParameter(params, GLASS_IMPERFECTION_LACUNARITY);
    return field;
}

// Where the noise is sampled for the pixel centred at (u, v).
__device__ float2 noisePosition(const NoiseField& field, float u, float v)
{
    float x = field.aspect * ((u * field.inverseScale) * field.inverseScaleH);
    float y = (v * field.inverseScale) * field.inverseScaleV;
    if (field.animated) {
        x = x + field.driftX;
        y = y + field.driftY;
    }
    return make_float2(x, y);
}

// The noise in [-1, 1] for the pixel centred at (u, v).
__device__ float imperfectionNoise(const NoiseField& field, float u, float v)
{
    if (field.octaves < 1) return 0.0f;
    const float2 position = noisePosition(field, u, v);
    const float n = fbm(position, field.octaves, field.lacunarity, field.z);
    return static_cast<float>(2.0 * static_cast<double>(n) - 1.0);
}

__device__ float4 noisePass(const GlassPixel& pixel, float4 previous, const SourceConnections& sources,
                            const AnimatedParameters& params, const SystemParameters& system)
{
    const float mask = previous.w;
    if (!boolParameter(params, GLASS_IMPERFECTION_ENABLE) || !(mask > 0.0f))
        return make_float4(previous.x, previous.y, mask, mask);

    const NoiseField field = noiseField(params, system);
    const float noise = imperfectionNoise(field, pixel.u, pixel.v);

    float amplitude = floatParameter(params, GLASS_IMPERFECTION_AMPLITUDE) * field.scale;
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

#ifndef __CUDACC__
// Executions 1 and 2 for a row of pixels, blurring their alphas only.
__device__ bool softenRow(gpu::cpu::ThreadRow row, cudaTextureObject_t working, float softness,
                          const SystemParameters& system, cudaSurfaceObject_t output)
{
    const gpu::cpu::TexelGrid image(working);
    if (!blurApplies(softness) || !directReads(image, system.width, system.height)) return false;
    glass_cpu::AlphaBlurWeights weights;
    glass_cpu::alphaBlurWeights(softness, weights);
    if (system.currentExecution == 1) {
        glass_cpu::blurAlphasAlongRow(image, row, system.width, weights, output);
    } else {
        glass_cpu::blurAlphasAcrossRows(image, row, system.width, system.height, weights, output);
    }
    return true;
}

// imperfectionNoise of eight pixels of a row centred at u (one per lane) and
// v, taking floorf as Floor does.
template <typename Floor>
__device__ glass_cpu::FloatLanes imperfectionNoiseLanes(const NoiseField& field, const glass_cpu::FloatLanes& u,
                                                        float v)
{
    using namespace glass_cpu;
    if (field.octaves < 1) return FloatLanes{};
    FloatLanes x = field.aspect * ((u * field.inverseScale) * field.inverseScaleH);
    float y = (v * field.inverseScale) * field.inverseScaleV;
    if (field.animated) {
        x = x + field.driftX;
        y = y + field.driftY;
    }
    const FloatLanes n = fbmLanes<Floor>(x, splat(y), field.z, field.octaves, field.lacunarity);
    return toFloat(2.0 * toDouble(n) - 1.0);
}

// Execution 3 for a row of pixels, eight at a time; the noise only for
// groups with a pixel whose mask it scales.
template <typename Floor>
__device__ bool noiseRowWith(gpu::cpu::ThreadRow row, cudaTextureObject_t working, const SourceConnections& sources,
                             const AnimatedParameters& params, const SystemParameters& system,
                             cudaSurfaceObject_t output)
{
    using namespace glass_cpu;
    const int width = system.width;
    const gpu::cpu::TexelGrid previous(working);
    const gpu::cpu::TexelGrid heightMap(sourceTexture(sources, GLASS_HEIGHT_MAP_SLOT));
    const bool noisy = boolParameter(params, GLASS_IMPERFECTION_ENABLE);
    const float dampen = floatParameter(params, GLASS_IMPERFECTION_MASK_DAMPEN);
    const bool dampened = noisy && dampen > 0.0f;
    if (!directReads(previous, width, system.height) || (dampened && !directReads(heightMap, width, system.height)))
        return false;
    const NoiseField field = noiseField(params, system);
    const float amplitude = floatParameter(params, GLASS_IMPERFECTION_AMPLITUDE) * field.scale;
    const float v = pixelCentre(row.y, system.height);
    const auto anything = [](int) { return float4{0.0f, 0.0f, 0.0f, 0.0f}; };
    writeRowGroups(output, row, width, [&](int first, int lanes) {
        RunTexels texels = groupTexels(previous, row.y, first, lanes, width, anything);
        asRead(texels);
        const FloatLanes mask = texels.w;
        const IntLanes scaled = mask > 0.0f;
        texels.z = mask;
        if (noisy && anyLane(scaled)) {
            FloatLanes u;
            laneCentres(first, static_cast<float>(width), u);
            const FloatLanes noise = imperfectionNoiseLanes<Floor>(field, u, v);
            FloatLanes amplitudes = splat(amplitude);
            if (dampened) {
                const FloatLanes alpha = groupTexels(heightMap, row.y, first, lanes, width, anything).w;
                amplitudes = amplitude * (1.0f - dampen * alpha);
            }
            texels.z = scaled ? mask * (1.0f + amplitudes * noise) : mask;
        }
        return texels;
    });
    return true;
}

// noiseRowWith taking floorf by the rounding instruction, compiled for
// x86-64-v3 only.
__device__ __attribute__((target("arch=x86-64-v3"), flatten)) bool
noiseRowByRounding(gpu::cpu::ThreadRow row, cudaTextureObject_t working, const SourceConnections& sources,
                   const AnimatedParameters& params, const SystemParameters& system, cudaSurfaceObject_t output)
{
    return noiseRowWith<glass_cpu::FloorByRounding>(row, working, sources, params, system, output);
}

// Execution 3 for a row of pixels, with the launch's kernel build's floorf:
// the rounding instruction where the launch runs x86-64-v3 code.
__device__ bool noiseRow(gpu::cpu::ThreadRow row, cudaTextureObject_t working, const SourceConnections& sources,
                         const AnimatedParameters& params, const SystemParameters& system, cudaSurfaceObject_t output)
{
    if (gpu::cpu::kernelThreadState().runsX86_64_v3)
        return noiseRowByRounding(row, working, sources, params, system, output);
    return noiseRowWith<glass_cpu::FloorByTruncation>(row, working, sources, params, system, output);
}

// Execution 0 for a row of pixels: the ramp's reach once, its height only
// where a pixel lies on it.
__device__ bool bevelRow(gpu::cpu::ThreadRow row, const SourceConnections& sources, const AnimatedParameters& params,
                         const SystemParameters& system, cudaSurfaceObject_t output)
{
    using namespace glass_cpu;
    const int width = system.width;
    const gpu::cpu::TexelGrid heightMap(sourceTexture(sources, GLASS_HEIGHT_MAP_SLOT));
    const gpu::cpu::TexelGrid field(sourceTexture(sources, GLASS_DISTANCE_FIELD_SLOT));
    const bool bevelled = boolParameter(params, GLASS_BEVEL_ENABLE);
    if (!directReads(heightMap, width, system.height) || (bevelled && !directReads(field, width, system.height)))
        return false;
    const float reach = bevelRampLength(width, system.height, floatParameter(params, GLASS_BEVEL_DISTANCE));
    const auto anything = [](int) { return float4{0.0f, 0.0f, 0.0f, 0.0f}; };
    writeRowGroups(output, row, width, [&](int first, int lanes) {
        RunTexels alphas = groupTexels(heightMap, row.y, first, lanes, width, anything);
        asRead(alphas);
        FloatLanes m0 = alphas.w;
        if (bevelled) {
            RunTexels distances = groupTexels(field, row.y, first, lanes, width, anything);
            asRead(distances);
            for (int lane = 0; lane < laneCount; ++lane)
                m0[lane] = bevelledAlpha(params, alphas.w[lane], distances.z[lane], reach, system.time);
        }
        return RunTexels{m0, m0, m0, m0};
    });
    return true;
}

// Execution 4 for a row of pixels, eight at a time.
__device__ bool gradientRow(gpu::cpu::ThreadRow row, cudaTextureObject_t working, const SystemParameters& system,
                            cudaSurfaceObject_t output)
{
    using namespace glass_cpu;
    const int width = system.width;
    const gpu::cpu::TexelGrid previous(working);
    if (!directReads(previous, width, system.height)) return false;
    const auto anything = [](int) { return float4{0.0f, 0.0f, 0.0f, 0.0f}; };
    // The neighbours one pixel away; past the frame, the edge texel as pixelGradient reads it.
    const int above = max(row.y - 1, 0);
    const int below = min(row.y + 1, system.height - 1);
    writeRowGroups(output, row, width, [&](int first, int lanes) {
        const auto edge = [&](int column) {
            return [&previous, &row, column, width](int pixel) {
                return previous.at(clampTo(column + pixel, width - 1), row.y);
            };
        };
        RunTexels own = groupTexels(previous, row.y, first, lanes, width, anything);
        RunTexels right = groupTexels(previous, row.y, first + 1, lanes, width, edge(first + 1));
        RunTexels left = groupTexels(previous, row.y, first - 1, lanes, width, edge(first - 1));
        RunTexels down = groupTexels(previous, below, first, lanes, width, anything);
        RunTexels up = groupTexels(previous, above, first, lanes, width, anything);
        for (RunTexels* texels : {&own, &right, &left, &down, &up}) asRead(*texels);
        return RunTexels{(right.z - left.z) * 0.5f, (down.z - up.z) * 0.5f, own.z, own.w};
    });
    return true;
}

// The CPU's row form: a row of pixels at once where the CPU reads texels directly.
__device__ bool prepare_masksRow(gpu::cpu::ThreadRow row, GLASS_KERNEL_PARAMETERS)
{
    if (row.y >= system.height || row.first >= system.width) return true;  // threads outside the frame write nothing
    switch (system.currentExecution) {
    case 0: return bevelRow(row, sources, params, system, outputSurface);
    case 1:
    case 2: return softenRow(row, workingImageTex, floatParameter(params, GLASS_ALPHA_SOFTNESS), system, outputSurface);
    case 3: return noiseRow(row, workingImageTex, sources, params, system, outputSurface);
    case 4: return gradientRow(row, workingImageTex, system, outputSurface);
    default: return false;
    }
}
#endif

VITREL_KERNEL_ENTRY_WITH_ROWS(prepare_masksKernel, &prepare_masksRow)
