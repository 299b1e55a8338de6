#pragma once
// What every glass kernel source includes: the device helpers, the kernel
// argument blocks shared with the host, the parameter slots the kernels read,
// and the parameter list all five kernels share.

#include "kernels/GlassBlur.h"
#include "render/KernelArguments.h"

using vitrel::AnimatedParameters;
using vitrel::SourceConnections;
using vitrel::SystemParameters;

// Every pipeline kernel takes the same seven arguments, in this order. The
// glass kernels read neither the pipeline identity nor the bundled resources.
#define GLASS_KERNEL_PARAMETERS                                                                                        \
    vitrel::SystemParameters system, vitrel::PipelineParameters, [[maybe_unused]] cudaTextureObject_t workingImageTex, \
        vitrel::SourceConnections sources, cudaSurfaceObject_t outputSurface, vitrel::AnimatedParameters params,       \
        vitrel::BundledResources

// Slots of the glass document's parameters in AnimatedParameters: each array
// is filled in declaration order by the parameters of its type, so these
// numbers follow the document's order and must change with it.
enum GlassFloatSlot {
    GLASS_ALPHA_SOFTNESS = 0,
    GLASS_REFRACTIVE_INDEX = 1,
    GLASS_COLOR_SPREAD = 2,
    GLASS_IMPERFECTION_AMPLITUDE = 3,
    GLASS_IMPERFECTION_SCALE = 4,
    GLASS_IMPERFECTION_SCALE_H = 5,
    GLASS_IMPERFECTION_SCALE_V = 6,
    GLASS_IMPERFECTION_LACUNARITY = 7,
    GLASS_IMPERFECTION_SPEED_X = 8,
    GLASS_IMPERFECTION_SPEED_Y = 9,
    GLASS_IMPERFECTION_SPEED_Z = 10,
    GLASS_IMPERFECTION_MASK_DAMPEN = 11,
    GLASS_LIGHTING_INTENSITY = 12,
    GLASS_LIGHT1_INTENSITY = 13,
    GLASS_LIGHT1_DIRECTION_X = 14,
    GLASS_LIGHT1_DIRECTION_Y = 15,
    GLASS_LIGHT2_INTENSITY = 16,
    GLASS_LIGHT2_DIRECTION_X = 17,
    GLASS_LIGHT2_DIRECTION_Y = 18,
    GLASS_SPECULAR_EXPONENT = 19,
    GLASS_HEIGHT_SCALE = 20,
    GLASS_FROSTED_PREBLUR = 21,
    GLASS_BEVEL_HEIGHT = 22,
    GLASS_BEVEL_DISTANCE = 23,
    GLASS_BEVEL_FALLOFF = 24,
    GLASS_BEVEL_RIPPLE_AMPLITUDE = 25,
    GLASS_BEVEL_RIPPLE_WAVELENGTH = 26,
    GLASS_BEVEL_RIPPLE_FREQUENCY = 27,
    GLASS_BEVEL_RIPPLE_AMP_FALLOFF = 28,
    GLASS_BEVEL_RIPPLE_WL_FALLOFF = 29,
    GLASS_JFA_THRESHOLD = 30,
};

enum GlassIntSlot {
    GLASS_EDGE_MODE = 0,  // choice index: 0 Clamp, anything else Mirror
    GLASS_IMPERFECTION_OCTAVES = 1,
};

enum GlassBoolSlot {
    GLASS_CHROMATIC_ABERRATION_ENABLE = 0,
    GLASS_DEBUG_SHOW_NOISE = 1,  // read by no kernel; it holds its slot for the ones after it
    GLASS_IMPERFECTION_ENABLE = 2,
    GLASS_IMPERFECTION_ANIMATE = 3,
    GLASS_LIGHTING_ENABLE = 4,
    GLASS_LIGHT2_ENABLE = 5,
    GLASS_CLIP_TO_ORIGINAL_MASK = 6,
    GLASS_BEVEL_ENABLE = 7,
    GLASS_BEVEL_RIPPLE_ENABLE = 8,
};

enum GlassColorSlot {
    GLASS_LIGHT1_COLOR = 0,
    GLASS_LIGHT2_COLOR = 1,
    GLASS_GLASS_COLOR = 2,
};

__device__ inline float floatParameter(const AnimatedParameters& params, GlassFloatSlot slot)
{
    return params.floatValues[slot];
}

__device__ inline int intParameter(const AnimatedParameters& params, GlassIntSlot slot)
{
    return params.intValues[slot];
}

__device__ inline bool boolParameter(const AnimatedParameters& params, GlassBoolSlot slot)
{
    return params.boolValues[slot] != 0;
}

__device__ inline float3 colorParameter(const AnimatedParameters& params, GlassColorSlot slot)
{
    return make_float3(params.colorValues[slot][0], params.colorValues[slot][1], params.colorValues[slot][2]);
}

// The texture of a source slot; 0 when the engine supplied fewer sources.
__device__ inline cudaTextureObject_t sourceTexture(const SourceConnections& sources, int slot)
{
    return slot < sources.sourceCount ? sources.sources[slot].textureObject : 0;
}
