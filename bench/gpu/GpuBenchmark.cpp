// CPU backend throughput: bilinear float4 texture fetches per second on one
// core, and the 3 x 3 box-blur test kernel on a 1920 x 1080 image, serially and
// over all cores.

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "ImagePair.h"
#include "ThreadParallelFor.h"
#include "gpu/CpuRuntime.h"

VITREL_DECLARE_KERNEL(bilinearFetchKernel)
VITREL_DECLARE_KERNEL(boxBlurKernel)

namespace {

using namespace gpu;
using testing::ImagePair;

// A source pattern whose neighbouring texels differ, so that filtering does real work.
std::vector<float4> pattern(int width, int height)
{
    std::vector<float4> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = {float(i % 251), float(i % 13), 0.5f, 1.0f};
    return pixels;
}

void BM_BilinearFetchesOneCore(benchmark::State& state)
{
    const int width = 512, height = 512, fetches = 16;
    CpuRuntime runtime;
    ImagePair images(runtime, width, height, pattern(width, height));
    for (auto _ : state) {
        runtime.launch(VITREL_KERNEL(bilinearFetchKernel), gridFor(width, height), imageBlock(), nullptr,
                       images.texture, images.surface, width, height, fetches);
    }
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

}  // namespace

BENCHMARK_MAIN();
