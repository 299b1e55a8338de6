// Golden checksums of glass renders through our host on the CPU backend: a
// small frame per feature, odd sizes, host and device memory, every edge
// mode. The checksums were taken with the CPU backend's general sampler; each
// case must reproduce them bit for bit with its fast paths and without them,
// in the kernels' baseline build and their x86-64-v3 build,
// so no speed-up may change a single bit of any render.
//
// The checksums hold for this platform's libm: the kernels call powf and
// sinf, whose last bits are the C library's.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LinkedEffect.h"
#include "gpu/Backends.h"
#include "host/Image.h"

namespace {

using vitrel::host::Image;
using vitrel::host::ImageLayout;
using vitrel::host::ParamValue;

using Settings = std::vector<std::pair<const char*, std::vector<double>>>;

// Device memory of the CPU backend, as a GPU host hands over its images.
class BackendMemory : public vitrel::host::PixelMemory {
public:
    void* allocate(std::size_t bytes) override
    {
        void* block = nullptr;
        return gpu::cpuRuntime().malloc(&block, bytes) == gpu::cudaSuccess ? block : nullptr;
    }
    void release(void* block) override { gpu::cpuRuntime().free(block); }
};

// The demo's look: every feature on.
const Settings& everyFeature()
{
    static const Settings settings = {
        {"alpha_softness", {12.0}},
        {"refractive_index", {220.0}},
        {"chromatic_aberration_enable", {1.0}},
        {"color_spread", {0.35}},
        {"edge_mode", {1.0}},
        {"imperfection_enable", {1.0}},
        {"imperfection_amplitude", {0.6}},
        {"imperfection_scale", {12.0}},
        {"imperfection_octaves", {4.0}},
        {"frosted_preblur", {3.0}},
        {"glass_color", {0.92, 0.97, 1.0}},
        {"lighting_enable", {1.0}},
        {"light2_enable", {1.0}},
        {"specular_exponent", {12.0}},
        {"bevel_enable", {1.0}},
        {"bevel_height", {0.25}},
        {"bevel_distance", {0.12}},
        {"bevel_ripple_enable", {1.0}},
    };
    return settings;
}

Settings with(Settings settings, const Settings& more)
{
    settings.insert(settings.end(), more.begin(), more.end());
    return settings;
}

// A picture whose neighbouring pixels all differ, from integer arithmetic only.
std::shared_ptr<Image> sourceImage(const OfxRectI& bounds, const ImageLayout& layout)
{
    auto image = std::make_shared<Image>(bounds, kOfxImageComponentRGBA, kOfxBitDepthFloat, layout);
    for (int y = bounds.y1; y < bounds.y2; ++y) {
        for (int x = bounds.x1; x < bounds.x2; ++x) {
            image->setPixel(
                x, y,
                {static_cast<float>((x * 37 + y * 11) % 97) / 96.0f, static_cast<float>((x * 5 + y * 53) % 61) / 60.0f,
                 static_cast<float>((x * x + 3 * y) % 29) / 28.0f, 1.0f - static_cast<float>(x % 3) * 0.125f});
        }
    }
    return image;
}

// An ellipse of glass filling most of the frame, with a soft one-pixel rim.
std::shared_ptr<Image> heightMapImage(const OfxRectI& bounds, const ImageLayout& layout)
{
    auto image = std::make_shared<Image>(bounds, kOfxImageComponentRGBA, kOfxBitDepthFloat, layout);
    const double cx = (bounds.x1 + bounds.x2) * 0.5, cy = (bounds.y1 + bounds.y2) * 0.5;
    const double rx = (bounds.x2 - bounds.x1) * 0.38 + 0.5, ry = (bounds.y2 - bounds.y1) * 0.38 + 0.5;
    for (int y = bounds.y1; y < bounds.y2; ++y) {
        for (int x = bounds.x1; x < bounds.x2; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double outside = (std::sqrt(dx * dx + dy * dy) - 1.0) * std::min(rx, ry);
            const auto a = static_cast<float>(std::min(1.0, std::max(0.0, 0.5 - outside)));
            image->setPixel(x, y, {a, a, a, a});
        }
    }
    return image;
}

// FNV-1a over the output's pixels, row by row, as stored floats.
std::uint64_t checksum(const Image& image)
{
    std::uint64_t hash = 14695981039346656037ull;
    const OfxRectI b = image.bounds();
    for (int y = b.y1; y < b.y2; ++y) {
        for (int x = b.x1; x < b.x2; ++x) {
            const auto* bytes = static_cast<const unsigned char*>(image.pixelAddress(x, y));
            for (int i = 0; i < 16; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    }
    return hash;
}

struct GoldenCase {
    const char* name;
    int width, height;
    bool deviceMemory;
    Settings settings;
    std::uint64_t golden;
};

std::uint64_t render(const GoldenCase& c, bool fastSampling, gpu::CpuKernelBuild build)
{
    static BackendMemory deviceMemory;
    ImageLayout layout;
    if (c.deviceMemory) layout.memory = &deviceMemory;
    const OfxRectI bounds{0, 0, c.width, c.height};
    vitrel_test::LinkedEffect linked;
    vitrel::host::EffectInstance& instance = linked.createInstance();
    for (const auto& setting : c.settings) instance.setValue(setting.first, ParamValue::of(setting.second));
    auto output = std::make_shared<Image>(bounds, kOfxImageComponentRGBA, kOfxBitDepthFloat, layout);
    instance.clip("Source")->setImage(sourceImage(bounds, layout));
    instance.clip("HeightMap")->setImage(heightMapImage(bounds, layout));
    instance.clip("Output")->setImage(output);
    gpu::cpuRuntime().setFastSampling(fastSampling);
    gpu::cpuRuntime().setKernelBuild(build);
    vitrel::host::RenderRequest request;
    request.time = 3.0;
    const OfxStatus status = instance.render(request).status;
    gpu::cpuRuntime().setFastSampling(true);
    gpu::cpuRuntime().setKernelBuild(gpu::CpuKernelBuild::X86_64_V3);
    linked.plugin.destroyInstance(instance);
    EXPECT_EQ(status, kOfxStatOK);
    return checksum(*output);
}

std::vector<GoldenCase> goldenCases()
{
    const Settings bevel = {{"bevel_enable", {1.0}}, {"bevel_distance", {0.2}}, {"bevel_height", {0.3}}};
    // Steep noise under strong refraction: reads land beyond the frame edges.
    const Settings rough = {{"imperfection_enable", {1.0}},
                            {"imperfection_amplitude", {40.0}},
                            {"imperfection_scale", {3.0}},
                            {"refractive_index", {-400.0}}};
    return {
        {"defaults", 48, 32, false, {}, 0x70dc5ee5f381b2f4ull},
        {"bevel", 48, 32, false, bevel, 0xb5fc348ef9826181ull},
        {"bevel ripples", 48, 32, false, with(bevel, {{"bevel_ripple_enable", {1.0}}}), 0xd3c815f6a1665a5cull},
        {"alpha softness", 48, 32, false, {{"alpha_softness", {3.0}}}, 0x0ba7a05abdef6dcaull},
        {"noise",
         48,
         32,
         false,
         {{"imperfection_enable", {1.0}}, {"imperfection_animate", {1.0}}, {"imperfection_speed_x", {2.0}}},
         0xebd6285a0264b2a8ull},
        {"edge mode clamp", 48, 32, false, with(rough, {{"edge_mode", {0.0}}}), 0x74ca34dc48219ebcull},
        {"edge mode mirror", 48, 32, false, with(rough, {{"edge_mode", {1.0}}}), 0xd5863116fb00d68eull},
        {"edge mode beyond the list", 48, 32, false, with(rough, {{"edge_mode", {2.0}}}), 0xd5863116fb00d68eull},
        {"chromatic aberration", 48, 32, false, with(bevel, {{"chromatic_aberration_enable", {1.0}}}),
         0x58733ca2f0a508a7ull},
        {"frost", 48, 32, false, {{"frosted_preblur", {6.0}}}, 0x889b4cf4a6d3a330ull},
        {"two lights", 48, 32, false, with(bevel, {{"lighting_enable", {1.0}}, {"light2_enable", {1.0}}}),
         0xa39ee7ab2a4d4ac2ull},
        {"clip to the original mask", 48, 32, false,
         with(bevel, {{"clip_to_original_mask", {1.0}}, {"glass_color", {0.5, 0.8, 1.0}}}), 0x806c5071979bccd1ull},
        {"every feature", 48, 32, false, everyFeature(), 0x5eb23807880fe340ull},
        {"every feature, device memory", 48, 32, true, everyFeature(), 0x5eb23807880fe340ull},
        {"one row", 17, 1, false, everyFeature(), 0x35c5657d6a777515ull},
        {"one column", 1, 31, false, everyFeature(), 0xa7fe12eb685dc1acull},
        {"odd large frame", 1001, 999, false, everyFeature(), 0x51ab651fb561c8edull},
    };
}

// One path through the CPU backend: the general sampler, or the fast paths
// of one kernel build. Each is a test of its own, so they run side by side.
struct SamplingPath {
    const char* name;
    bool fastSampling;
    gpu::CpuKernelBuild build;
};

class GlassGoldenRenderTest : public ::testing::TestWithParam<SamplingPath> {};

TEST_P(GlassGoldenRenderTest, RendersMatchTheirGoldenChecksums)
{
    for (const GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(c, GetParam().fastSampling, GetParam().build), c.golden);
    }
}

// Where the CPU lacks x86-64-v3 its path renders the baseline build again.
INSTANTIATE_TEST_SUITE_P(EveryPath, GlassGoldenRenderTest,
                         ::testing::Values(SamplingPath{"GeneralSampler", false, gpu::CpuKernelBuild::Baseline},
                                           SamplingPath{"BaselineBuild", true, gpu::CpuKernelBuild::Baseline},
                                           SamplingPath{"X86_64_v3Build", true, gpu::CpuKernelBuild::X86_64_V3}),
                         [](const ::testing::TestParamInfo<SamplingPath>& info) { return info.param.name; });

}  // namespace
