#pragma once
// A ParallelFor on std::thread for tests and benchmarks, standing in for the
// host's multithread suite.

#include <thread>
#include <vector>

#include "gpu/ParallelFor.h"

namespace gpu::testing {

class ThreadParallelFor final : public ParallelFor {
public:
    explicit ThreadParallelFor(unsigned int threads = std::thread::hardware_concurrency())
        : threads(threads == 0 ? 1 : threads)
    {}

    unsigned int threadCount() const override { return threads; }

    bool run(Function fn, unsigned int count, void* arg) override
    {
        std::vector<std::thread> workers;
        for (unsigned int i = 1; i < count; ++i) workers.emplace_back(fn, i, count, arg);
        fn(0, count, arg);
        for (std::thread& worker : workers) worker.join();
        return true;
    }

private:
    unsigned int threads;
};

}  // namespace gpu::testing
