#pragma once
// Owners of device-runtime objects. Each holds one object together with the
// backend that made it and gives it back to that backend exactly once: on
// release(), on reassignment, or when the owner is destroyed.

#include <utility>

#include "gpu/Runtime.h"

namespace vitrel {

template <typename Handle, gpu::cudaError_t (gpu::Runtime::*Free)(Handle)>
class DeviceObject {
public:
    DeviceObject() = default;
    DeviceObject(gpu::Runtime& runtime, Handle handle) : runtime_(&runtime), handle_(handle) {}
    ~DeviceObject() { release(); }

    DeviceObject(DeviceObject&& other) noexcept
        : runtime_(std::exchange(other.runtime_, nullptr)), handle_(std::exchange(other.handle_, Handle{}))
    {}
    DeviceObject& operator=(DeviceObject&& other) noexcept
    {
        if (this != &other) {
            release();
            runtime_ = std::exchange(other.runtime_, nullptr);
            handle_ = std::exchange(other.handle_, Handle{});
        }
        return *this;
    }
    DeviceObject(const DeviceObject&) = delete;
    DeviceObject& operator=(const DeviceObject&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }

    // Gives the object back to its backend; the backend's answer, or
    // cudaSuccess when there was nothing to release.
    gpu::cudaError_t release()
    {
        gpu::cudaError_t status = gpu::cudaSuccess;
        if (runtime_ && handle_ != Handle{}) status = (runtime_->*Free)(handle_);
        runtime_ = nullptr;
        handle_ = Handle{};
        return status;
    }

private:
    gpu::Runtime* runtime_ = nullptr;
    Handle handle_{};
};

using DeviceArray = DeviceObject<gpu::cudaArray_t, &gpu::Runtime::freeArray>;
using DeviceMemory = DeviceObject<void*, &gpu::Runtime::free>;
using DeviceTexture = DeviceObject<gpu::cudaTextureObject_t, &gpu::Runtime::destroyTextureObject>;
using DeviceSurface = DeviceObject<gpu::cudaSurfaceObject_t, &gpu::Runtime::destroySurfaceObject>;

}  // namespace vitrel
