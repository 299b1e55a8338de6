#pragma once

// CUDA rendering from the tool: whether this machine can do it, and device
// memory for the images a CUDA render reads and writes.

#include <cstddef>

#include "gpu/Runtime.h"

namespace vitrel {
namespace tools {

// The CUDA runtime when a device is usable; throws ToolError (kExitFailed)
// saying why there is none.
gpu::Runtime& requireCudaDevice();

// A block of device memory, released when the buffer goes. Failures throw
// ToolError (kExitFailed) with the runtime's error text.
class DeviceBuffer {
public:
    DeviceBuffer(gpu::Runtime& runtime, std::size_t bytes);
    ~DeviceBuffer();
    DeviceBuffer(const DeviceBuffer&) = delete;
    DeviceBuffer& operator=(const DeviceBuffer&) = delete;

    void* data() const { return data_; }
    void upload(const void* from);
    void download(void* to) const;

private:
    gpu::Runtime& runtime_;
    std::size_t bytes_;
    void* data_ = nullptr;
};

}  // namespace tools
}  // namespace vitrel
