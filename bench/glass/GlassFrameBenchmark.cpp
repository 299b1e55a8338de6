// Time per frame of the glass effect on the CPU backend, rendered through our
// host with the HeightMap connected: the document's defaults and the demo's
// settings at 1920 x 1080, serially (a host offering one thread) and on all
// cores; then, on all cores with the demo's settings, how the time grows with
// the frame size and with the frost radius.

#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "GlassFrame.h"

namespace glass_test {
namespace {

int allCores()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void renderFrames(benchmark::State& state, GlassFrame& frame)
{
    for (auto _ : state) {
        if (frame.render() != kOfxStatOK) {
            state.SkipWithError("render failed");
            break;
        }
    }
    const auto pixels = int64_t(frame.output->width()) * frame.output->height();
    state.SetItemsProcessed(state.iterations() * pixels);
}

// Arguments: settings (0 the document's defaults, 1 the demo's), threads.
void BM_GlassFrame1080p(benchmark::State& state)
{
    const auto threads = static_cast<unsigned int>(state.range(1));
    GlassFrame frame(1920, 1080, threads);
    if (state.range(0) == 1) frame.applyDemoSettings();
    state.SetLabel(state.range(0) == 1 ? "demo settings" : "defaults");
    state.counters["threads"] = threads;
    renderFrames(state, frame);
}
BENCHMARK(BM_GlassFrame1080p)->ArgsProduct({{0, 1}, {1, allCores()}})->Unit(benchmark::kMillisecond)->UseRealTime();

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
