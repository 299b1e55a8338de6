#pragma once
// The CPU backend: CUDA's runtime semantics on host memory. Device memory and
// arrays are ordinary 512-byte aligned host allocations that only this backend
// knows as "device" memory; copies check each side against the kind they are
// told. Work on streams runs at once, so every stream is always synchronised.
// Kernels run on the calling thread, or over the cores through the ParallelFor
// handed in.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>

#include "gpu/CpuObjects.h"
#include "gpu/ParallelFor.h"
#include "gpu/Runtime.h"

namespace gpu {

// Told the wall time of each kernel launch of the CPU backend, for
// benchmarks that time a pipeline kernel by kernel.
class LaunchObserver {
public:
    virtual ~LaunchObserver() = default;
    virtual void launched(const Kernel& kernel, double seconds) = 0;
};

// The compiled forms of each kernel: one for any x86-64 CPU, one for
// x86-64-v3 (AVX2 and FMA), where fmaf, floorf and their kin are single
// instructions. Both round every operation alike, so they compute the same
// bits.
enum class CpuKernelBuild { Baseline, X86_64_V3 };

class CpuRuntime final : public Runtime {
public:
    CpuRuntime();
    ~CpuRuntime() override = default;

    // Non-owning; the ParallelFor must outlive every later launch and copy.
    // Null runs launches and copies serially.
    void setParallelFor(ParallelFor* parallel);

    // Off sends every texture fetch of later launches through the general
    // sampler instead of its fast paths, and has the kernels' CPU forms
    // compute pixel by pixel what they otherwise batch. The results are the
    // same bit for bit; tests render both ways to prove it.
    void setFastSampling(bool enabled);

    // The form of the kernels later launches run: x86-64-v3 by default where
    // the CPU has it; always the baseline where it does not. Tests render
    // both ways to prove they agree.
    void setKernelBuild(CpuKernelBuild build);

    // Non-owning; the observer must outlive every later launch. Null stops
    // the reports.
    void setLaunchObserver(LaunchObserver* observer);

    // Texture fetches the general sampler served in this runtime's launches:
    // with fast sampling off, every fetch the kernels made.
    unsigned long long generalSamplerFetches() const { return generalFetches.load(); }

    // Releases every object of this backend and clears all error state,
    // including a sticky launch failure, as cudaDeviceReset does.
    cudaError_t deviceReset();

    Backend backend() const override { return Backend::Cpu; }
    const char* name() const override { return "CPU"; }

    cudaError_t getDeviceCount(int* count) override;

    cudaError_t malloc(void** devPtr, std::size_t size) override;
    cudaError_t free(void* devPtr) override;
    cudaError_t mallocArray(cudaArray_t* array, const cudaChannelFormatDesc* desc, std::size_t width,
                            std::size_t height = 0, unsigned int flags = cudaArrayDefault) override;
    cudaError_t freeArray(cudaArray_t array) override;

    cudaError_t createTextureObject(cudaTextureObject_t* texObject, const cudaResourceDesc* resDesc,
                                    const cudaTextureDesc* texDesc, const void* resViewDesc = nullptr) override;
    cudaError_t destroyTextureObject(cudaTextureObject_t texObject) override;
    cudaError_t createSurfaceObject(cudaSurfaceObject_t* surfObject, const cudaResourceDesc* resDesc) override;
    cudaError_t destroySurfaceObject(cudaSurfaceObject_t surfObject) override;

    cudaError_t memcpy(void* dst, const void* src, std::size_t count, cudaMemcpyKind kind) override;
    cudaError_t memcpyAsync(void* dst, const void* src, std::size_t count, cudaMemcpyKind kind,
                            cudaStream_t stream = nullptr) override;
    cudaError_t memcpy2D(void* dst, std::size_t dpitch, const void* src, std::size_t spitch, std::size_t width,
                         std::size_t height, cudaMemcpyKind kind) override;
    cudaError_t memcpy2DAsync(void* dst, std::size_t dpitch, const void* src, std::size_t spitch, std::size_t width,
                              std::size_t height, cudaMemcpyKind kind, cudaStream_t stream = nullptr) override;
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

