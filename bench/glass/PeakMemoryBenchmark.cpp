#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "GlassFrame.h"
#include "PeakMemory.h"

extern char** environ;

namespace glass_test {

int renderOnce2160p()
{
    GlassFrame frame(3840, 2160);
    frame.applyDemoSettings();
    return frame.render() == kOfxStatOK ? 0 : 1;
}

namespace {

void BM_GlassPeakResidentSet2160p(benchmark::State& state)
{
    for (auto _ : state) {
        char self[] = "/proc/self/exe";
        char flag[64];
        std::snprintf(flag, sizeof flag, "%s", renderOnceFlag);
        char* arguments[] = {self, flag, nullptr};
        // The plug-in's own messages stay out of the benchmark's report.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int started = posix_spawn(&child, self, &quiet, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (started != 0) {
            state.SkipWithError("could not start the rendering process");
            return;
        }
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the 2160p render failed");
            return;
        }
        state.counters["peak RSS MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    // One frame-sized float4 image, the unit the render's buffers come in.
    state.counters["image MiB"] = 3840.0 * 2160.0 * 16.0 / (1024.0 * 1024.0);
}
BENCHMARK(BM_GlassPeakResidentSet2160p)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glass_test
