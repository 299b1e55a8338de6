#include "ofx/MultiThread.h"

#include <atomic>
#include <exception>
#include <mutex>

#include "ofx/Exceptions.h"
#include "ofx/Suites.h"

namespace OFX {
namespace MultiThread {
namespace {

struct Job {
    const Function* function;
    std::atomic<unsigned int> started{0};
    std::mutex errorMutex;
    std::exception_ptr error;
};

// Runs on the host's threads: nothing may escape into the host.
void threadEntry(unsigned int threadIndex, unsigned int threadMax, void* customArg)
{
    Job* job = static_cast<Job*>(customArg);
    ++job->started;
    try {
        (*job->function)(threadIndex, threadMax);
    } catch (...) {
        std::lock_guard<std::mutex> lock(job->errorMutex);
        if (!job->error) job->error = std::current_exception();
    }
}

void runSerially(unsigned int nThreads, const Function& function)
{
    for (unsigned int i = 0; i < nThreads; ++i) function(i, nThreads);
}

}  // namespace

unsigned int getNumCPUs()
{
    const OfxMultiThreadSuiteV1* suite = Private::suites().multiThread;
    unsigned int n = 1;
    if (!suite || suite->multiThreadNumCPUs(&n) != kOfxStatOK || n == 0) return 1;
    return n;
}

bool isSpawnedThread()
{
    const OfxMultiThreadSuiteV1* suite = Private::suites().multiThread;
    return suite && suite->multiThreadIsSpawnedThread() != 0;
}

void run(unsigned int nThreads, const Function& function)
{
    if (nThreads == 0) nThreads = getNumCPUs();
    const OfxMultiThreadSuiteV1* suite = Private::suites().multiThread;
    if (!suite || nThreads == 1 || isSpawnedThread()) {
        runSerially(nThreads, function);
        return;
    }
    Job job;
    job.function = &function;
    const OfxStatus status = suite->multiThread(threadEntry, nThreads, &job);
    if (job.error) std::rethrow_exception(job.error);
    if (status != kOfxStatOK) {
        // A host that refuses before starting anything (a nested call, for
        // instance) gets the work done here; a partial run is an error.
        if (job.started == 0) {
            runSerially(nThreads, function);
            return;
        }
        throw Exception::Suite(status, "the host's multiThread failed");
    }
}

}  // namespace MultiThread
}  // namespace OFX
