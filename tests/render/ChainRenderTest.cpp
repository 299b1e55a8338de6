// Renders of tests/render/fixtures/chain.xml through our host, on the CPU
// backend with the test kernels. Each effect execution adds 2 + 2 x repeats
// to the Source: process "first" adds 1 over three passes, "second" 2 over
// two passes per repetition, "third" 1 (or writes source number `pick`).
#include "LinkedEffect.h"
#include "gpu/Backends.h"
#include "host/Image.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace vitrel;

namespace {

using host::Image;
using host::ImageLayout;
using host::ParamValue;
using Pixel = std::array<float, 4>;
using vitrel_test::containsInOrder;
using vitrel_test::logOf;

// Name under which the fixture effect logs; logOf reads its lines back for the refused CUDA render
// below.
const std::string kEffect = "Chain Fixture";

// Device memory of the CPU backend, as a GPU host hands over its images.
class BackendMemory : public host::PixelMemory {
public:
    // Allocates through the CPU backend's runtime and reports failure as a null block, so images
    // laid out with this memory sit in backend device memory, which the render can use in place
    // rather than copy.
    void* allocate(std::size_t bytes) override
    {
        void* block = nullptr;
        return gpu::cpuRuntime().malloc(&block, bytes) == gpu::cudaSuccess ? block : nullptr;
    }
    // Frees through the same runtime that allocated the block.
    void release(void* block) override { gpu::cpuRuntime().free(block); }
};

// Each coordinate gets its own colour, e.g. (3, 2) is (3, 2, 3, 0.75), so a misplaced or shifted
// pixel fails the comparison; alpha 0.75 lets the tests see that the chain keeps it.
Pixel sourcePixel(int x, int y)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(x * y) * 0.5f, 0.75f};
}

// Adds only to RGB, since the checks expect every process to leave the Source's alpha as it was.
Pixel plus(const Pixel& p, float amount)
{
    return {p[0] + amount, p[1] + amount, p[2] + amount, p[3]};
}

// Writes every pixel inside the bounds, which may start off the origin or below zero; the layout
// chooses memory, padding and row order.
std::shared_ptr<Image> sourceImage(const OfxRectI& bounds, const ImageLayout& layout = ImageLayout())
{
    auto image = std::make_shared<Image>(bounds, kOfxImageComponentRGBA, kOfxBitDepthFloat, layout);
    for (int y = bounds.y1; y < bounds.y2; ++y)
        for (int x = bounds.x1; x < bounds.x2; ++x) image->setPixel(x, y, sourcePixel(x, y));
    return image;
}

// Kept by the test so it can fill and read the same images the clips were given.
struct Frame {
    std::shared_ptr<Image> source;
    std::shared_ptr<Image> output;
};

// The output shares the Source's bounds and layout but starts unfilled; calling this again on an
// instance replaces the images both clips hold.
Frame attachFrame(host::EffectInstance& instance, const OfxRectI& bounds, const ImageLayout& layout = ImageLayout())
{
    Frame frame{sourceImage(bounds, layout),
                std::make_shared<Image>(bounds, kOfxImageComponentRGBA, kOfxBitDepthFloat, layout)};
    instance.clip("Source")->setImage(frame.source);
    instance.clip("Output")->setImage(frame.output);
    return frame;
}

// Every render asks for time 2.0; cuda sets the request's CUDA flag, which the CUDA test expects
// to be refused.
host::RenderResult renderAt(host::EffectInstance& instance, bool cuda = false)
{
    host::RenderRequest request;
    request.time = 2.0;
    request.cudaEnabled = cuda;
    return instance.render(request);
}

