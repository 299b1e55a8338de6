// Time per frame of the glass effect on the CPU backend, rendered through our
// host with the HeightMap connected: the document's defaults and the demo's
// settings at 1920 x 1080, serially (a host offering one thread) and on all
// cores, each with the time of every kernel, the texture fetches per second
// per core and the frame time as a multiple of the bandwidth floor; then, on
// all cores with the demo's settings, how the time grows with the frame size
// and with the frost radius.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "BandwidthFloor.h"
#include "GlassFrame.h"
#include "gpu/Backends.h"

namespace glass_test {
namespace {

int allCores()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Sums each kernel's launch times while it exists.
class KernelTimes final : public gpu::LaunchObserver {
public:
    KernelTimes() { gpu::cpuRuntime().setLaunchObserver(this); }
    ~KernelTimes() override { gpu::cpuRuntime().setLaunchObserver(nullptr); }
    KernelTimes(const KernelTimes&) = delete;
    KernelTimes& operator=(const KernelTimes&) = delete;

    void launched(const gpu::Kernel& kernel, double seconds) override { totals[kernel.name] += seconds; }

    // Milliseconds per frame of each kernel, as counters named after it.
    void report(benchmark::State& state, int64_t frames) const
    {
        for (const auto& [name, seconds] : totals) {
            state.counters[name + " ms"] = 1e3 * seconds / static_cast<double>(std::max<int64_t>(frames, 1));
        }
    }

private:
    std::map<std::string, double> totals;
};

// Renders frames for the benchmark after one untimed render, which creates
// the buffers and textures the later ones reuse; returns the mean seconds per
// frame. With `perKernel`, adds each kernel's time per frame as a counter.
double renderFrames(benchmark::State& state, GlassFrame& frame, bool perKernel = false)
{
    if (frame.render() != kOfxStatOK) {
        state.SkipWithError("render failed");
        return 0.0;
    }
    std::optional<KernelTimes> kernels;
    if (perKernel) kernels.emplace();
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (frame.render() != kOfxStatOK) {
            state.SkipWithError("render failed");
            break;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto pixels = int64_t(frame.output->width()) * frame.output->height();
    state.SetItemsProcessed(state.iterations() * pixels);
    if (kernels) kernels->report(state, state.iterations());
    return state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0.0;
}

// The texture fetches of one 1080p frame: every fetch goes through the
// general sampler, which counts them, while the fast paths are off. That
// render is slow, so each setting is counted once per run.
unsigned long long fetchesPerFrame1080p(bool demoSettings)
{
    static std::map<bool, unsigned long long> counted;
    if (const auto found = counted.find(demoSettings); found != counted.end()) return found->second;
    GlassFrame frame(1920, 1080);
    if (demoSettings) frame.applyDemoSettings();
    gpu::CpuRuntime& runtime = gpu::cpuRuntime();
    runtime.setFastSampling(false);
    const unsigned long long before = runtime.generalSamplerFetches();
    const bool rendered = frame.render() == kOfxStatOK;
    const unsigned long long fetches = runtime.generalSamplerFetches() - before;
    runtime.setFastSampling(true);
    return counted[demoSettings] = rendered ? fetches : 0;
}

// Arguments: settings (0 the document's defaults, 1 the demo's), threads.
void BM_GlassFrame1080p(benchmark::State& state)
{
    const bool demo = state.range(0) == 1;
    const auto threads = static_cast<unsigned int>(state.range(1));
    const unsigned long long fetches = fetchesPerFrame1080p(demo);
    const double floor = BandwidthFloor(1920, 1080, threads).seconds();
    GlassFrame frame(1920, 1080, threads);
    if (demo) frame.applyDemoSettings();
    state.SetLabel(demo ? "demo settings" : "defaults");
    const double frameSeconds = renderFrames(state, frame, true);
    state.counters["threads"] = threads;
    if (frameSeconds > 0.0) {
        state.counters["fetches/s/core"] = static_cast<double>(fetches) / (frameSeconds * threads);
        state.counters["floor ms"] = 1e3 * floor;
        state.counters["x floor"] = frameSeconds / floor;
    }
}
BENCHMARK(BM_GlassFrame1080p)->ArgsProduct({{0, 1}, {1, allCores()}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor on its own: one 1080p frame's worth of plain copies.
void BM_BandwidthFloor1080p(benchmark::State& state)
{
    const auto threads = static_cast<unsigned int>(state.range(0));
    const BandwidthFloor floor(1920, 1080, threads);
    for (auto _ : state) state.SetIterationTime(floor.seconds(1));
    state.SetBytesProcessed(static_cast<int64_t>(floor.bytesMoved()) * state.iterations());
    state.counters["threads"] = threads;
}
BENCHMARK(BM_BandwidthFloor1080p)->Arg(1)->Arg(allCores())->Unit(benchmark::kMillisecond)->UseManualTime();

// Argument: frame height, 16:9.
void BM_GlassFrameSize(benchmark::State& state)
{
    const int height = static_cast<int>(state.range(0));
    GlassFrame frame(height * 16 / 9, height);
    frame.applyDemoSettings();
    renderFrames(state, frame);
}
BENCHMARK(BM_GlassFrameSize)
    ->Arg(480)
    ->Arg(720)
    ->Arg(1080)
    ->Arg(1440)
    ->Arg(2160)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Argument: frosted_preblur, the frost radius inside the glass.
void BM_GlassFrameFrost1080p(benchmark::State& state)
{
    GlassFrame frame(1920, 1080);
    frame.applyDemoSettings();
    frame.set("frosted_preblur", {static_cast<double>(state.range(0))});
    renderFrames(state, frame);
}
BENCHMARK(BM_GlassFrameFrost1080p)
    ->Arg(0)
    ->Arg(5)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace glass_test
