// The glass benchmarks' entry: Google Benchmark's, except when started as the
// peak-memory benchmark's rendering process.

#include <benchmark/benchmark.h>

#include <cstring>

#include "PeakMemory.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], glass_test::renderOnceFlag) == 0) return glass_test::renderOnce2160p();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