// Every pixel of `image` equals the Source plus `amount` (alpha kept).
::testing::AssertionResult addsToSource(const Image& image, float amount)
{
    // Compares exactly, pixel by pixel, and reports only the first pixel that differs.
    const OfxRectI b = image.bounds();
    for (int y = b.y1; y < b.y2; ++y) {
        for (int x = b.x1; x < b.x2; ++x) {
            const Pixel expected = plus(sourcePixel(x, y), amount);
            if (image.pixel(x, y) != expected) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") is (" << image.pixel(x, y)[0] << ", " << image.pixel(x, y)[1]
                       << ", " << image.pixel(x, y)[2] << ", " << image.pixel(x, y)[3] << "), expected the source plus "
                       << amount;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ChainRenderTest, ProcessAndEffectExecutionsChainTheirResults)
{
    // Expected sums are runs x (2 + 2 x repeats) with both counts raised to at least one and
    // repeats truncated: -2 runs of repeats 3 give 1 x (2 + 6) = 8, and 2 runs of repeats 2 give 2
    // x (2 + 4) = 12.
    const struct {
        int runs;
        double repeats;
        float added;
    } cases[] = {
        {1, 1.0, 4.0f},   // 1 + 2 + 1
        {1, 2.9, 6.0f},   // a double count truncates: two repetitions of "second"
        {3, 1.0, 12.0f},  // runs from a parameter; later runs start from effectOutput
        {1, 0.0, 4.0f},   // counts below one run once
        {-2, 3.0, 8.0f}, {2, 2.0, 12.0f},
    };
    // One linked effect serves every case; each case creates and destroys its own instance, so no
    // cached buffer or parameter value carries into the next case.
    vitrel_test::LinkedEffect linked;
    for (const auto& c : cases) {
        SCOPED_TRACE("runs " + std::to_string(c.runs) + ", repeats " + std::to_string(c.repeats));
        host::EffectInstance& instance = linked.createInstance();
        instance.setValue("runs", ParamValue::of({static_cast<double>(c.runs)}));
        instance.setValue("repeats", ParamValue::of({c.repeats}));
        const Frame frame = attachFrame(instance, {0, 0, 13, 7});
        ASSERT_EQ(renderAt(instance).status, kOfxStatOK);
        EXPECT_TRUE(addsToSource(*frame.output, c.added));
        EXPECT_TRUE(frame.output->guardsIntact());
        linked.plugin.destroyInstance(instance);
    }
}

// Source numbers as kernels see them: the four declared inputs, effectOutput,
// then the result of each process.
TEST(ChainRenderTest, SourcesAreTheInputsTheirDefaultsAndEveryEarlierResult)
{
    // The values the optional inputs numbered 1 to 3 are expected to give while unconnected.
    const Pixel black{0.0f, 0.0f, 0.0f, 1.0f};
    const Pixel white{1.0f, 1.0f, 1.0f, 1.0f};
    const Pixel clear{0.0f, 0.0f, 0.0f, 0.0f};
    const struct {
        int pick;
        int runs;
        const Pixel* constant;  // null: the Source plus `added`
        float added;
    } cases[] = {
        {0, 1, nullptr, 0.0f}, {1, 1, &black, 0.0f},  {2, 1, &white, 0.0f},
        {3, 1, &clear, 0.0f},  {5, 1, nullptr, 1.0f},  // pipelineOutput_0
        {6, 1, nullptr, 3.0f},                         // pipelineOutput_1
        {6, 2, nullptr, 6.0f},                         // the second run starts from the first run's result (3)
    };
    // Picking 6 with two runs: run one ends at source + 3 (first adds 1, second 2, then third
    // copies source 6), and run two starts from that effectOutput and adds 3 again, giving 6.
    vitrel_test::LinkedEffect linked;
    for (const auto& c : cases) {
        SCOPED_TRACE("pick " + std::to_string(c.pick) + ", runs " + std::to_string(c.runs));
        host::EffectInstance& instance = linked.createInstance();
        instance.setValue("pick", ParamValue::of({static_cast<double>(c.pick)}));
        instance.setValue("runs", ParamValue::of({static_cast<double>(c.runs)}));
        const Frame frame = attachFrame(instance, {0, 0, 5, 4});
        ASSERT_EQ(renderAt(instance).status, kOfxStatOK);
        // A constant input is checked at one pixel; a Source-derived result is checked over the
        // whole image.
        if (c.constant) {
            EXPECT_EQ(frame.output->pixel(3, 2), *c.constant);
        } else {
            EXPECT_TRUE(addsToSource(*frame.output, c.added));
        }
        linked.plugin.destroyInstance(instance);
    }
}

TEST(ChainRenderTest, AConnectedOptionalInputReplacesItsDefault)
{
    vitrel_test::LinkedEffect linked;
    host::EffectInstance& instance = linked.createInstance();
    // Source 2 is the White input; once a clip image is attached it must be read instead of the
    // default white.
    instance.setValue("pick", ParamValue::of({2.0}));
    const Frame frame = attachFrame(instance, {0, 0, 5, 4});
    auto white = std::make_shared<Image>(OfxRectI{0, 0, 5, 4});
    white->fill({0.5f, 0.25f, 0.125f, 1.0f});
    instance.clip("White")->setImage(white);
    ASSERT_EQ(renderAt(instance).status, kOfxStatOK);
    // The corner pixel must carry the connected image's colour, not the default (1, 1, 1, 1).
    EXPECT_EQ(frame.output->pixel(4, 3), (Pixel{0.5f, 0.25f, 0.125f, 1.0f}));
}

// The host's choice of memory and row layout, and of threads, changes nothing.
TEST(ChainRenderTest, EveryImageLayoutAndThreadingRendersTheSame)
{
    // Static so the memory object stays valid for every image allocated through it, whenever that
    // image is destroyed.
    static BackendMemory deviceMemory;
    struct Variant {
        const char* name;
        OfxRectI bounds;
        ImageLayout layout;
        unsigned int threads;
    };
    // Bounds and layouts mix padded rows, negative row bytes, device memory and an origin at (-11,
    // 30); threads 0, 1 and 4 vary only the host's thread count.
    const Variant variants[] = {
        {"host memory", {0, 0, 37, 21}, {}, 0},
        {"device memory", {0, 0, 37, 21}, {0, false, &deviceMemory}, 0},
        {"padded rows", {0, 0, 37, 21}, {40, false, nullptr}, 0},
        {"padded device rows", {0, 0, 37, 21}, {64, false, &deviceMemory}, 0},
        {"negative row bytes", {0, 0, 37, 21}, {0, true, nullptr}, 0},
        {"negative device row bytes", {0, 0, 37, 21}, {16, true, &deviceMemory}, 0},
        {"offset bounds", {-11, 30, 26, 51}, {}, 0},
        {"serial host threads", {0, 0, 37, 21}, {}, 1},
        {"parallel host threads", {0, 0, 37, 21}, {}, 4},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        host::HostConfig config;
        config.threadCount = v.threads;
        vitrel_test::LinkedEffect linked(config);
        host::EffectInstance& instance = linked.createInstance();
        // Repeats 2 with the default single run gives 2 + 2 x 2 = 6 added.
        instance.setValue("repeats", ParamValue::of({2.0}));
        const Frame frame = attachFrame(instance, v.bounds, v.layout);
        for (int round = 0; round < 2; ++round) {  // the second render reuses every cached object
            ASSERT_EQ(renderAt(instance).status, kOfxStatOK);
            EXPECT_TRUE(addsToSource(*frame.output, 6.0f));
            EXPECT_TRUE(frame.output->guardsIntact());
        }
        linked.plugin.destroyInstance(instance);
    }
}

TEST(ChainRenderTest, HostMemoryImagesAreCopiedAndDeviceMemoryIsWrapped)
{
    static BackendMemory deviceMemory;
    vitrel_test::LinkedEffect linked;
    host::EffectInstance& instance = linked.createInstance();
    // Default parameters add 4; this first frame sits in host memory, so the Source must have been
    // copied.
    attachFrame(instance, {0, 0, 8, 8});
    ASSERT_EQ(renderAt(instance).status, kOfxStatOK);
    EXPECT_FALSE(vitrel_test::genericEffectOf(instance).inputIsZeroCopy("Source"));

    // Attaching again swaps in images allocated through BackendMemory, so the same instance's next
    // render takes the Source without a copy.
    const Frame device = attachFrame(instance, {0, 0, 8, 8}, {0, false, &deviceMemory});
    ASSERT_EQ(renderAt(instance).status, kOfxStatOK);
    EXPECT_TRUE(vitrel_test::genericEffectOf(instance).inputIsZeroCopy("Source"));
    EXPECT_TRUE(addsToSource(*device.output, 4.0f));
}

TEST(ChainRenderTest, BlendMixesTheResultWithTheSource)
{
    vitrel_test::LinkedEffect linked;
    host::EffectInstance& instance = linked.createInstance();
    instance.setValue("Blend", ParamValue::of({0.25}));
    const Frame frame = attachFrame(instance, {0, 0, 6, 3});
    ASSERT_EQ(renderAt(instance).status, kOfxStatOK);
    // 0.25 x (source + 4) + 0.75 x source = source + 1, alpha the effect's.
    EXPECT_TRUE(addsToSource(*frame.output, 1.0f));
}

TEST(ChainRenderTest, CudaRenderWithoutAUsableGpuFailsAndLeavesTheOutputUntouched)
{
    vitrel_test::LinkedEffect linked;
    host::EffectInstance& instance = linked.createInstance();
    const Frame frame = attachFrame(instance, {0, 0, 6, 3});
    // Pre-filled so that any write by the refused render would show.
    frame.output->fill({0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(renderAt(instance, true).status, kOfxStatGPURenderFailed);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(frame.output->pixel(x, y), (Pixel{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(containsInOrder(logOf(kEffect), {"[ERROR] GPU render refused: CUDA rendering requested, but "}));

    // The host then renders again without CUDA.
    ASSERT_EQ(renderAt(instance).status, kOfxStatOK);
    EXPECT_TRUE(addsToSource(*frame.output, 4.0f));
}

TEST(ChainRenderTest, DestroyingAnInstanceReleasesItsDeviceObjects)
{
    vitrel_test::LinkedEffect linked;
    host::EffectInstance& instance = linked.createInstance();
    const Frame frame = attachFrame(instance, {0, 0, 6, 3});
    ASSERT_EQ(renderAt(instance).status, kOfxStatOK);
    GenericEffect& effect = vitrel_test::genericEffectOf(instance);
    std::vector<TextureHandle> textures;
    // Textures from three default-texture modes and one from a ping-pong manager, all created by
    // the render.
    for (int mode = 1; mode <= 3; ++mode) textures.push_back(effect.getDefaultTexture(mode));
    // Same output address and size as the render used, so this finds the render's initialised
    // manager; a freshly created manager would return texture 0 and fail the next check.
    textures.push_back(effect.getOrCreateBufferMgr(frame.output->data(), 6, 3)->getInputTexture(1));
    for (TextureHandle texture : textures) ASSERT_NE(texture, 0u);

    linked.plugin.destroyInstance(instance);
    for (TextureHandle texture : textures) {
        // InvalidValue means the runtime no longer knows the texture, so destroyInstance released
        // it.
        EXPECT_EQ(gpu::cpuRuntime().destroyTextureObject(texture), gpu::cudaErrorInvalidValue);
    }
    // Clears the error those destroy calls recorded so it does not leak into later tests.
    gpu::cpuRuntime().getLastError();
}

// Hosts render several instances at once. Each render matches its serial
// result whatever the others do at the same time.
TEST(ChainRenderTest, InstancesRenderConcurrently)
{
    vitrel_test::LinkedEffect linked;
    struct Job {
        Job(OfxRectI area, double count) : bounds(area), repeats(count) {}
        OfxRectI bounds;
        double repeats;
        host::EffectInstance* instance = nullptr;
        Frame frame;
        std::atomic<bool> matched{true};
    };
    // Two jobs share bounds with different repeats, one has bounds reaching below zero, and
    // repeats 0 checks the single-run floor under concurrency.
    Job jobs[] = {{{0, 0, 40, 24}, 1.0}, {{0, 0, 40, 24}, 3.0}, {{-5, -5, 17, 33}, 2.0}, {{0, 0, 64, 9}, 0.0}};
    // Instances are created and their images attached serially; only rendering runs in parallel.
    for (Job& job : jobs) {
        job.instance = &linked.createInstance();
        job.instance->setValue("repeats", ParamValue::of({job.repeats}));
        job.frame = attachFrame(*job.instance, job.bounds);
    }
    std::vector<std::thread> threads;
    for (Job& job : jobs) {
        threads.emplace_back([&job] {
            // Mirrors the floor of one repetition: repeats 0 and 1 expect 4, 2 expects 6, 3
            // expects 8.
            const float added = 2.0f + 2.0f * static_cast<float>(job.repeats < 1.0 ? 1.0 : job.repeats);
            for (int round = 0; round < 3; ++round) {
                // Cleared before each round so a result left by the previous round cannot pass.
                job.frame.output->fill({0.0f, 0.0f, 0.0f, 0.0f});
                if (renderAt(*job.instance).status != kOfxStatOK || !addsToSource(*job.frame.output, added)) {
                    // Failures are collected in the atomic flag and asserted after the join, on
                    // the test's own thread.
                    job.matched = false;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const Job& job : jobs) EXPECT_TRUE(job.matched) << "repeats " << job.repeats;
}

}  // namespace
