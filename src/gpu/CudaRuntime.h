/*
 * Implements the Runtime interface for the CUDA backend, with methods that mirror the CUDA
 * runtime's functions minus the cuda prefix and take the gpu types of gpu/CudaTypes.h. Every
 * override reports its outcome as a cudaError_t. The default arguments repeated here take effect
 * only for calls made through a CudaRuntime; C++ binds a virtual call made through a Runtime
 * reference to the defaults that Runtime declares.
 */
#pragma once
// The CUDA backend: forwards every call to the CUDA runtime (linked
// statically, so the plug-in needs nothing beside the NVIDIA driver). Without
// a driver or a GPU every call reports the runtime's error, never crashes.

#include "gpu/Runtime.h"

namespace gpu {

// Marked final, so no further backend can derive from it, and calls through a CudaRuntime can be
// bound without virtual dispatch.
class CudaRuntime final : public Runtime {
public:
    CudaRuntime() = default;

    Backend backend() const override { return Backend::Cuda; }
    const char* name() const override { return "CUDA"; }

    cudaError_t getDeviceCount(int* count) override;

    // Linear device memory in bytes; memory from malloc goes back through free, not freeArray.
    cudaError_t malloc(void** devPtr, std::size_t size) override;
    cudaError_t free(void* devPtr) override;
    // As in the CUDA runtime, height 0 makes a one-dimensional array and width and height count
    // elements, not bytes; an array that a surface object will write needs
    // cudaArraySurfaceLoadStore in flags.
    cudaError_t mallocArray(cudaArray_t* array, const cudaChannelFormatDesc* desc, std::size_t width,
                            std::size_t height = 0, unsigned int flags = cudaArrayDefault) override;
    cudaError_t freeArray(cudaArray_t array) override;

    // resViewDesc is an untyped pointer because gpu/CudaTypes.h declares no resource-view type;
    // the null default requests no view.
    cudaError_t createTextureObject(cudaTextureObject_t* texObject, const cudaResourceDesc* resDesc,
                                    const cudaTextureDesc* texDesc, const void* resViewDesc = nullptr) override;
    cudaError_t destroyTextureObject(cudaTextureObject_t texObject) override;
    // The CUDA runtime accepts only array resources here, and only arrays allocated with
    // cudaArraySurfaceLoadStore.
    cudaError_t createSurfaceObject(cudaSurfaceObject_t* surfObject, const cudaResourceDesc* resDesc) override;
    cudaError_t destroySurfaceObject(cudaSurfaceObject_t surfObject) override;

    cudaError_t memcpy(void* dst, const void* src, std::size_t count, cudaMemcpyKind kind) override;
    // Queues the copy on the stream and may return before it runs, so the source must stay
    // unchanged until the stream is synchronized; a null stream is the runtime's default stream.
    cudaError_t memcpyAsync(void* dst, const void* src, std::size_t count, cudaMemcpyKind kind,
                            cudaStream_t stream = nullptr) override;
    // Pitches and width are in bytes and height in rows: 640 float4 texels per row give width
    // 640*16 = 10240, and each pitch must be at least that.
    cudaError_t memcpy2D(void* dst, std::size_t dpitch, const void* src, std::size_t spitch, std::size_t width,
                         std::size_t height, cudaMemcpyKind kind) override;
    cudaError_t memcpy2DAsync(void* dst, std::size_t dpitch, const void* src, std::size_t spitch, std::size_t width,
                              std::size_t height, cudaMemcpyKind kind, cudaStream_t stream = nullptr) override;
    // wOffset is a byte offset into each array row, hOffset a row index.
    cudaError_t memcpy2DToArray(cudaArray_t dst, std::size_t wOffset, std::size_t hOffset, const void* src,
                                std::size_t spitch, std::size_t width, std::size_t height,
                                cudaMemcpyKind kind) override;
    cudaError_t memcpy2DToArrayAsync(cudaArray_t dst, std::size_t wOffset, std::size_t hOffset, const void* src,
                                     std::size_t spitch, std::size_t width, std::size_t height, cudaMemcpyKind kind,
                                     cudaStream_t stream = nullptr) override;
    cudaError_t memcpy2DFromArray(void* dst, std::size_t dpitch, cudaArray_const_t src, std::size_t wOffset,
                                  std::size_t hOffset, std::size_t width, std::size_t height,
                                  cudaMemcpyKind kind) override;
    cudaError_t memcpy2DFromArrayAsync(void* dst, std::size_t dpitch, cudaArray_const_t src, std::size_t wOffset,
                                       std::size_t hOffset, std::size_t width, std::size_t height, cudaMemcpyKind kind,
                                       cudaStream_t stream = nullptr) override;

    // Errors from earlier asynchronous copies or launches on the stream can surface here rather
    // than from the call that queued them.
    cudaError_t streamSynchronize(cudaStream_t stream) override;
    cudaError_t deviceSynchronize() override;
    cudaError_t pointerGetAttributes(cudaPointerAttributes* attributes, const void* ptr) override;
    // Returns the runtime's last error and resets it to success; peekAtLastError returns it
    // without resetting.
    cudaError_t getLastError() override;
    cudaError_t peekAtLastError() override;
    // kernel.cuda yields the address the runtime knows the kernel by; args holds one pointer per
    // kernel parameter, in declaration order.
    cudaError_t launchKernel(const Kernel& kernel, dim3 grid, dim3 block, void** args, std::size_t sharedMem = 0,
                             cudaStream_t stream = nullptr) override;
};

}  // namespace gpu
