// The per-thread state CPU-compiled kernel code reads (CpuDevice.h).

#include "gpu/CpuDevice.h"

namespace gpu::cpu {

KernelThreadState& kernelThreadState() noexcept
{
    thread_local KernelThreadState state;
    return state;
}

}  // namespace gpu::cpu
