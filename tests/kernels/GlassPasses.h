/*
 * Images live on the host as row-major Image buffers. GlassPasses copies each one into an array on
 * its CpuRuntime and wraps it in a texture for reading or a surface for writing. It then launches
 * a kernel over the whole frame and copies the result back. documentDefaults fills an
 * AnimatedParameters block slot by slot, and setParameter overwrites one slot by name through the
 * kernelSlots map. Every array, texture and surface a GlassPasses makes is kept in its lists until
 * it is destroyed, so every handle it returns stays usable for its lifetime. Failing runtime calls
 * go to the pure virtual failed, which a subclass supplies.
 */
#pragma once
// Runs the glass kernels on the CPU backend the way the engine does, without
// the engine: inputs become clamped, bilinear, normalised float4 textures,
// each pass writes a fresh float4 surface, and repeated executions feed each
// pass's result to the next as its working image. The kernel tests run single
// passes on small images; the benchmarks time every pass of a whole frame.

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "ImagePair.h"
#include "gpu/CpuRuntime.h"
#include "kernels/GlassKernel.h"

// Declares the five pass kernels so VITREL_KERNEL can name them in launches.
VITREL_DECLARE_KERNEL(jfa_coreKernel)
VITREL_DECLARE_KERNEL(prepare_masksKernel)
VITREL_DECLARE_KERNEL(refractKernel)
VITREL_DECLARE_KERNEL(frostKernel)
VITREL_DECLARE_KERNEL(lightingKernel)

namespace glass_test {

using gpu::cudaArray_t;
using gpu::cudaChannelFormatDesc;
using gpu::cudaResourceDesc;
using gpu::cudaSuccess;
using gpu::cudaTextureDesc;
using gpu::float4;

// Pixels are row-major, with pixel (x, y) at y * width + x. The count is computed in size_t so a
// large width * height does not overflow int.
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

    // There is no bounds check: callers keep x in [0, width) and y in [0, height).
    float4& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const float4& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    int width;
    int height;
    std::vector<float4> pixels;
};

