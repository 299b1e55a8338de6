// The multithread suite with real worker threads. HostConfig::threadCount
// sets how many run at once; with 1, every requested thread runs one after
// another, as some hosts do. Workers carry their caller's action, so the
// host's checks and the other suites work inside them.

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "host/LiveHandles.h"
#include "SuiteSupport.h"
#include "ThreadMutex.h"
#include "host/ActionContext.h"
#include "host/Host.h"
#include "host/Suites.h"
#include "ofx/api/ofx_multithread.h"

namespace vitrel {
namespace host {
namespace suites {

namespace {

// Every mutex from mutexCreate that has not been destroyed is kept here. Lookups go through this
// set, so stale handles are rejected instead of being dereferenced.
LiveHandles<ThreadMutex>& mutexes()
{
    static LiveHandles<ThreadMutex> live;
    return live;
}

// A positive HostConfig::threadCount wins. Otherwise hardware_concurrency is used, which may
// report 0, so it is clamped to at least 1. With no current host, only the hardware count applies.
unsigned int cpuCount()
{
    Host* host = currentHost();
    const unsigned int configured = host ? host->config().threadCount : 0;
    if (configured > 0) {
        return configured;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

// A call from a spawned thread answers kOfxStatErrExists. A count of 0 succeeds without starting
// anything.
OfxStatus multiThread(OfxThreadFunctionV1 function, unsigned int count, void* argument)
{
    return guarded("multiThread", [&]() {
        const ActionContext* caller = ActionContext::current();
        if (caller != nullptr && caller->spawnedThread) {
            return fault("multiThread", kOfxStatErrExists, "called from a spawned thread");
        }
        if (function == nullptr) return fault("multiThread", kOfxStatErrValue, "no thread function");
        if (count == 0) {
            return kOfxStatOK;
        }
        // The caller's context is copied by value, because each worker installs its own copy with
        // spawnedThread and threadIndex changed.
        const ActionContext base = caller ? *caller : ActionContext();
        std::atomic<unsigned int> next{0};
        std::atomic<bool> threw{false};
        auto work = [&]() {
            // Workers take indices from one atomic counter, so each index in 0..count-1 runs
            // exactly once, however many workers there are. With count 5 and 2 workers, each keeps
            // taking the next index until it reads 5 or more.
            for (unsigned int index = next++; index < count; index = next++) {
                ActionContext context = base;
                context.spawnedThread = true;
                context.threadIndex = index;
                ActionScope scope(context);
                // The exception is caught so it cannot leave a std::thread, which would call
                // std::terminate. It is reported only after all indices have run.
                try {
                    function(index, count, argument);
                } catch (...) {
                    threw = true;
                }
            }
        };
        // No more workers than indices are started. With threadCount 1 a single worker runs the
        // indices in order 0, 1, 2 and so on.
        const unsigned int workers = std::min(count, cpuCount());
        std::vector<std::thread> threads;
        threads.reserve(workers);
        try {
            for (unsigned int i = 0; i < workers; ++i) {
                threads.emplace_back(work);
            }
        } catch (...) {
            // Out of threads: the caller takes the indices nobody started.
            work();
        }
        // Every thread is joined before returning, because work captures next, threw and base by
        // reference from this frame.
        for (std::thread& thread : threads) {
            thread.join();
        }
        if (threw) {
            return fault("multiThread", kOfxStatFailed, "a C++ exception escaped the thread function");
        }
        return kOfxStatOK;
    });
}

OfxStatus multiThreadNumCPUs(unsigned int* count)
{
    return guarded("multiThreadNumCPUs", [&]() {
        if (count == nullptr) return fault("multiThreadNumCPUs", kOfxStatErrValue, "no place for the result");
        *count = cpuCount();
        return kOfxStatOK;
    });
}

OfxStatus multiThreadIndex(unsigned int* index)
{
    return guarded("multiThreadIndex", [&]() {
        if (index == nullptr) return fault("multiThreadIndex", kOfxStatErrValue, "no place for the result");
        const ActionContext* context = ActionContext::current();
        *index = context != nullptr && context->spawnedThread ? context->threadIndex : 0;
        return kOfxStatOK;
    });
}

int multiThreadIsSpawnedThread()
{
    const ActionContext* context = ActionContext::current();
    return context != nullptr && context->spawnedThread ? 1 : 0;
}

OfxStatus mutexCreate(OfxMutexHandle* handle, int lockCount)
{
    return guarded("mutexCreate", [&]() {
        if (handle == nullptr) return fault("mutexCreate", kOfxStatErrValue, "no place for the result");
        // The mutex is registered while the unique_ptr still owns it, so a failing add deletes it
        // instead of leaking it.
        auto mutex = std::make_unique<ThreadMutex>(lockCount);
        mutexes().add(mutex.get());
        *handle = reinterpret_cast<OfxMutexHandle>(mutex.release());
        return kOfxStatOK;
    });
}

OfxStatus mutexDestroy(const OfxMutexHandle handle)
{
    return guarded("mutexDestroy", [&]() {
        // Taken out of the live set first: of two threads destroying the same
        // mutex at once, only one gets it and deletes it.
        if (!mutexes().remove(handle)) {
            return fault("mutexDestroy", kOfxStatErrBadHandle, "not a live mutex (destroyed twice?)");
        }
        auto* mutex = reinterpret_cast<ThreadMutex*>(handle);
        // A still-locked mutex is reported through violation but is deleted anyway, since it has
        // already left the live set.
        if (mutex->isLocked()) {
            violation("mutexDestroy", "destroyed a mutex that is still locked");
        }
        delete mutex;
        return kOfxStatOK;
    });
}

OfxStatus mutexLock(const OfxMutexHandle handle)
{
    return guarded("mutexLock", [&]() {
        ThreadMutex* mutex = mutexes().find(handle);
        if (mutex == nullptr) return fault("mutexLock", kOfxStatErrBadHandle, "not a live mutex");
        mutex->lock();
        return kOfxStatOK;
    });
}

OfxStatus mutexUnLock(const OfxMutexHandle handle)
{
    return guarded("mutexUnLock", [&]() {
        ThreadMutex* mutex = mutexes().find(handle);
        if (mutex == nullptr) return fault("mutexUnLock", kOfxStatErrBadHandle, "not a live mutex");
        // When ThreadMutex::unlock returns false, the call is answered as a bad handle.
        if (!mutex->unlock()) {
            return fault("mutexUnLock", kOfxStatErrBadHandle, "unlocked a mutex this thread does not hold");
        }
        return kOfxStatOK;
    });
}

OfxStatus mutexTryLock(const OfxMutexHandle handle)
{
    return guarded("mutexTryLock", [&]() {
        ThreadMutex* mutex = mutexes().find(handle);
        if (mutex == nullptr) return fault("mutexTryLock", kOfxStatErrBadHandle, "not a live mutex");
        // A busy mutex answers kOfxStatFailed without a fault, since contention is not a misuse.
        return mutex->tryLock() ? kOfxStatOK : kOfxStatFailed;
    });
}

// The entries must match OfxMultiThreadSuiteV1's member order.
const OfxMultiThreadSuiteV1 table = {
    multiThread, multiThreadNumCPUs, multiThreadIndex, multiThreadIsSpawnedThread, mutexCreate, mutexDestroy,
    mutexLock,   mutexUnLock,        mutexTryLock,
};

}  // namespace

const OfxMultiThreadSuiteV1* multiThread()
{
    return &table;
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
