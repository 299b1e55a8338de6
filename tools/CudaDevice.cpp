#include "CudaDevice.h"

#include <string>

#include "ToolError.h"
#include "gpu/Backends.h"

namespace vitrel {
namespace tools {

void requireCudaDevice()
{
    gpu::Runtime* cuda = gpu::cudaRuntime();
    if (!cuda) throw ToolError(kExitFailed, "--cuda: this vitrel-render was built without CUDA");
    int count = 0;
    const gpu::cudaError_t status = cuda->getDeviceCount(&count);
    if (status != gpu::cudaSuccess) {
        throw ToolError(kExitFailed,
                        std::string("--cuda: no usable CUDA device (") + gpu::cudaGetErrorString(status) + ")");
    }
    if (count == 0) throw ToolError(kExitFailed, "--cuda: no CUDA device found");
}

}  // namespace tools
}  // namespace vitrel
