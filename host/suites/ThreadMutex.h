#pragma once

// A recursive mutex as the multithread suite hands it out: the thread that
// holds it may lock it again, and unlocking by a thread that does not hold
// it is reported instead of being undefined.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace vitrel {
namespace host {

class ThreadMutex {
public:
    // The creating thread starts holding it `lockCount` times.
    explicit ThreadMutex(int lockCount);

    void lock();
    bool tryLock();
    // False when the calling thread does not hold the mutex.
    bool unlock();
    bool isLocked() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id owner_;
    int depth_ = 0;
};

}  // namespace host
}  // namespace vitrel
