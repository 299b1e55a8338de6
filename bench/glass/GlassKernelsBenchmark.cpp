// Time per pass of each glass kernel on the CPU backend: one 1920 x 1080
// frame of the demo (its pictures and its settings), every pass launched on
// its own with the inputs it has in a real render, serially and on all cores.
// Add a pass by adding a row to `passes`.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "DemoFrame.h"
#include "GlassPasses.h"
#include "ThreadParallelFor.h"

namespace glass_test {
namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;

// Any error reported through failed() prints the call and the error number and aborts the process,
// instead of letting the benchmark time a pass whose setup failed.
class BenchPasses final : public GlassPasses {
protected:
    void failed(const char* what, gpu::cudaError_t error) override
    {
        std::fprintf(stderr, "%s failed with error %d\n", what, static_cast<int>(error));
        std::abort();
    }
};

// Copies topDown.size() floats unchecked into a frameWidth x frameHeight image, so the demo
// picture must not be longer than the image's pixel buffer.
Image fromDemo(const std::vector<float>& topDown)
{
    Image image(frameWidth, frameHeight);
    std::memcpy(image.pixels.data(), topDown.data(), topDown.size() * sizeof(float));
    return image;
}

// Every input every pass reads in the demo frame, made once by running the
// frame's passes in order.
struct DemoFrameInputs {
    // Runs the demo frame's passes in their real order, keeping every intermediate texture, so
    // each benchmark can launch one pass on exactly the inputs it sees in a render.
    DemoFrameInputs()
    {
        // Document defaults first, then each demo setting overrides its parameter by name.
        params = documentDefaults();
        for (const vitrel::demo::DemoSetting& setting : vitrel::demo::demoSettings())
            setParameter(params, setting.name, setting.value);
        const int w = frameWidth, h = frameHeight;
        source = passes.upload(fromDemo(vitrel::demo::makeSourcePicture(w, h)));
        heightMap = passes.upload(fromDemo(vitrel::demo::makeHeightMap(w, h)));
        const SourceConnections inputs = GlassPasses::sources({source, heightMap});
        seeded = passes.upload(passes.pass(VITREL_KERNEL(jfa_coreKernel), w, h, 0, 0, inputs, params));
        // The count of 13 matches one seeding plus twelve floods, giving the finished distance
        // field the later passes read.
        distanceField = passes.upload(passes.process(VITREL_KERNEL(jfa_coreKernel), w, h, 13, 0, inputs, params));
        // Source order matters: the distance field goes in the fourth slot, with 0 in the third.
        const SourceConnections withField = GlassPasses::sources({source, heightMap, 0, distanceField});
        maskStage[0] = 0;
        // Each prepare_masks execution works on the previous one's uploaded output: maskStage[e +
        // 1] is made from maskStage[e], and stage 0 is 0 because the bevel has no working image.
        for (int execution = 0; execution < 5; ++execution) {
            maskStage[execution + 1] = passes.upload(passes.pass(VITREL_KERNEL(prepare_masksKernel), w, h, execution,
                                                                 maskStage[execution], withField, params));
        }
        // The final mask surface joins the sources in the fifth slot, and every pass from
        // refraction on reads this set.
        all = GlassPasses::sources({source, heightMap, 0, distanceField, maskStage[5]});
        refracted = passes.upload(passes.pass(VITREL_KERNEL(refractKernel), w, h, 0, 0, all, params));
        // The two frost executions chain: x reads the refracted image and y reads x's output.
        frostedOnce = passes.upload(passes.pass(VITREL_KERNEL(frostKernel), w, h, 0, refracted, all, params));
        frosted = passes.upload(passes.pass(VITREL_KERNEL(frostKernel), w, h, 1, frostedOnce, all, params));
    }