// memcmp compares bytes, so two NaNs with the same payload are equal and +0 differs from -0,
// unlike with ==.
inline bool sameBits(const float4& a, const float4& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every parameter of the glass document at its default, in its slot.
inline AnimatedParameters documentDefaults()
{
    AnimatedParameters p;
    // Zeroing first leaves every slot not set below at 0 or false, the bool slots included.
    std::memset(&p, 0, sizeof p);
    const float floats[] = {8.0f,   170.0f, 0.2f, 0.2f,   1.0f,  1.0f,  1.0f,  2.0f,   0.0f, 0.0f,  0.0f,
                            0.0f,   1.0f,   1.0f, -10.0f, 10.0f, 0.5f,  10.0f, -10.0f, 5.0f, 50.0f, 0.0f,
                            0.065f, 0.4f,   2.2f, 0.65f,  4.8f,  -0.8f, 3.5f,  3.5f,   0.5f};
    // The float list must cover slot 0 through GLASS_JFA_THRESHOLD in order. A slot added or
    // removed without a matching value here fails to compile.
    static_assert(sizeof floats / sizeof floats[0] == GLASS_JFA_THRESHOLD + 1);
    std::memcpy(p.floatValues, floats, sizeof floats);
    p.floatCount = GLASS_JFA_THRESHOLD + 1;
    p.intValues[GLASS_EDGE_MODE] = 0;
    p.intValues[GLASS_IMPERFECTION_OCTAVES] = 3;
    p.intCount = 2;
    // The memset leaves every bool false. Only the count is raised, up to the last bool slot.
    p.boolCount = GLASS_BEVEL_RIPPLE_ENABLE + 1;
    // Three RGB rows, copied into colorValues rows 0 to 2.
    const float colours[3][3] = {{1.0f, 1.0f, 1.0f}, {1.0f, 0.9f, 0.8f}, {1.0f, 1.0f, 1.0f}};
    std::memcpy(p.colorValues, colours, sizeof colours);
    p.colorCount = 3;
    return p;
}

// The AnimatedParameters array a parameter lives in.
enum class Category { Float, Int, Bool, Color };

struct KernelSlot {
    Category category;
    int slot;
};

// Every glass parameter's slot as the kernels read it.
inline const std::map<std::string, KernelSlot>& kernelSlots()
{
    // The function-local static is built once, on the first call, and shared by all later calls.
    static const std::map<std::string, KernelSlot> slots = {
        {"alpha_softness", {Category::Float, GLASS_ALPHA_SOFTNESS}},
        {"refractive_index", {Category::Float, GLASS_REFRACTIVE_INDEX}},
        {"chromatic_aberration_enable", {Category::Bool, GLASS_CHROMATIC_ABERRATION_ENABLE}},
        {"color_spread", {Category::Float, GLASS_COLOR_SPREAD}},
        {"edge_mode", {Category::Int, GLASS_EDGE_MODE}},
        {"debug_show_noise", {Category::Bool, GLASS_DEBUG_SHOW_NOISE}},
        {"imperfection_enable", {Category::Bool, GLASS_IMPERFECTION_ENABLE}},
        {"imperfection_amplitude", {Category::Float, GLASS_IMPERFECTION_AMPLITUDE}},
        {"imperfection_scale", {Category::Float, GLASS_IMPERFECTION_SCALE}},
        {"imperfection_scale_h", {Category::Float, GLASS_IMPERFECTION_SCALE_H}},
        {"imperfection_scale_v", {Category::Float, GLASS_IMPERFECTION_SCALE_V}},
        {"imperfection_octaves", {Category::Int, GLASS_IMPERFECTION_OCTAVES}},
        {"imperfection_lacunarity", {Category::Float, GLASS_IMPERFECTION_LACUNARITY}},
        {"imperfection_animate", {Category::Bool, GLASS_IMPERFECTION_ANIMATE}},
        {"imperfection_speed_x", {Category::Float, GLASS_IMPERFECTION_SPEED_X}},
        {"imperfection_speed_y", {Category::Float, GLASS_IMPERFECTION_SPEED_Y}},
        {"imperfection_speed_z", {Category::Float, GLASS_IMPERFECTION_SPEED_Z}},
        {"imperfection_mask_dampen", {Category::Float, GLASS_IMPERFECTION_MASK_DAMPEN}},
        {"lighting_enable", {Category::Bool, GLASS_LIGHTING_ENABLE}},
        {"lighting_intensity", {Category::Float, GLASS_LIGHTING_INTENSITY}},
        {"light1_color", {Category::Color, GLASS_LIGHT1_COLOR}},
        {"light1_intensity", {Category::Float, GLASS_LIGHT1_INTENSITY}},
        {"light1_direction_x", {Category::Float, GLASS_LIGHT1_DIRECTION_X}},
        {"light1_direction_y", {Category::Float, GLASS_LIGHT1_DIRECTION_Y}},
        {"light2_enable", {Category::Bool, GLASS_LIGHT2_ENABLE}},
        {"light2_color", {Category::Color, GLASS_LIGHT2_COLOR}},
        {"light2_intensity", {Category::Float, GLASS_LIGHT2_INTENSITY}},
        {"light2_direction_x", {Category::Float, GLASS_LIGHT2_DIRECTION_X}},
        {"light2_direction_y", {Category::Float, GLASS_LIGHT2_DIRECTION_Y}},
        {"specular_exponent", {Category::Float, GLASS_SPECULAR_EXPONENT}},
        {"height_scale", {Category::Float, GLASS_HEIGHT_SCALE}},
        {"frosted_preblur", {Category::Float, GLASS_FROSTED_PREBLUR}},
        {"glass_color", {Category::Color, GLASS_GLASS_COLOR}},
        {"clip_to_original_mask", {Category::Bool, GLASS_CLIP_TO_ORIGINAL_MASK}},
        {"bevel_enable", {Category::Bool, GLASS_BEVEL_ENABLE}},
        {"bevel_height", {Category::Float, GLASS_BEVEL_HEIGHT}},
        {"bevel_distance", {Category::Float, GLASS_BEVEL_DISTANCE}},
        {"bevel_falloff", {Category::Float, GLASS_BEVEL_FALLOFF}},
        {"bevel_ripple_enable", {Category::Bool, GLASS_BEVEL_RIPPLE_ENABLE}},
        {"bevel_ripple_amplitude", {Category::Float, GLASS_BEVEL_RIPPLE_AMPLITUDE}},
        {"bevel_ripple_wavelength", {Category::Float, GLASS_BEVEL_RIPPLE_WAVELENGTH}},
        {"bevel_ripple_frequency", {Category::Float, GLASS_BEVEL_RIPPLE_FREQUENCY}},
        {"bevel_ripple_amp_falloff", {Category::Float, GLASS_BEVEL_RIPPLE_AMP_FALLOFF}},
        {"bevel_ripple_wl_falloff", {Category::Float, GLASS_BEVEL_RIPPLE_WL_FALLOFF}},
        {"jfa_threshold", {Category::Float, GLASS_JFA_THRESHOLD}},
    };
    return slots;
}

// Sets a parameter by name: one value, or three for a colour.
inline void setParameter(AnimatedParameters& params, const std::string& name, const std::vector<double>& value)
{
    // at() throws std::out_of_range for an unknown name or for a value vector shorter than the
    // category needs: one entry, or three for a colour.
    const KernelSlot& slot = kernelSlots().at(name);
    switch (slot.category) {
    case Category::Float: params.floatValues[slot.slot] = static_cast<float>(value.at(0)); break;
    case Category::Int: params.intValues[slot.slot] = static_cast<int32_t>(value.at(0)); break;
    // Any nonzero value sets the bool.
    case Category::Bool: params.boolValues[slot.slot] = value.at(0) != 0.0; break;
    case Category::Color:
        for (int c = 0; c < 3; ++c) params.colorValues[slot.slot][c] = static_cast<float>(value.at(c));
        break;
    }
}

class GlassPasses {
public:
    GlassPasses() = default;
    // Surfaces and textures are destroyed before the arrays they view.
    virtual ~GlassPasses()
    {
        for (cudaSurfaceObject_t surface : surfaces) runtime.destroySurfaceObject(surface);
        for (cudaTextureObject_t texture : textures) runtime.destroyTextureObject(texture);
        for (cudaArray_t array : arrays) runtime.freeArray(array);
    }
    // A copy would hold the same handles and release them a second time, so copying is disabled.
    GlassPasses(const GlassPasses&) = delete;
    GlassPasses& operator=(const GlassPasses&) = delete;

    // A texture over a copy of the image, released with the runner.
    cudaTextureObject_t upload(const Image& image)
    {
        // Each upload makes a new array, so later changes to the Image do not reach the texture.
        // Textures accumulate until the runner is destroyed.
        const cudaResourceDesc resource = gpu::testing::arrayResource(makeArray(image));
        const cudaTextureDesc sampling =
            gpu::testing::textureDesc(gpu::cudaFilterModeLinear, gpu::cudaAddressModeClamp, /*normalized=*/true);
        cudaTextureObject_t texture = 0;
        check(runtime.createTextureObject(&texture, &resource, &sampling), "createTextureObject");
        textures.push_back(texture);
        return texture;
    }

    // Source connections with the given textures at slots 0, 1, ...; a slot
    // given 0 stays in place without a texture.
    static SourceConnections sources(std::initializer_list<cudaTextureObject_t> slots)
    {
        SourceConnections s;
        // Zeroing leaves every slot beyond the list unconnected. For example, {0, 0, 0, 0, t}
        // gives sourceCount 5 with only slot 4 connected. The list must not exceed the sources
        // array.
        std::memset(&s, 0, sizeof s);
        for (cudaTextureObject_t texture : slots) {
            s.sources[s.sourceCount].textureObject = texture;
            s.sources[s.sourceCount].isConnected = texture != 0;
            ++s.sourceCount;
        }
        return s;
    }

    // A width x height float4 array filled with `background`, and a surface
    // over it for a pass to write.
    struct Target {
        cudaArray_t array;
        cudaSurfaceObject_t surface;
    };
    Target target(int width, int height, float4 background = {-7.0f, -7.0f, -7.0f, -7.0f})
    {
        // The -7 background marks pixels a pass leaves unwritten, so a test can tell them from
        // written zeros.
        Target made{makeArray(Image(width, height, background)), 0};
        const cudaResourceDesc resource = gpu::testing::arrayResource(made.array);
        check(runtime.createSurfaceObject(&made.surface, &resource), "createSurfaceObject");
        surfaces.push_back(made.surface);
        return made;
    }

    // Launches one pass of `kernel` with the given execution index into
    // `surface` and waits for it.
    void launch(const gpu::Kernel& kernel, int width, int height, int execution, cudaTextureObject_t working,
                const SourceConnections& sources, const AnimatedParameters& params, float time,
                cudaSurfaceObject_t surface)
    {
        SystemParameters system;
        // The system block is zeroed, so fields not set here reach the kernel as 0. The pipeline
        // block is value-initialised and the bundled resources zeroed.
        std::memset(&system, 0, sizeof system);
        system.width = width;
        system.height = height;
        system.time = time;
        system.currentExecution = execution;
        vitrel::PipelineParameters pipeline{};
        vitrel::BundledResources bundled;
        std::memset(&bundled, 0, sizeof bundled);
        check(runtime.launch(kernel, gpu::gridFor(width, height), gpu::imageBlock(), nullptr, system, pipeline, working,
                             sources, surface, params, bundled),
              kernel.name);
        // Waiting on the default stream makes the writes visible to the read that follows.
        check(runtime.streamSynchronize(nullptr), kernel.name);
    }

    Image read(cudaArray_t array, int width, int height)
    {
        Image out(width, height);
        const size_t rowBytes = static_cast<size_t>(width) * sizeof(float4);
        check(runtime.memcpy2DFromArray(out.pixels.data(), rowBytes, array, 0, 0, rowBytes, height,
                                        gpu::cudaMemcpyDeviceToHost),
              "memcpy2DFromArray");
        return out;
    }

    // One pass of `kernel` with the given execution index; returns what it wrote
    // over an output filled with `background` beforehand.
    Image pass(const gpu::Kernel& kernel, int width, int height, int execution, cudaTextureObject_t working,
               const SourceConnections& sources, const AnimatedParameters& params, float time = 0.0f,
               float4 background = {-7.0f, -7.0f, -7.0f, -7.0f})
    {
        // Each pass writes to a fresh target, so earlier results are never overwritten. Arrays and
        // surfaces accumulate with each call.
        const Target out = target(width, height, background);
        launch(kernel, width, height, execution, working, sources, params, time, out.surface);
        return read(out.array, width, height);
    }

    // Executions 0 .. count - 1 of `kernel`, each working on the previous one's
    // result (the first on `working`); returns the last result.
    Image process(const gpu::Kernel& kernel, int width, int height, int count, cudaTextureObject_t working,
                  const SourceConnections& sources, const AnimatedParameters& params, float time = 0.0f)
    {
        Image result(width, height);
        for (int execution = 0; execution < count; ++execution) {
            // Every execution gets the same sources, params and time; only the working texture
            // changes. With count 2, execution 0 reads `working` and execution 1 reads its result.
            // A count of 0 returns an all-zero image.
            result = pass(kernel, width, height, execution, working, sources, params, time);
            // The final upload goes unused, but its texture is still kept until destruction.
            working = upload(result);
        }
        return result;
    }

    // The runtime is public, so callers can switch fast sampling or copy into arrays directly.
    gpu::CpuRuntime runtime;

protected:
    // Called with every failing runtime call.
    virtual void failed(const char* what, gpu::cudaError_t error) = 0;

private:
    void check(gpu::cudaError_t error, const char* what)
    {
        // check returns after failed. Whether the test stops there depends on the subclass's
        // failed.
        if (error != cudaSuccess) failed(what, error);
    }

    cudaArray_t makeArray(const Image& image)
    {
        const cudaChannelFormatDesc desc = gpu::float4ChannelDesc();
        cudaArray_t array = nullptr;
        // The surface load/store flag allows target to create a surface over the same kind of
        // array.
        check(runtime.mallocArray(&array, &desc, image.width, image.height, gpu::cudaArraySurfaceLoadStore),
              "mallocArray");
        // The array is recorded before the copy, so it is freed even if the copy fails.
        arrays.push_back(array);
        const size_t rowBytes = static_cast<size_t>(image.width) * sizeof(float4);
        check(runtime.memcpy2DToArray(array, 0, 0, image.pixels.data(), rowBytes, rowBytes, image.height,
                                      gpu::cudaMemcpyHostToDevice),
              "memcpy2DToArray");
        return array;
    }

    // Handles made by this runner, all released by the destructor.
    std::vector<cudaArray_t> arrays;
    std::vector<cudaTextureObject_t> textures;
    std::vector<cudaSurfaceObject_t> surfaces;
};

}  // namespace glass_test
