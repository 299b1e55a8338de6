// CPU backend throughput: bilinear float4 texture fetches per second on one
// core, and the 3 x 3 box-blur test kernel on a 1920 x 1080 image, serially and
// over all cores.

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "ThreadParallelFor.h"
#include "gpu/CpuRuntime.h"

VITREL_DECLARE_KERNEL(bilinearFetchKernel)
VITREL_DECLARE_KERNEL(boxBlurKernel)

namespace {

using namespace gpu;

// A source texture and a destination surface of one image size.
class ImagePair {
public:
    ImagePair(CpuRuntime& runtime, int width, int height) : runtime(runtime)
    {
        const cudaChannelFormatDesc desc = float4ChannelDesc();
        std::vector<float4> pixels(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = {float(i % 251), float(i % 13), 0.5f, 1.0f};
        runtime.mallocArray(&source, &desc, width, height, cudaArraySurfaceLoadStore);
        runtime.mallocArray(&destination, &desc, width, height, cudaArraySurfaceLoadStore);
        runtime.memcpy2DToArray(source, 0, 0, pixels.data(), width * sizeof(float4), width * sizeof(float4), height,
                                cudaMemcpyHostToDevice);
        cudaResourceDesc resource{};
        resource.resType = cudaResourceTypeArray;
        resource.res.array.array = source;
        cudaTextureDesc texDesc{};
        texDesc.addressMode[0] = texDesc.addressMode[1] = cudaAddressModeClamp;
        texDesc.filterMode = cudaFilterModeLinear;
        texDesc.normalizedCoords = 1;
        runtime.createTextureObject(&texture, &resource, &texDesc);
        resource.res.array.array = destination;
        runtime.createSurfaceObject(&surface, &resource);
    }

    ~ImagePair()
    {
        runtime.destroyTextureObject(texture);
        runtime.destroySurfaceObject(surface);
        runtime.freeArray(source);
        runtime.freeArray(destination);
    }

    ImagePair(const ImagePair&) = delete;
    ImagePair& operator=(const ImagePair&) = delete;

    CpuRuntime& runtime;
    cudaArray_t source = nullptr;
    cudaArray_t destination = nullptr;
    cudaTextureObject_t texture = 0;
    cudaSurfaceObject_t surface = 0;
};

void BM_BilinearFetchesOneCore(benchmark::State& state)
{
    const int width = 512, height = 512, fetches = 16;
    CpuRuntime runtime;
    ImagePair images(runtime, width, height);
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
    ImagePair images(runtime, width, height);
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
