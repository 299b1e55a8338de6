#pragma once
// The device runtime the render engine talks to, in the CUDA runtime's
// vocabulary: every operation is the CUDA function of the same name without
// its "cuda" prefix, with the same parameters, rules and error codes. Two
// backends implement it: CudaRuntime forwards to the real runtime, CpuRuntime
// reproduces its semantics on the CPU. Objects (memory, arrays, textures,
// surfaces) belong to the backend that made them and must be passed back to
// that backend only.

#include <cstddef>

#include "gpu/CudaTypes.h"
#include "gpu/ErrorText.h"
#include "gpu/Kernel.h"

namespace gpu {

enum class Backend { Cpu, Cuda };

class Runtime {
public:
    virtual ~Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    virtual Backend backend() const = 0;
    // "CPU" or "CUDA", for log lines.
    virtual const char* name() const = 0;

    virtual cudaError_t getDeviceCount(int* count) = 0;

    virtual cudaError_t malloc(void** devPtr, std::size_t size) = 0;
    virtual cudaError_t free(void* devPtr) = 0;
    virtual cudaError_t mallocArray(cudaArray_t* array, const cudaChannelFormatDesc* desc, std::size_t width,
                                    std::size_t height = 0, unsigned int flags = cudaArrayDefault) = 0;
    virtual cudaError_t freeArray(cudaArray_t array) = 0;

    virtual cudaError_t createTextureObject(cudaTextureObject_t* texObject, const cudaResourceDesc* resDesc,
                                            const cudaTextureDesc* texDesc, const void* resViewDesc = nullptr) = 0;
    virtual cudaError_t destroyTextureObject(cudaTextureObject_t texObject) = 0;
    virtual cudaError_t createSurfaceObject(cudaSurfaceObject_t* surfObject, const cudaResourceDesc* resDesc) = 0;
    virtual cudaError_t destroySurfaceObject(cudaSurfaceObject_t surfObject) = 0;

    virtual cudaError_t memcpy(void* dst, const void* src, std::size_t count, cudaMemcpyKind kind) = 0;
    virtual cudaError_t memcpyAsync(void* dst, const void* src, std::size_t count, cudaMemcpyKind kind,
                                    cudaStream_t stream = nullptr) = 0;
    virtual cudaError_t memcpy2D(void* dst, std::size_t dpitch, const void* src, std::size_t spitch, std::size_t width,
                                 std::size_t height, cudaMemcpyKind kind) = 0;
    virtual cudaError_t memcpy2DAsync(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                                      std::size_t width, std::size_t height, cudaMemcpyKind kind,
                                      cudaStream_t stream = nullptr) = 0;
    virtual cudaError_t memcpy2DToArray(cudaArray_t dst, std::size_t wOffset, std::size_t hOffset, const void* src,
                                        std::size_t spitch, std::size_t width, std::size_t height,
                                        cudaMemcpyKind kind) = 0;
    virtual cudaError_t memcpy2DToArrayAsync(cudaArray_t dst, std::size_t wOffset, std::size_t hOffset, const void* src,
                                             std::size_t spitch, std::size_t width, std::size_t height,
                                             cudaMemcpyKind kind, cudaStream_t stream = nullptr) = 0;
    virtual cudaError_t memcpy2DFromArray(void* dst, std::size_t dpitch, cudaArray_const_t src, std::size_t wOffset,
                                          std::size_t hOffset, std::size_t width, std::size_t height,
                                          cudaMemcpyKind kind) = 0;
    virtual cudaError_t memcpy2DFromArrayAsync(void* dst, std::size_t dpitch, cudaArray_const_t src,
                                               std::size_t wOffset, std::size_t hOffset, std::size_t width,
                                               std::size_t height, cudaMemcpyKind kind,
                                               cudaStream_t stream = nullptr) = 0;

    virtual cudaError_t streamSynchronize(cudaStream_t stream) = 0;
    virtual cudaError_t deviceSynchronize() = 0;

    // Type 2 (device) for any address inside one of this backend's allocations.
    virtual cudaError_t pointerGetAttributes(cudaPointerAttributes* attributes, const void* ptr) = 0;

    // The calling thread's last error; getLastError resets it unless it is sticky.
    virtual cudaError_t getLastError() = 0;
    virtual cudaError_t peekAtLastError() = 0;

    // Launches `kernel` over `grid` blocks of `block` threads; `args` holds one
    // pointer per kernel parameter. Configuration errors are returned and left
    // in the last error; faults during execution surface at the next
    // synchronisation, as with the CUDA runtime.
    virtual cudaError_t launchKernel(const Kernel& kernel, dim3 grid, dim3 block, void** args,
                                     std::size_t sharedMem = 0, cudaStream_t stream = nullptr) = 0;

    // Typed convenience over launchKernel: passes each argument by value.
    template <typename... Args>
    cudaError_t launch(const Kernel& kernel, dim3 grid, dim3 block, cudaStream_t stream, const Args&... args)
    {
        void* argv[] = {const_cast<void*>(static_cast<const void*>(&args))..., nullptr};
        return launchKernel(kernel, grid, block, argv, 0, stream);
    }

protected:
    Runtime() = default;
};

// Image kernels run one thread per pixel in square blocks of this side.
constexpr unsigned int imageBlockSide = 16;

constexpr dim3 imageBlock()
{
    return dim3(imageBlockSide, imageBlockSide, 1);
}

// The grid of image blocks that covers a width x height image.
inline dim3 gridFor(int width, int height)
{
    return dim3((static_cast<unsigned>(width) + imageBlockSide - 1) / imageBlockSide,
                (static_cast<unsigned>(height) + imageBlockSide - 1) / imageBlockSide, 1u);
}

}  // namespace gpu