    cudaError_t streamSynchronize(cudaStream_t stream) override;
    cudaError_t deviceSynchronize() override;
    cudaError_t pointerGetAttributes(cudaPointerAttributes* attributes, const void* ptr) override;
    cudaError_t getLastError() override;
    cudaError_t peekAtLastError() override;
    cudaError_t launchKernel(const Kernel& kernel, dim3 grid, dim3 block, void** args, std::size_t sharedMem = 0,
                             cudaStream_t stream = nullptr) override;

    // Kernel-side lookups; valid only while a launch of this runtime holds its
    // objects (the launch keeps them from being destroyed).
    const cpu::TextureObject* findTexture(cudaTextureObject_t handle) const;
    const cpu::SurfaceObject* findSurface(cudaSurfaceObject_t handle) const;

private:
    cudaError_t fail(cudaError_t error);
    cudaError_t stickyError() const;
    // The device allocation holding all of [ptr, ptr + size); null when none does.
    const std::shared_ptr<cpu::Storage>* findAllocation(const void* ptr, std::size_t size) const;
    bool isDevicePointer(const void* ptr) const;
    // False when `height` rows of `width` bytes at `pitch` from `ptr` overflow,
    // or lie on the device side of the copy (as `kind` declares it, or as the
    // pointer shows for cudaMemcpyDefault) without fitting one allocation.
    bool validCopySide(const void* ptr, std::size_t pitch, std::size_t width, std::size_t height, cudaMemcpyKind kind,
                       bool declaredDevice) const;
    std::shared_ptr<cpu::ArrayObject> findArray(const void* handle) const;
    // Copies `height` rows of `width` bytes; large copies between regions
    // that do not overlap are spread over the ParallelFor's threads.
    void copyRows(unsigned char* dst, std::size_t dpitch, const unsigned char* src, std::size_t spitch,
                  std::size_t width, std::size_t height) const;
    // Copies between linear memory after the caller's argument checks.
    cudaError_t copyLinear(void* dst, std::size_t dpitch, const void* src, std::size_t spitch, std::size_t width,
                           std::size_t height, cudaMemcpyKind kind) const;
    // Checks a copy between the array `handle` and linear memory at `linear`
    // and finds the array region's first byte and pitch; `start` stays null
    // when there is nothing to copy. The caller holds objectsLock.
    cudaError_t prepareArrayCopy(const void* handle, std::size_t wOffset, std::size_t hOffset, const void* linear,
                                 std::size_t linearPitch, std::size_t width, std::size_t height, cudaMemcpyKind kind,
                                 bool linearDevice, unsigned char*& start, std::size_t& arrayPitch) const;
    cudaError_t makeImageView(const cudaResourceDesc& resDesc, cpu::ImageView& view,
                              std::shared_ptr<cpu::Storage>& storage) const;
    void runLaunch(const Kernel& kernel, dim3 grid, dim3 block, void** args);
    cudaTextureObject_t unsharedTextureHandle();  // with objectsLock held

    // Guards the object tables; a launch holds it shared while kernels run.
    mutable std::shared_mutex objectsLock;
    std::map<std::uintptr_t, std::shared_ptr<cpu::Storage>> allocations;  // by start address
    std::unordered_map<const void*, std::shared_ptr<cpu::ArrayObject>> arrays;
    std::unordered_map<cudaTextureObject_t, std::unique_ptr<cpu::TextureObject>> textures;
    std::unordered_map<cudaSurfaceObject_t, std::unique_ptr<cpu::SurfaceObject>> surfaces;
    unsigned long long nextHandle = 1;  // handle 0 is never issued

    mutable std::mutex errorsLock;
    std::unordered_map<std::thread::id, cudaError_t> lastErrors;
    std::atomic<int> sticky{cudaSuccess};

    std::atomic<ParallelFor*> parallelFor{nullptr};
    std::atomic<bool> fastSampling{true};
    std::atomic<CpuKernelBuild> kernelBuild{CpuKernelBuild::Baseline};
    std::atomic<LaunchObserver*> launchObserver{nullptr};
    std::atomic<unsigned long long> generalFetches{0};
};

}  // namespace gpu
