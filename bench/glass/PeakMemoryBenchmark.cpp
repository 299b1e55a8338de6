/*
 * Measures a 2160p render's peak resident set in a fresh process. The parent spawns this same
 * executable with renderOnceFlag and waits for a clean exit. The child renders, reads its own
 * VmHWM from /proc/self/status and writes it in KiB to descriptor peakReportDescriptor, a pipe
 * back to the parent. The parent reads the number, and any failure on either side becomes 0, which
 * the benchmark reports as an error and otherwise converts to MiB.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "GlassFrame.h"
#include "PeakMemory.h"

// The parent's environment is handed to posix_spawn, so the child runs with the same settings.
extern char** environ;

namespace glass_test {

namespace {

// This process's peak resident set in KiB, from /proc/self/status; 0 when unknown.
long peakResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 is a prefix test. Skipping 6 characters passes "VmHWM:", and strtol
        // skips the spaces and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

}  // namespace

int renderOnce2160p()
{
    GlassFrame frame(3840, 2160);
    frame.applyDemoSettings();
    if (frame.render() != kOfxStatOK) return 1;
    // dprintf returns the number of characters written, so exit status 0 means the report really
    // went out.
    return dprintf(peakReportDescriptor, "%ld\n", peakResidentKiB()) > 0 ? 0 : 1;
}

namespace {

// The rendering process's report, or 0 when it failed or sent none.
long renderInAProcessOfItsOwn()
{
    int report[2];
    if (pipe(report) != 0) return 0;
    char self[] = "/proc/self/exe";
    char flag[64];
    // posix_spawn takes non-const char* arguments, so the flag is copied into a writable buffer.
    std::snprintf(flag, sizeof flag, "%s", renderOnceFlag);
    char* arguments[] = {self, flag, nullptr};
    // The plug-in's own messages stay out of the benchmark's report.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // In the child, the pipe's write end becomes descriptor 3, where renderOnce2160p writes.
    posix_spawn_file_actions_adddup2(&actions, report[1], peakReportDescriptor);
    pid_t child = 0;
    const int started = posix_spawn(&child, self, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its own write end, so the read below sees end-of-file if the child exits
    // without writing instead of blocking.
    close(report[1]);
    char text[32] = {};
    // A single read of at most 31 bytes; `text` stays zero-terminated for strtol.
    const ssize_t length = started == 0 ? read(report[0], text, sizeof text - 1) : -1;
    close(report[0]);
    int status = 0;
    if (started != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        length <= 0) {
        return 0;
    }
    return std::strtol(text, nullptr, 10);
}

void BM_GlassPeakResidentSet2160p(benchmark::State& state)
{
    for (auto _ : state) {
        const long peakKiB = renderInAProcessOfItsOwn();
        if (peakKiB <= 0) {
            state.SkipWithError("the 2160p render failed");
            return;
        }
        state.counters["peak RSS MiB"] = static_cast<double>(peakKiB) / 1024.0;
    }
    // One frame-sized float4 image, the unit the render's buffers come in.
    state.counters["image MiB"] = 3840.0 * 2160.0 * 16.0 / (1024.0 * 1024.0);
}
// One iteration only: each iteration is a whole 2160p render in a new process.
BENCHMARK(BM_GlassPeakResidentSet2160p)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glass_test
