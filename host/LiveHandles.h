#pragma once

// The set of live objects of one kind that the host handed out as raw
// pointers (memory blocks, mutexes, draw contexts). Looking a pointer up here
// before touching it lets the host answer a freed or foreign handle with an
// error instead of reading released memory.

#include <mutex>
#include <set>

namespace vitrel {
namespace host {

template <class T>
class LiveHandles {
public:
    void add(T* object)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        live_.insert(object);
    }
    // False when `object` was not live.
    bool remove(const void* object)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return live_.erase(static_cast<T*>(const_cast<void*>(object))) != 0;
    }
    T* find(const void* object) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto* candidate = static_cast<T*>(const_cast<void*>(object));
        return live_.count(candidate) != 0 ? candidate : nullptr;
    }

private:
    mutable std::mutex mutex_;
    std::set<T*> live_;
};

}  // namespace host
}  // namespace vitrel
