#pragma once

// Access to the host's multithread suite. Work is spread over the host's
// threads when it offers the suite and runs serially on the calling thread
// otherwise (or when called from a thread the host spawned, where the suite
// refuses to recurse). A C++ exception thrown by the work is carried back
// to the calling thread and rethrown there, never into the host.

#include <functional>

namespace OFX {
namespace MultiThread {

// Signature of the work: thread index in [0, threadMax).
using Function = std::function<void(unsigned int threadIndex, unsigned int threadMax)>;

// Number of CPUs the host lets us use; 1 without the suite.
unsigned int getNumCPUs();

// True when the calling thread is one the host spawned for multiThread.
bool isSpawnedThread();

// Runs `function` once for each thread index in [0, nThreads) and returns
// when all have finished. nThreads 0 means getNumCPUs().
void run(unsigned int nThreads, const Function& function);

}  // namespace MultiThread
}  // namespace OFX
