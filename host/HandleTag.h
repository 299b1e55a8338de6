#pragma once

// Every object the host hands to a plug-in as an opaque handle starts with a
// tag. Suite functions check it before use, so a null, stale or foreign handle
// is answered with kOfxStatErrBadHandle instead of being dereferenced blindly.

#include <cstdint>

namespace vitrel {
namespace host {

template <std::uint32_t Tag>
class HandleTag {
public:
    HandleTag() = default;
    HandleTag(const HandleTag&) = default;
    HandleTag& operator=(const HandleTag&) = default;
    ~HandleTag() { tag_ = 0; }

    bool hasValidTag() const { return tag_ == Tag; }

    // The object behind a handle, or nullptr when the handle is null or not of this kind.
    template <class T>
    static T* fromHandle(const void* handle)
    {
        auto* object = static_cast<T*>(const_cast<void*>(handle));
        if (object == nullptr || !object->hasValidTag()) {
            return nullptr;
        }
        return object;
    }

private:
    std::uint32_t tag_ = Tag;
};

}  // namespace host
}  // namespace vitrel
