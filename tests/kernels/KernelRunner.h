#pragma once
// Runs the glass kernels on the CPU backend the way the engine does, on small
// images: inputs become clamped, bilinear, normalised float4 textures, each
// pass writes a fresh float4 surface, and repeated executions feed each pass's
// result to the next as its working image.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "CpuTestSupport.h"
#include "gpu/CpuRuntime.h"
#include "kernels/GlassKernel.h"

VITREL_DECLARE_KERNEL(jfa_coreKernel)
VITREL_DECLARE_KERNEL(prepare_masksKernel)
VITREL_DECLARE_KERNEL(refractKernel)
VITREL_DECLARE_KERNEL(frostKernel)
VITREL_DECLARE_KERNEL(lightingKernel)

namespace glass_test {

using gpu::cudaArray_t;
using gpu::cudaResourceDesc;
using gpu::cudaSuccess;
using gpu::cudaTextureDesc;
using gpu::float4;

struct Image {
    Image(int width, int height, float4 fill = {0, 0, 0, 0})
        : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill)
    {}
    // pixel(x, y) for every pixel.
    Image(int width, int height, const std::function<float4(int, int)>& pixel) : Image(width, height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) at(x, y) = pixel(x, y);
    }

    float4& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const float4& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    int width;
    int height;
    std::vector<float4> pixels;
};

inline bool sameBits(const float4& a, const float4& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every parameter of the glass document at its default, in its slot.
inline AnimatedParameters documentDefaults()
{
    AnimatedParameters p;
    std::memset(&p, 0, sizeof p);
    const float floats[] = {8.0f,   170.0f, 0.2f, 0.2f,   1.0f,  1.0f,  1.0f,  2.0f,   0.0f, 0.0f,  0.0f,
                            0.0f,   1.0f,   1.0f, -10.0f, 10.0f, 0.5f,  10.0f, -10.0f, 5.0f, 50.0f, 0.0f,
                            0.065f, 0.4f,   2.2f, 0.65f,  4.8f,  -0.8f, 3.5f,  3.5f,   0.5f};
    static_assert(sizeof floats / sizeof floats[0] == GLASS_JFA_THRESHOLD + 1);
    std::memcpy(p.floatValues, floats, sizeof floats);
    p.floatCount = GLASS_JFA_THRESHOLD + 1;
    p.intValues[GLASS_EDGE_MODE] = 0;
    p.intValues[GLASS_IMPERFECTION_OCTAVES] = 3;
    p.intCount = 2;
    p.boolCount = GLASS_BEVEL_RIPPLE_ENABLE + 1;
    const float colours[3][3] = {{1.0f, 1.0f, 1.0f}, {1.0f, 0.9f, 0.8f}, {1.0f, 1.0f, 1.0f}};
    std::memcpy(p.colorValues, colours, sizeof colours);
    p.colorCount = 3;
    return p;
}

class KernelRunner {
public:
    KernelRunner() = default;
    ~KernelRunner()
    {
        for (cudaTextureObject_t texture : textures) runtime.destroyTextureObject(texture);
        for (cudaArray_t array : arrays) runtime.freeArray(array);
    }
    KernelRunner(const KernelRunner&) = delete;
    KernelRunner& operator=(const KernelRunner&) = delete;

    // A texture over a copy of the image, released with the runner.
    cudaTextureObject_t upload(const Image& image)
    {
        cudaArray_t array = gpu::testing::makeArray(runtime, image.width, image.height, image.pixels);
        arrays.push_back(array);
        const cudaResourceDesc resource = gpu::testing::arrayResource(array);
        const cudaTextureDesc sampling =
            gpu::testing::textureDesc(gpu::cudaFilterModeLinear, gpu::cudaAddressModeClamp, /*normalized=*/true);
        cudaTextureObject_t texture = 0;
        EXPECT_EQ(runtime.createTextureObject(&texture, &resource, &sampling), gpu::cudaSuccess);
        textures.push_back(texture);
        return texture;
    }

    // Source connections with the given textures at slots 0, 1, ...; a slot
    // given 0 stays in place without a texture.
    static SourceConnections sources(std::initializer_list<cudaTextureObject_t> slots)
    {
        SourceConnections s;
        std::memset(&s, 0, sizeof s);
        for (cudaTextureObject_t texture : slots) {
            s.sources[s.sourceCount].textureObject = texture;
            s.sources[s.sourceCount].isConnected = texture != 0;
            ++s.sourceCount;
        }
        return s;
    }

    // One pass of `kernel` with the given execution index; returns what it wrote
    // over an output filled with `background` beforehand.
    Image pass(const gpu::Kernel& kernel, int width, int height, int execution, cudaTextureObject_t working,
               const SourceConnections& sources, const AnimatedParameters& params, float time = 0.0f,
               float4 background = {-7.0f, -7.0f, -7.0f, -7.0f})
    {
        SystemParameters system;
        std::memset(&system, 0, sizeof system);
        system.width = width;
        system.height = height;
        system.time = time;
        system.currentExecution = execution;
        vitrel::PipelineParameters pipeline{};
        vitrel::BundledResources bundled;
        std::memset(&bundled, 0, sizeof bundled);

        const Image before(width, height, background);
        cudaArray_t array = gpu::testing::makeArray(runtime, width, height, before.pixels);
        arrays.push_back(array);
        const cudaResourceDesc resource = gpu::testing::arrayResource(array);
        cudaSurfaceObject_t surface = 0;
        EXPECT_EQ(runtime.createSurfaceObject(&surface, &resource), gpu::cudaSuccess);
        EXPECT_EQ(runtime.launch(kernel, gpu::gridFor(width, height), gpu::imageBlock(), nullptr, system, pipeline,
                                 working, sources, surface, params, bundled),
                  gpu::cudaSuccess);
        EXPECT_EQ(runtime.streamSynchronize(nullptr), gpu::cudaSuccess);
        runtime.destroySurfaceObject(surface);
        Image out(width, height);
        out.pixels = gpu::testing::readArray(runtime, array, width, height);
        return out;
    }

    // Executions 0 .. count - 1 of `kernel`, each working on the previous one's
    // result (the first on `working`); returns the last result.
    Image process(const gpu::Kernel& kernel, int width, int height, int count, cudaTextureObject_t working,
                  const SourceConnections& sources, const AnimatedParameters& params, float time = 0.0f)
    {
        Image result(width, height);
        for (int execution = 0; execution < count; ++execution) {
            result = pass(kernel, width, height, execution, working, sources, params, time);
            working = upload(result);
        }
        return result;
    }

    gpu::CpuRuntime runtime;

private:
    std::vector<cudaArray_t> arrays;
    std::vector<cudaTextureObject_t> textures;
};

}  // namespace glass_test