    BenchPasses passes;
    AnimatedParameters params;
    cudaTextureObject_t source, heightMap, seeded, distanceField, refracted, frostedOnce, frosted;
    cudaTextureObject_t maskStage[6];  // [e] is what execution e of prepare_masks works on
    SourceConnections all;
};

// The function-local static builds the inputs once, on the first benchmark that asks, before any
// timed loop. Every BM_GlassPass run then shares the same textures and runtime.
DemoFrameInputs& inputs()
{
    static DemoFrameInputs made;
    return made;
}

struct Pass {
    const char* label;
    gpu::Kernel kernel;
    int execution;
    // A pointer to the DemoFrameInputs member holding this pass's working image, read through
    // frame.*working.
    cudaTextureObject_t DemoFrameInputs::*working;  // null member: no working image
    // When it is 0 or more, it picks maskStage[maskStage] as the working image and overrides
    // `working`.
    int maskStage = -1;                             // or prepare_masks' own stage
};

const std::vector<Pass>& passes()
{
    static const std::vector<Pass> table = {
        {"jfa_core seed", VITREL_KERNEL(jfa_coreKernel), 0, nullptr},
        {"jfa_core flood", VITREL_KERNEL(jfa_coreKernel), 1, &DemoFrameInputs::seeded},
        {"prepare_masks bevel", VITREL_KERNEL(prepare_masksKernel), 0, nullptr, 0},
        {"prepare_masks soften x", VITREL_KERNEL(prepare_masksKernel), 1, nullptr, 1},
        {"prepare_masks soften y", VITREL_KERNEL(prepare_masksKernel), 2, nullptr, 2},
        {"prepare_masks noise", VITREL_KERNEL(prepare_masksKernel), 3, nullptr, 3},
        {"prepare_masks gradient", VITREL_KERNEL(prepare_masksKernel), 4, nullptr, 4},
        {"refract", VITREL_KERNEL(refractKernel), 0, nullptr},
        {"frost x", VITREL_KERNEL(frostKernel), 0, &DemoFrameInputs::refracted},
        {"frost y", VITREL_KERNEL(frostKernel), 1, &DemoFrameInputs::frostedOnce},
        {"lighting", VITREL_KERNEL(lightingKernel), 0, &DemoFrameInputs::frosted},
    };
    return table;
}

void BM_GlassPass(benchmark::State& state)
{
    const Pass& pass = passes()[static_cast<size_t>(state.range(0))];
    const auto threads = static_cast<unsigned int>(state.range(1));
    DemoFrameInputs& frame = inputs();
    gpu::testing::ThreadParallelFor parallel(threads);
    frame.passes.runtime.setParallelFor(threads > 1 ? &parallel : nullptr);
    // Priority: a mask stage first, then the working member, otherwise 0 for passes with no
    // working image.
    const cudaTextureObject_t working =
        pass.maskStage >= 0 ? frame.maskStage[pass.maskStage] : (pass.working ? frame.*pass.working : 0);
    // jfa_core's seeding and prepare_masks' bevel read the inputs; every other pass reads everything.
    const SourceConnections sources = pass.kernel.cpu == VITREL_KERNEL(jfa_coreKernel).cpu
                                          ? GlassPasses::sources({frame.source, frame.heightMap})
                                          : frame.all;
    // The target is made once outside the loop, so the loop times only the launches.
    const GlassPasses::Target target = frame.passes.target(frameWidth, frameHeight);
    for (auto _ : state) {
        frame.passes.launch(pass.kernel, frameWidth, frameHeight, pass.execution, working, sources, frame.params, 0.0f,
                            target.surface);
    }
    // Detaches `parallel` before it is destroyed at the end of this function, because the runtime
    // lives on in the shared static inputs.
    frame.passes.runtime.setParallelFor(nullptr);
    state.SetLabel(pass.label);
    state.SetItemsProcessed(state.iterations() * int64_t(frameWidth) * frameHeight);
    state.counters["threads"] = threads;
}

void passArguments(benchmark::internal::Benchmark* benchmark)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int pass = 0; pass < static_cast<int>(passes().size()); ++pass) {
        benchmark->Args({pass, 1});
        // On a one-core machine this skips a second row that would repeat the serial one.
        if (cores > 1) benchmark->Args({pass, cores});
    }
}
BENCHMARK(BM_GlassPass)->Apply(passArguments)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glass_test
