#pragma once
// The seven arguments every pipeline kernel receives by value, in this order:
//   SystemParameters, PipelineParameters, working texture (64-bit texture
//   object, 0 = none), SourceConnections, output surface (64-bit surface
//   object), AnimatedParameters, BundledResources.
// Host code builds the blocks for every pass; kernel sources compiled by nvcc
// and by the C++ compiler read them. Both sides include this one header, and
// the checks at its end pin every field to its byte offset, so the layout
// cannot drift between the compilers. All 3672 bytes fit the 4096 bytes of
// kernel parameters the oldest supported GPUs accept.

#include <stddef.h>
#include <stdint.h>

namespace vitrel {

// 64-bit CUDA texture and surface objects, as both backends issue them.
using TextureHandle = unsigned long long;
using SurfaceHandle = unsigned long long;

constexpr int MAX_SOURCES = 32;
constexpr int MAX_BUNDLED_RESOURCES = 16;
constexpr int MAX_FLOAT_VALUES = 64;
constexpr int MAX_INT_VALUES = 32;
constexpr int MAX_BOOL_VALUES = 32;
constexpr int MAX_VECTOR_VALUES = 16;  // each of vec2, vec3, colour and RGBA colour

// An input's border_mode as kernels receive it.
enum BorderMode : int32_t { BorderClamp = 0, BorderRepeat = 1, BorderMirror = 2, BorderBlack = 3 };

// An input's noinput mode: what stands in for it while it is not connected.
enum NoInputMode : int32_t { NoInputError = 0, NoInputBlack = 1, NoInputWhite = 2, NoInputTransparent = 3 };

// Frame and pass state. Fields named reservedNN (NN = byte offset) carry the
// constants the host writes and no kernel reads; they keep the layout.
struct SystemParameters {
    int32_t width;
    int32_t height;
    float time;
    float frameRate;
    int32_t frame;  // time x 24, truncated, whatever the frame rate
    float reserved20;
    float pixelAspect;
    float imageAspect;
    float renderScaleX;
    float renderScaleY;
    uint8_t reserved40;
    uint8_t interactive;
    uint8_t alignment42[2];
    int32_t renderWindowX1;
    int32_t renderWindowY1;
    int32_t renderWindowX2;
    int32_t renderWindowY2;
    uint8_t sequential;
    uint8_t alignment61[3];
    // The running kernel and pass within one processor run.
    int32_t currentExecution;
    int32_t totalExecutions;
    int32_t currentKernel;
    int32_t totalKernels;
    int32_t currentPass;
    int32_t totalPasses;
    // Where the pass stands in the document's hierarchy:
    // pipeline repetition -> process -> process repetition.
    int32_t currentPipelineExecution;
    int32_t totalPipelineExecutions;
    int32_t currentPipeline;
    int32_t totalPipelines;
    int32_t currentProcessExecution;
    int32_t totalProcessExecutions;
    int32_t reserved112;
    int32_t reserved116;
    int32_t reserved120;
    uint8_t reserved124;
    uint8_t alignment125[3];
    float reserved128;
    uint8_t reserved132[8];
    float globalBlend;
    uint8_t reserved144;
    uint8_t alignment145[3];
    int32_t reserved148;
    int32_t reserved152;
    int32_t reserved156;
    uint8_t reserved160[76];
};

// Host addresses; kernels do not read them.
struct PipelineParameters {
    const char* effectName;
    const char* version;
};

struct SourceConnection {
    TextureHandle textureObject;  // 0 = none
    uint8_t isConnected;          // a host image or an internal result stands behind it
    uint8_t alignment9[7];
    const char* name;
    int32_t borderMode;   // BorderMode
    int32_t noInputMode;  // NoInputMode
    uint8_t reserved32;
    uint8_t alignment33[3];
    int32_t reserved36;
    int32_t reserved40;
    int32_t reserved44;
};

// The declared inputs in declaration order, then "effectOutput", then
// "pipelineOutput_k" for each process k.
struct SourceConnections {
    SourceConnection sources[MAX_SOURCES];
    int32_t sourceCount;
    uint8_t alignment1540[4];

#if !defined(__CUDA_ARCH__)
    // Appends one entry; a full block ignores it.
    void addExternalInput(TextureHandle texture, bool connected, const char* sourceName, int32_t border,
                          int32_t noInput, int32_t a, int32_t b)
    {
        if (sourceCount < 0 || sourceCount >= MAX_SOURCES) return;
        SourceConnection& entry = sources[sourceCount++];
        entry = SourceConnection{};
        entry.textureObject = texture;
        entry.isConnected = connected ? 1 : 0;
        entry.name = sourceName;
        entry.borderMode = border;
        entry.noInputMode = noInput;
        entry.reserved32 = 0;
        entry.reserved36 = -1;
        entry.reserved40 = a;
        entry.reserved44 = b;
    }
#endif
};

// Parameter values at the render time, one array per category; a category's
// slots follow the declaration order of its parameters.
struct AnimatedParameters {
    float floatValues[MAX_FLOAT_VALUES];
    int32_t intValues[MAX_INT_VALUES];
    uint8_t boolValues[MAX_BOOL_VALUES];
    float vec2Values[MAX_VECTOR_VALUES][2];
    float vec3Values[MAX_VECTOR_VALUES][3];
    float colorValues[MAX_VECTOR_VALUES][3];
    float colorRgbaValues[MAX_VECTOR_VALUES][4];
    int32_t floatCount;
    int32_t intCount;
    int32_t boolCount;
    int32_t vec2Count;
    int32_t vec3Count;
    int32_t colorCount;
    int32_t colorRgbaCount;
};

enum ResourceSamplerMode : int32_t { SamplerLinear = 0, SamplerNearest = 1 };
enum ResourceWrapMode : int32_t { WrapClamp = 0, WrapRepeat = 1, WrapMirror = 2 };

struct BundledResource {
    TextureHandle textureObject;
    const char* name;
    int32_t width;
    int32_t height;
    int32_t channels;
    int32_t samplerMode;  // ResourceSamplerMode
    int32_t wrapMode;     // ResourceWrapMode
    uint8_t alignment36[4];
};

struct BundledResources {
    BundledResource resources[MAX_BUNDLED_RESOURCES];
    int32_t resourceCount;
    uint8_t alignment644[4];
};

// ---- Layout checks ---------------------------------------------------------

#define VITREL_FIELD_AT(type, field, offset) static_assert(offsetof(type, field) == (offset), #type "::" #field)

static_assert(sizeof(SystemParameters) == 236 && alignof(SystemParameters) == 4, "SystemParameters size");
VITREL_FIELD_AT(SystemParameters, width, 0);
VITREL_FIELD_AT(SystemParameters, height, 4);
VITREL_FIELD_AT(SystemParameters, time, 8);
VITREL_FIELD_AT(SystemParameters, frameRate, 12);
VITREL_FIELD_AT(SystemParameters, frame, 16);
VITREL_FIELD_AT(SystemParameters, reserved20, 20);
VITREL_FIELD_AT(SystemParameters, pixelAspect, 24);
VITREL_FIELD_AT(SystemParameters, imageAspect, 28);
VITREL_FIELD_AT(SystemParameters, renderScaleX, 32);
VITREL_FIELD_AT(SystemParameters, renderScaleY, 36);
VITREL_FIELD_AT(SystemParameters, reserved40, 40);
VITREL_FIELD_AT(SystemParameters, interactive, 41);
VITREL_FIELD_AT(SystemParameters, alignment42, 42);
VITREL_FIELD_AT(SystemParameters, renderWindowX1, 44);
VITREL_FIELD_AT(SystemParameters, renderWindowY1, 48);
VITREL_FIELD_AT(SystemParameters, renderWindowX2, 52);
VITREL_FIELD_AT(SystemParameters, renderWindowY2, 56);
VITREL_FIELD_AT(SystemParameters, sequential, 60);
VITREL_FIELD_AT(SystemParameters, alignment61, 61);
VITREL_FIELD_AT(SystemParameters, currentExecution, 64);
VITREL_FIELD_AT(SystemParameters, totalExecutions, 68);
VITREL_FIELD_AT(SystemParameters, currentKernel, 72);
VITREL_FIELD_AT(SystemParameters, totalKernels, 76);
VITREL_FIELD_AT(SystemParameters, currentPass, 80);
VITREL_FIELD_AT(SystemParameters, totalPasses, 84);
VITREL_FIELD_AT(SystemParameters, currentPipelineExecution, 88);
VITREL_FIELD_AT(SystemParameters, totalPipelineExecutions, 92);
VITREL_FIELD_AT(SystemParameters, currentPipeline, 96);
VITREL_FIELD_AT(SystemParameters, totalPipelines, 100);
VITREL_FIELD_AT(SystemParameters, currentProcessExecution, 104);
VITREL_FIELD_AT(SystemParameters, totalProcessExecutions, 108);
VITREL_FIELD_AT(SystemParameters, reserved112, 112);
VITREL_FIELD_AT(SystemParameters, reserved116, 116);
VITREL_FIELD_AT(SystemParameters, reserved120, 120);
VITREL_FIELD_AT(SystemParameters, reserved124, 124);
VITREL_FIELD_AT(SystemParameters, alignment125, 125);
VITREL_FIELD_AT(SystemParameters, reserved128, 128);
VITREL_FIELD_AT(SystemParameters, reserved132, 132);
VITREL_FIELD_AT(SystemParameters, globalBlend, 140);
VITREL_FIELD_AT(SystemParameters, reserved144, 144);
VITREL_FIELD_AT(SystemParameters, alignment145, 145);
VITREL_FIELD_AT(SystemParameters, reserved148, 148);
VITREL_FIELD_AT(SystemParameters, reserved152, 152);
VITREL_FIELD_AT(SystemParameters, reserved156, 156);
VITREL_FIELD_AT(SystemParameters, reserved160, 160);

static_assert(sizeof(PipelineParameters) == 16 && alignof(PipelineParameters) == 8, "PipelineParameters size");
VITREL_FIELD_AT(PipelineParameters, effectName, 0);
VITREL_FIELD_AT(PipelineParameters, version, 8);

static_assert(sizeof(SourceConnection) == 48, "SourceConnection size");
VITREL_FIELD_AT(SourceConnection, textureObject, 0);
VITREL_FIELD_AT(SourceConnection, isConnected, 8);
VITREL_FIELD_AT(SourceConnection, alignment9, 9);
VITREL_FIELD_AT(SourceConnection, name, 16);
VITREL_FIELD_AT(SourceConnection, borderMode, 24);
VITREL_FIELD_AT(SourceConnection, noInputMode, 28);
VITREL_FIELD_AT(SourceConnection, reserved32, 32);
VITREL_FIELD_AT(SourceConnection, alignment33, 33);
VITREL_FIELD_AT(SourceConnection, reserved36, 36);
VITREL_FIELD_AT(SourceConnection, reserved40, 40);
VITREL_FIELD_AT(SourceConnection, reserved44, 44);

static_assert(sizeof(SourceConnections) == 1544 && alignof(SourceConnections) == 8, "SourceConnections size");
VITREL_FIELD_AT(SourceConnections, sources, 0);
VITREL_FIELD_AT(SourceConnections, sourceCount, 1536);
VITREL_FIELD_AT(SourceConnections, alignment1540, 1540);

static_assert(sizeof(AnimatedParameters) == 1212 && alignof(AnimatedParameters) == 4, "AnimatedParameters size");
VITREL_FIELD_AT(AnimatedParameters, floatValues, 0);
VITREL_FIELD_AT(AnimatedParameters, intValues, 256);
VITREL_FIELD_AT(AnimatedParameters, boolValues, 384);
VITREL_FIELD_AT(AnimatedParameters, vec2Values, 416);
VITREL_FIELD_AT(AnimatedParameters, vec3Values, 544);
VITREL_FIELD_AT(AnimatedParameters, colorValues, 736);
VITREL_FIELD_AT(AnimatedParameters, colorRgbaValues, 928);
VITREL_FIELD_AT(AnimatedParameters, floatCount, 1184);
VITREL_FIELD_AT(AnimatedParameters, intCount, 1188);
VITREL_FIELD_AT(AnimatedParameters, boolCount, 1192);
VITREL_FIELD_AT(AnimatedParameters, vec2Count, 1196);
VITREL_FIELD_AT(AnimatedParameters, vec3Count, 1200);
VITREL_FIELD_AT(AnimatedParameters, colorCount, 1204);
VITREL_FIELD_AT(AnimatedParameters, colorRgbaCount, 1208);

static_assert(sizeof(BundledResource) == 40, "BundledResource size");
VITREL_FIELD_AT(BundledResource, textureObject, 0);
VITREL_FIELD_AT(BundledResource, name, 8);
VITREL_FIELD_AT(BundledResource, width, 16);
VITREL_FIELD_AT(BundledResource, height, 20);
VITREL_FIELD_AT(BundledResource, channels, 24);
VITREL_FIELD_AT(BundledResource, samplerMode, 28);
VITREL_FIELD_AT(BundledResource, wrapMode, 32);
VITREL_FIELD_AT(BundledResource, alignment36, 36);

static_assert(sizeof(BundledResources) == 648 && alignof(BundledResources) == 8, "BundledResources size");
VITREL_FIELD_AT(BundledResources, resources, 0);
VITREL_FIELD_AT(BundledResources, resourceCount, 640);
VITREL_FIELD_AT(BundledResources, alignment644, 644);

#undef VITREL_FIELD_AT

static_assert(sizeof(SystemParameters) + sizeof(PipelineParameters) + sizeof(TextureHandle) +
                      sizeof(SourceConnections) + sizeof(SurfaceHandle) + sizeof(AnimatedParameters) +
                      sizeof(BundledResources) ==
                  3672,
              "kernel argument bytes");

}  // namespace vitrel
