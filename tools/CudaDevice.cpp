/*
 * Checks that CUDA rendering can run and wraps device memory for it. requireCudaDevice returns the
 * runtime only when one is built in and it reports at least one device. DeviceBuffer allocates a
 * fixed byte count on that runtime, copies a whole image in or out, and frees it when it goes.
 * Runtime status codes become ToolError carrying the runtime's error text.
 */
#include "CudaDevice.h"

#include <string>

#include "ToolError.h"
#include "gpu/Backends.h"

namespace vitrel {
namespace tools {
namespace {

void check(gpu::cudaError_t status, const char* what)
{
    if (status != gpu::cudaSuccess) {
        throw ToolError(kExitFailed, std::string(what) + " failed: " + gpu::cudaGetErrorString(status));
    }
}

}  // namespace

gpu::Runtime& requireCudaDevice()
{
    gpu::Runtime* cuda = gpu::cudaRuntime();
    // A null runtime means no CUDA backend was built into this binary.
    if (!cuda) throw ToolError(kExitFailed, "--cuda: this vitrel-render was built without CUDA");
    int count = 0;
    const gpu::cudaError_t status = cuda->getDeviceCount(&count);
    if (status != gpu::cudaSuccess) {
        throw ToolError(kExitFailed,
                        std::string("--cuda: no usable CUDA device (") + gpu::cudaGetErrorString(status) + ")");
    }
    // A successful query that finds zero devices is reported apart from a failed query.
    if (count == 0) throw ToolError(kExitFailed, "--cuda: no CUDA device found");
    return *cuda;
}

DeviceBuffer::DeviceBuffer(gpu::Runtime& runtime, std::size_t bytes) : runtime_(runtime), bytes_(bytes)
{
    // When allocation fails the constructor throws, so the destructor never runs for an
    // unallocated buffer.
    check(runtime_.malloc(&data_, bytes_), "allocating device memory for an image");
}

DeviceBuffer::~DeviceBuffer()
{
    runtime_.free(data_);
}

void DeviceBuffer::upload(const void* from)
{
    // Copies exactly bytes_, so `from` must hold at least that many; download has the same rule
    // for `to`.
    check(runtime_.memcpy(data_, from, bytes_, gpu::cudaMemcpyHostToDevice), "copying an image to the device");
}

void DeviceBuffer::download(void* to) const
{
    check(runtime_.memcpy(to, data_, bytes_, gpu::cudaMemcpyDeviceToHost), "copying the output from the device");
}

}  // namespace tools
}  // namespace vitrel
