/*
 * Forwards the CPU backend's parallel launches to the OFX multithread suite. A std::exception from
 * the suite becomes an error log and a false return instead of escaping.
 */
#include "render/HostParallelFor.h"

#include "log/Logger.h"
#include "ofx/MultiThread.h"

namespace vitrel {

unsigned int HostParallelFor::threadCount() const
{
    return OFX::MultiThread::getNumCPUs();
}

bool HostParallelFor::run(Function fn, unsigned int threads, void* arg)
{
    try {
        // The lambda copies fn and arg and passes arg through as the third argument of each call.
        OFX::MultiThread::run(threads, [fn, arg](unsigned int index, unsigned int count) { fn(index, count, arg); });
        return true;
    } catch (const std::exception& e) {
        // The backend finishes whatever the host's threads left undone.
        Logger::getInstance().logMessage(LogLevel::ERROR, "Host threads failed (%s); finishing the launch serially",
                                         e.what());
        return false;
    }
}

}  // namespace vitrel
