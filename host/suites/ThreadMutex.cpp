/*
 * A recursive lock built from a plain mutex that guards an owner id and a depth count. The
 * condition variable wakes waiters when the depth falls back to zero, while the owning thread
 * passes straight through and only raises the depth.
 */
#include "ThreadMutex.h"

namespace vitrel {
namespace host {

ThreadMutex::ThreadMutex(int lockCount)
{
    if (lockCount > 0) {
        owner_ = std::this_thread::get_id();
        depth_ = lockCount;
    }
}

void ThreadMutex::lock()
{
    std::unique_lock<std::mutex> lock(mutex_);
    const std::thread::id self = std::this_thread::get_id();
    // The predicate lets the owner re-enter without waiting; after notify_all every waiter
    // rechecks it, and only one of them takes ownership.
    released_.wait(lock, [&]() { return depth_ == 0 || owner_ == self; });
    owner_ = self;
    ++depth_;
}

bool ThreadMutex::tryLock()
{
    std::lock_guard<std::mutex> lock(mutex_);
    const std::thread::id self = std::this_thread::get_id();
    if (depth_ != 0 && owner_ != self) {
        return false;
    }
    owner_ = self;
    ++depth_;
    return true;
}

bool ThreadMutex::unlock()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) {
        return false;
    }
    if (--depth_ == 0) {
        owner_ = std::thread::id();
        released_.notify_all();
    }
    return true;
}

bool ThreadMutex::isLocked() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return depth_ != 0;
}

}  // namespace host
}  // namespace vitrel
