#pragma once
// The process-wide backends and the choice between them. A render whose host
// enabled CUDA (its images are in device memory) runs on the CUDA backend; any
// other render runs on the CPU backend, with the same kernels.

#include "gpu/CpuRuntime.h"
#include "gpu/Runtime.h"

namespace gpu {

// True when this binary carries the CUDA backend (nvcc was found at build
// time); only then may the plug-in announce CUDA rendering to the host.
bool cudaBackendBuilt();

CpuRuntime& cpuRuntime();

// Null when the CUDA backend is not built.
Runtime* cudaRuntime();

// The CUDA backend when `cudaEnabled` and built, else the CPU backend.
Runtime& runtimeFor(bool cudaEnabled);

}  // namespace gpu
