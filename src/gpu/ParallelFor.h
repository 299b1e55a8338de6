#pragma once
// How the CPU backend spreads a launch over cores. The plug-in starts no
// threads of its own: the render engine hands in an adapter of the host's
// multithread suite; without one, launches run serially on the calling thread.

namespace gpu {

class ParallelFor {
public:
    using Function = void (*)(unsigned int threadIndex, unsigned int threadCount, void* arg);

    virtual ~ParallelFor() = default;

    // Threads worth asking for (the host's CPU count).
    virtual unsigned int threadCount() const = 0;

    // Calls fn(i, threads, arg) once for every i below `threads`, concurrently,
    // and returns when all calls have returned. Returns false when the work
    // could not be started; the caller then runs it itself.
    virtual bool run(Function fn, unsigned int threads, void* arg) = 0;
};

}  // namespace gpu
