/*
 * Hands out the process-wide backends, each a function-local static created on first use.
 */
#include "gpu/Backends.h"

#if VITREL_HAVE_CUDA
#include "gpu/CudaRuntime.h"
#endif

namespace gpu {

bool cudaBackendBuilt()
{
    return VITREL_HAVE_CUDA != 0;
}

CpuRuntime& cpuRuntime()
{
    static CpuRuntime runtime;
    return runtime;
}

Runtime* cudaRuntime()
{
#if VITREL_HAVE_CUDA
    static CudaRuntime runtime;
    return &runtime;
#else
    return nullptr;
#endif
}

Runtime& runtimeFor(bool cudaEnabled)
{
    // Without a CUDA build, cudaRuntime() is null, so even a CUDA-enabled render falls back to the
    // CPU backend.
    Runtime* cuda = cudaEnabled ? cudaRuntime() : nullptr;
    return cuda ? *cuda : cpuRuntime();
}

}  // namespace gpu
