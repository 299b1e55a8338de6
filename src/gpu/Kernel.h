#pragma once
// A kernel as the host side launches it. One kernel source is compiled twice:
// by nvcc into the CUDA backend and by the C++ compiler into the CPU backend.
// The source ends with VITREL_KERNEL_ENTRY(name) (gpu/Device.h), which gives
// each compiled form an entry function of its own name; host code declares
// the pair with VITREL_DECLARE_KERNEL(name) and refers to it as
// VITREL_KERNEL(name).

namespace gpu {

// Runs every thread of `blocks` consecutive blocks of one grid row, from the
// block the CPU thread's blockIdx names on, with the launch's argument array
// (one pointer per parameter, in declaration order, as cudaLaunchKernel takes
// them).
using CpuKernelEntry = void (*)(void** args, unsigned int blocks);

// Returns the address that identifies the nvcc-compiled kernel to the CUDA runtime.
using CudaKernelEntry = const void* (*)();

struct Kernel {
    const char* name;
    CpuKernelEntry cpu;
    CudaKernelEntry cuda;  // null when the CUDA backend is not built
};

}  // namespace gpu

#if VITREL_HAVE_CUDA && !VITREL_CPU_KERNELS_ONLY
#define VITREL_DECLARE_CUDA_KERNEL_ENTRY_(name) const void* vitrelCudaKernel_##name();
#define VITREL_CUDA_KERNEL_ENTRY_(name) &vitrelCudaKernel_##name
#else
#define VITREL_DECLARE_CUDA_KERNEL_ENTRY_(name)
#define VITREL_CUDA_KERNEL_ENTRY_(name) nullptr
#endif

// At namespace scope in host code: declares the entries that the kernel source
// `name` defines.
#define VITREL_DECLARE_KERNEL(name)                                                                                    \
    void vitrelCpuKernel_##name(void** args, unsigned int blocks);                                                     \
    VITREL_DECLARE_CUDA_KERNEL_ENTRY_(name)

// The gpu::Kernel of a declared kernel.
#define VITREL_KERNEL(name) (::gpu::Kernel{#name, &vitrelCpuKernel_##name, VITREL_CUDA_KERNEL_ENTRY_(name)})
