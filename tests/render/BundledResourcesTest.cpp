// Bundled textures on the CPU backend: tests/render/fixtures/resources.xml
// declares five, of which three are embedded and decode (the fixture EXRs of
// MakeResourceFixtures.cpp); many_resources.xml declares seventeen.
#include "LinkedEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gpu/Backends.h"
#include "gpu/CpuRuntime.h"
#include "gpu/Kernel.h"
#include "host/Image.h"
#include "render/KernelArguments.h"

VITREL_DECLARE_KERNEL(sample_bundledKernel)

namespace {

using namespace vitrel;
using vitrel_test::containsInOrder;
using vitrel_test::logOf;

struct Texel {
    float r, g, b, a;
    bool operator==(const Texel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& out, const Texel& t)
{
    return out << "(" << t.r << ", " << t.g << ", " << t.b << ", " << t.a << ")";
}

// What a kernel reads through each entry of the block at normalised (u, v).
std::vector<Texel> sampleEach(gpu::Runtime& runtime, const BundledResources& block, float u, float v)
{
    const gpu::cudaChannelFormatDesc format = gpu::float4ChannelDesc();
    gpu::cudaArray_t array = nullptr;
    EXPECT_EQ(runtime.mallocArray(&array, &format, MAX_BUNDLED_RESOURCES, 1, gpu::cudaArraySurfaceLoadStore),
              gpu::cudaSuccess);
    gpu::cudaResourceDesc resource{};
    resource.resType = gpu::cudaResourceTypeArray;
    resource.res.array.array = array;
    gpu::cudaSurfaceObject_t surface = 0;
    EXPECT_EQ(runtime.createSurfaceObject(&surface, &resource), gpu::cudaSuccess);
    EXPECT_EQ(runtime.launch(VITREL_KERNEL(sample_bundledKernel), gpu::dim3(1), gpu::dim3(MAX_BUNDLED_RESOURCES),
                             nullptr, block, u, v, surface),
              gpu::cudaSuccess);
    EXPECT_EQ(runtime.deviceSynchronize(), gpu::cudaSuccess);
    std::vector<Texel> texels(static_cast<std::size_t>(block.resourceCount));
    EXPECT_EQ(runtime.memcpy2DFromArray(texels.data(), sizeof(Texel) * texels.size(), array, 0, 0,
                                        sizeof(Texel) * texels.size(), 1, gpu::cudaMemcpyDeviceToHost),
              gpu::cudaSuccess);
    runtime.destroySurfaceObject(surface);
    runtime.freeArray(array);
    return texels;
}

BundledResources populated(GenericEffect& effect)
{
    BundledResources block{};
    effect.populateBundledResources(block);
    return block;
}

std::vector<gpu::cudaTextureObject_t> texturesOf(const BundledResources& block)
{
    std::vector<gpu::cudaTextureObject_t> textures;
    for (int i = 0; i < block.resourceCount; ++i) textures.push_back(block.resources[i].textureObject);
    return textures;
}

// True when `runtime` no longer knows any of the textures.
bool allReleased(gpu::Runtime& runtime, const std::vector<gpu::cudaTextureObject_t>& textures)
{
    bool released = true;
    for (gpu::cudaTextureObject_t texture : textures) {
        released = released && runtime.destroyTextureObject(texture) == gpu::cudaErrorInvalidValue;
    }
    runtime.getLastError();
    return released;
}

std::size_t countLines(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

const std::string kEffect = "Resources Fixture";

TEST(BundledResourcesTest, LoadsTheEmbeddedResourcesInOrderAndLeavesOutThoseThatFail)
{
    vitrel_test::LinkedEffect linked;
    GenericEffect& effect = vitrel_test::genericEffectOf(linked.createInstance());
    ASSERT_TRUE(effect.loadBundledResources(gpu::cpuRuntime(), nullptr));
    const BundledResources block = populated(effect);

    struct Expected {
        std::string name;
        int width, height, channels, samplerMode, wrapMode;
    };
    const std::vector<Expected> expected = {
        {"ramp", 4, 2, 4, SamplerNearest, WrapRepeat},
        {"tile", 3, 2, 3, SamplerLinear, WrapMirror},
        {"ramp_clamped", 4, 2, 4, SamplerLinear, WrapClamp},
    };
    ASSERT_EQ(block.resourceCount, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const BundledResource& entry = block.resources[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entry.name, expected[i].name);
        EXPECT_NE(entry.textureObject, 0u);
        EXPECT_EQ(entry.width, expected[i].width);
        EXPECT_EQ(entry.height, expected[i].height);
        EXPECT_EQ(entry.channels, expected[i].channels);
        EXPECT_EQ(entry.samplerMode, expected[i].samplerMode);
        EXPECT_EQ(entry.wrapMode, expected[i].wrapMode);
    }
    EXPECT_TRUE(containsInOrder(
        logOf(kEffect),
        {
            "[INFO] Loading 5 bundled resources...",
            "[ERROR] Bundled resource 'absent' (file: absent.exr, lookup: absent) not found in embedded data",
            "[INFO] Loading resource 'ramp': 4x2, 4 channels, ",
            "[DEBUG] Decoded EXR 'ramp': 4x2 (expected 4x2 from metadata)",
            "[INFO] Created CUDA texture for resource 'ramp'",
            "[ERROR] [loadBundledResources] Lookup key='tile.v2'",
            "[INFO] Created CUDA texture for resource 'tile'",
            "[ERROR] Failed to decode EXR 'broken': Invalid data found when decoding pixels.",
            "[ERROR] [loadBundledResources] Lookup key='ramp'",
            "[INFO] Created CUDA texture for resource 'ramp_clamped'",
            "[INFO] Loaded 3/5 bundled resources successfully",
            "[ERROR] Populating bundled resource 'ramp': samplerMode=1, wrapMode=1",
            "[ERROR] Populating bundled resource 'tile': samplerMode=0, wrapMode=2",
            "[ERROR] Populating bundled resource 'ramp_clamped': samplerMode=0, wrapMode=0",
        }));

    // A later render finds them loaded: the same textures, nothing decoded again.
    EXPECT_TRUE(effect.loadBundledResources(gpu::cpuRuntime(), nullptr));
    EXPECT_EQ(texturesOf(populated(effect)), texturesOf(block));
    const std::vector<std::string> log = logOf(kEffect);
    EXPECT_EQ(countLines(log, "[INFO] Loaded 3/5 bundled resources successfully"), 1u);
    EXPECT_TRUE(
        containsInOrder(log, {"[INFO] Loaded 3/5", "[ERROR] [loadBundledResources] Already loaded, returning true"}));
}

// ramp.exr pixel i is (4i, 4i + 1, 4i + 2, 4i + 3) / 4; tile.v2.exr pixel i is
// (i, 10 + i, 20 + i) with alpha 1. At u = 1.3125 a 4-texel row is read at
// x = 5.25 and a 3-texel row at x = 3.9375, both on the centre of row 0.
TEST(BundledResourcesTest, KernelsSampleEachTextureWithItsFilterAndAddressMode)
{
    vitrel_test::LinkedEffect linked;
    GenericEffect& effect = vitrel_test::genericEffectOf(linked.createInstance());
    ASSERT_TRUE(effect.loadBundledResources(gpu::cpuRuntime(), nullptr));
    const std::vector<Texel> texels = sampleEach(gpu::cpuRuntime(), populated(effect), 1.3125f, 0.25f);
    const std::vector<Texel> expected = {
        // nearest, repeat: texel 5 wraps to texel 1
        {1.0f, 1.25f, 1.5f, 1.75f},
        // linear, mirror: texels 3 and 4 mirror to 2 and 1, weighted 0.5625 and 0.4375
        {1.5625f, 11.5625f, 21.5625f, 1.0f},
        // linear, clamp: texels 4 and 5 both clamp to texel 3
        {3.0f, 3.25f, 3.5f, 3.75f},
    };
    EXPECT_EQ(texels, expected);
}

TEST(BundledResourcesTest, TexturesAreReleasedOnceByFreeAndByTheDestructor)
{
    vitrel_test::LinkedEffect linked;
    vitrel::host::EffectInstance& instance = linked.createInstance();
    GenericEffect& effect = vitrel_test::genericEffectOf(instance);
    gpu::Runtime& cpu = gpu::cpuRuntime();

    ASSERT_TRUE(effect.loadBundledResources(cpu, nullptr));
    const std::vector<gpu::cudaTextureObject_t> first = texturesOf(populated(effect));
    effect.freeBundledResources();
    EXPECT_EQ(populated(effect).resourceCount, 0);
    EXPECT_TRUE(allReleased(cpu, first));
    EXPECT_TRUE(containsInOrder(logOf(kEffect), {"[DEBUG] Freeing 3 bundled resources"}));

    // Freed resources load again at the next render, and go with the instance.
    ASSERT_TRUE(effect.loadBundledResources(cpu, nullptr));
    const std::vector<gpu::cudaTextureObject_t> second = texturesOf(populated(effect));
    ASSERT_EQ(second.size(), 3u);
    linked.plugin.destroyInstance(instance);
    EXPECT_TRUE(allReleased(cpu, second));
}

TEST(BundledResourcesTest, ARenderOnAnotherBackendRebuildsTheTexturesThere)
{
    gpu::CpuRuntime other;  // outlives the instance, whose destructor releases through it
    vitrel_test::LinkedEffect linked;
    GenericEffect& effect = vitrel_test::genericEffectOf(linked.createInstance());

    ASSERT_TRUE(effect.loadBundledResources(gpu::cpuRuntime(), nullptr));
    const std::vector<gpu::cudaTextureObject_t> before = texturesOf(populated(effect));
    ASSERT_TRUE(effect.loadBundledResources(other, nullptr));
    const BundledResources block = populated(effect);
    EXPECT_TRUE(allReleased(gpu::cpuRuntime(), before));
    ASSERT_EQ(block.resourceCount, 3);
    EXPECT_EQ(sampleEach(other, block, 0.125f, 0.25f)[0], (Texel{0.0f, 0.25f, 0.5f, 0.75f}));
}

}  // namespace

// A render through our host runs the fixture's sample_resource kernel: row y
// of the output is the loaded resource y, read one period to the right of its
// texture, so wrap, mirror and clamp each show; Blend at its default leaves
// the kernel's result.
TEST(BundledResourcesTest, ARenderHandsTheTexturesToEveryPass)
{
    vitrel_test::LinkedEffect linked;
    host::EffectInstance& instance = linked.createInstance();
    const OfxRectI bounds{0, 0, 4, 3};
    const auto source = std::make_shared<host::Image>(bounds);
    const auto output = std::make_shared<host::Image>(bounds);
    instance.clip("Source")->setImage(source);
    instance.clip("Output")->setImage(output);
    ASSERT_EQ(instance.render(host::RenderRequest()).status, kOfxStatOK);

    using Pixel = std::array<float, 4>;
    const Pixel rampLast{3.0f, 3.25f, 3.5f, 3.75f};
    const Pixel expected[3][4] = {
        // ramp, nearest, repeat: texels 4 to 7 wrap to 0 to 3
        {{0.0f, 0.25f, 0.5f, 0.75f}, {1.0f, 1.25f, 1.5f, 1.75f}, {2.0f, 2.25f, 2.5f, 2.75f}, rampLast},
        // tile, linear, mirror: texels 3 to 6 of a 3-texel row mirror back to 2, 1 and 0
        {{2.0f, 12.0f, 22.0f, 1.0f},
         {1.375f, 11.375f, 21.375f, 1.0f},
         {0.625f, 10.625f, 20.625f, 1.0f},
         {0.0f, 10.0f, 20.0f, 1.0f}},
        // ramp_clamped, linear, clamp: every texel past the edge is the last
        {rampLast, rampLast, rampLast, rampLast},
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(output->pixel(x, y), expected[y][x]) << "pixel (" << x << ", " << y << ")";
        }
    }
}
