// CPU backend throughput: bilinear float4 texture fetches per second on one
// core, the 3 x 3 box-blur test kernel on a 1920 x 1080 image, serially and
// over all cores, and one pass of the glass kernels' variable-radius blur at
// 1920 x 1080 over a sweep of radii (items are blur taps).

#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>
#include <vector>

#include "ImagePair.h"
#include "ThreadParallelFor.h"
#include "gpu/CpuRuntime.h"
#include "render/KernelArguments.h"

// Declares the test kernels that VITREL_KERNEL launches below.
VITREL_DECLARE_KERNEL(bilinearFetchKernel)
VITREL_DECLARE_KERNEL(boxBlurKernel)
VITREL_DECLARE_KERNEL(blurPassKernel)

namespace {

using namespace gpu;
using testing::ImagePair;

// A source pattern whose neighbouring texels differ, so that filtering does real work.
std::vector<float4> pattern(int width, int height)
{
    // The x and y channels cycle with the texel index and z and w stay fixed, so neighbouring
    // texels differ and filtering is not trivial.
    std::vector<float4> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = {float(i % 251), float(i % 13), 0.5f, 1.0f};
    return pixels;
}

void BM_BilinearFetchesOneCore(benchmark::State& state)
{
    // Each launch makes 16 bilinear fetches per pixel of a 512 x 512 image, and items count those
    // fetches: 512 · 512 · 16 per iteration.
    const int width = 512, height = 512, fetches = 16;
    // No parallel-for is installed, which is how these benchmarks ask for one thread, as BoxBlur
    // does for its argument 1.
    CpuRuntime runtime;
    ImagePair images(runtime, width, height, pattern(width, height));
    for (auto _ : state) {
        runtime.launch(VITREL_KERNEL(bilinearFetchKernel), gridFor(width, height), imageBlock(), nullptr,
                       images.texture, images.surface, width, height, fetches);
    }
    // Launch errors are checked once, after the timed loop, so a failure marks the whole result
    // skipped instead of slowing each iteration.
    if (runtime.deviceSynchronize() != cudaSuccess) state.SkipWithError("launch failed");
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height * fetches);
}
BENCHMARK(BM_BilinearFetchesOneCore)->Unit(benchmark::kMillisecond);

void BM_BoxBlur1080p(benchmark::State& state)
{
    const int width = 1920, height = 1080;
    const auto threads = static_cast<unsigned int>(state.range(0));
    CpuRuntime runtime;
    testing::ThreadParallelFor parallel(threads);
    // A single thread keeps the runtime's default launch path rather than going through
    // ThreadParallelFor.
    if (threads > 1) runtime.setParallelFor(&parallel);
    ImagePair images(runtime, width, height, pattern(width, height));
    for (auto _ : state) {
        runtime.launch(VITREL_KERNEL(boxBlurKernel), gridFor(width, height), imageBlock(), nullptr, images.texture,
                       images.surface, width, height);
    }
    if (runtime.deviceSynchronize() != cudaSuccess) state.SkipWithError("launch failed");
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_BoxBlur1080p)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_BlurPass1080p(benchmark::State& state)
{
    const int width = 1920, height = 1080;
    const auto radius = static_cast<float>(state.range(0));
    const auto threads = static_cast<unsigned int>(state.range(1));
    CpuRuntime runtime;
    testing::ThreadParallelFor parallel(threads);
    if (threads > 1) runtime.setParallelFor(&parallel);
    ImagePair images(runtime, width, height, pattern(width, height));
    vitrel::SystemParameters system{};
    system.width = width;
    system.height = height;
    vitrel::AnimatedParameters animated{};
    // The swept radius is passed as the first float parameter, and all other parameters stay
    // zero-initialised.
    animated.floatValues[0] = radius;
    for (auto _ : state) {
        runtime.launch(VITREL_KERNEL(blurPassKernel), gridFor(width, height), imageBlock(), nullptr, system,
                       vitrel::PipelineParameters{}, images.texture, vitrel::SourceConnections{}, images.surface,
                       animated, vitrel::BundledResources{});
    }
    if (runtime.deviceSynchronize() != cudaSuccess) state.SkipWithError("launch failed");
    // Taps per pixel: 2 · ceil(2r) + 1, e.g. r = 25 gives 101 and r = 2 gives 9; items are pixels
    // times taps.
    const int64_t taps = 2 * static_cast<int64_t>(std::ceil(2.0 * radius)) + 1;
    state.SetItemsProcessed(state.iterations() * int64_t(width) * height * taps);
    state.counters["threads"] = threads;
}
// Every radius runs on one thread, plus radius 25 once on all cores for the parallel speed-up.
BENCHMARK(BM_BlurPass1080p)
    ->ArgsProduct({{2, 8, 25, 50}, {1}})
    ->Args({25, static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// This file gets its own main, so the GPU benchmarks build as a separate executable.
BENCHMARK_MAIN();
