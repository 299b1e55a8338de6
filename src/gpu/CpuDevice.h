#pragma once
// What CPU-compiled kernel code calls into: the built-in indices of the thread
// that runs, texture fetches and surface accesses resolved against the CPU
// backend that launched the kernel, and the run of a kernel's block from a
// launch's argument array.

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "gpu/CpuClampSampler.h"
#include "gpu/CpuObjects.h"
#include "gpu/CudaTypes.h"
#include "gpu/VectorTypes.h"

namespace gpu::cpu {

// A texture handle as this thread resolved it for the running launch.
struct ResolvedTexture {
    cudaTextureObject_t handle = 0;
    const TextureObject* object = nullptr;  // null: no such texture, fetches read (0, 0, 0, 0)
    bool clampLinear = false;               // fetches take sampleClampLinear
    unsigned long long launch = 0;          // the running launch's serial, unique in the process
};

// A surface handle as this thread resolved it for the running launch, kept
// like the textures' (cleared with them); an empty slot matches no access.
struct ResolvedSurface {
    cudaSurfaceObject_t handle = 0;
    unsigned char* base = nullptr;
    std::size_t pitch = 0;
    long long rowBytes = 0;
    long long height = 0;
};

// Handles are kept by their low bits, so that a fetch or surface access
// searches the runtime's tables once per launch and handle rather than once
// per access.
inline constexpr unsigned int resolvedTextureSlots = 16;
inline constexpr unsigned int resolvedSurfaceSlots = 4;

// What kernel code reads of its CPU thread at every pixel: the built-in
// indices, the kernel build the running launch runs (gpu/Device.h), and the
// handles this thread resolved during the running launch, which each launch
// clears on every thread it runs on, when it starts there and when it ends.
struct KernelThreadState {
    uint3 threadIndex{0, 0, 0};
    uint3 blockIndex{0, 0, 0};
    dim3 blockDimension{1, 1, 1};
    dim3 gridDimension{1, 1, 1};
    bool runsX86_64_v3 = false;
    bool fastSampling = false;      // the running launch's; off, kernels take their general code throughout
    unsigned long long launch = 0;  // the running launch's serial, unique in the process
    ResolvedTexture textures[resolvedTextureSlots];
    ResolvedSurface surfaces[resolvedSurfaceSlots];
};

// The calling thread's state (CpuDevice.cpp). Declared const, as errno's
// location is: a call of a kernel entry runs on one thread, so the address
// cannot change within it, and the compiler may fetch it once per band of blocks
// instead of reading thread-local storage (a __tls_get_addr call in a
// plug-in module) at every pixel.
[[gnu::const]] KernelThreadState& kernelThreadState() noexcept;

// Looks a handle up for the running launch and records it in its slot.
const ResolvedTexture& resolveTexture(cudaTextureObject_t texture);

// The handle as the running launch resolved it on this thread.
inline const ResolvedTexture& resolvedTexture(cudaTextureObject_t texture)
{
    const ResolvedTexture& slot = kernelThreadState().textures[texture % resolvedTextureSlots];
    return slot.handle == texture ? slot : resolveTexture(texture);
}

// Fetches through handle 0 or an unknown handle return (0, 0, 0, 0). Inlined
// into the kernels, whose loops then keep the handle lookup out of the way.
__attribute__((always_inline)) inline float4 textureFetch2D(cudaTextureObject_t texture, float x, float y)
{
    const ResolvedTexture& resolved = resolvedTexture(texture);
    if (resolved.clampLinear) return sampleClampLinear(resolved.object->clampView, x, y);
    return resolved.object ? sampleTexture2D(*resolved.object, x, y) : float4{0.0f, 0.0f, 0.0f, 0.0f};
}
float4 textureFetch1D(cudaTextureObject_t texture, int index);

// Accesses through a handle this thread has not resolved, or touching a byte
// outside the surface, or misaligned (CpuRuntime.cpp).
void checkedSurfaceWrite(cudaSurfaceObject_t surface, int x, int y, cudaSurfaceBoundaryMode mode, const void* value,
                         std::size_t size);
void checkedSurfaceRead(cudaSurfaceObject_t surface, int x, int y, cudaSurfaceBoundaryMode mode, void* value,
                        std::size_t size);

// The first byte of an aligned access wholly inside a resolved surface, which
// needs no boundary mode; null for any other access.
inline unsigned char* directSurfaceAddress(cudaSurfaceObject_t surface, int x, int y, std::size_t size)
{
    const ResolvedSurface& slot = kernelThreadState().surfaces[surface % resolvedSurfaceSlots];
    const auto bytes = static_cast<long long>(size);
    if (slot.handle != surface || x < 0 || y < 0 || x + bytes > slot.rowBytes || y >= slot.height || x % bytes != 0)
        return nullptr;
    return slot.base + static_cast<std::size_t>(y) * slot.pitch + static_cast<std::size_t>(x);
}

// x is a byte offset. Out-of-range accesses follow the boundary mode; a trap
// fails the launch with cudaErrorLaunchFailure, a misaligned x with
// cudaErrorMisalignedAddress.
inline void surfaceWrite(cudaSurfaceObject_t surface, int x, int y, cudaSurfaceBoundaryMode mode, const void* value,
                         std::size_t size)
{
    if (unsigned char* address = directSurfaceAddress(surface, x, y, size)) {
        std::memcpy(address, value, size);
    } else {
        checkedSurfaceWrite(surface, x, y, mode, value, size);
    }
}
// Writes `count` float4 from pixel x of row y on, as surfaceWrite would one
// by one with trapping bounds (x is in pixels here).
inline void surfaceWriteRun(cudaSurfaceObject_t surface, int x, int y, const float4* values, int count)
{
    constexpr auto texel = static_cast<int>(sizeof(float4));
    unsigned char* first = directSurfaceAddress(surface, x * texel, y, sizeof(float4));
    const unsigned char* last = directSurfaceAddress(surface, (x + count - 1) * texel, y, sizeof(float4));
    if (first && last == first + static_cast<std::size_t>(count - 1) * sizeof(float4)) {
        // One texel at a time: a copy of variable length becomes rep movs,
        // whose start-up costs more than the few vector stores it replaces.
        for (int i = 0; i < count; ++i)
            std::memcpy(first + static_cast<std::size_t>(i) * sizeof(float4), &values[i], sizeof(float4));
        return;
    }
    for (int i = 0; i < count; ++i)
        checkedSurfaceWrite(surface, (x + i) * texel, y, cudaBoundaryModeTrap, &values[i], sizeof(float4));
}

// Writes the pixels of row y from `first` on, `count` of them, up to the
// frame's width: pixelValue(x) each, eight at a time through surfaceWriteRun.
template <typename PixelValue>
inline void writeRowPixels(cudaSurfaceObject_t surface, int first, int y, int count, int width, PixelValue pixelValue)
{
    constexpr int run = 8;
    float4 values[run];
    const int end = first + count < width ? first + count : width;
    for (int start = first; start < end; start += run) {
        const int pixels = end - start < run ? end - start : run;
        for (int i = 0; i < pixels; ++i) values[i] = pixelValue(start + i);
        surfaceWriteRun(surface, start, y, values, pixels);
    }
}

inline void surfaceRead(cudaSurfaceObject_t surface, int x, int y, cudaSurfaceBoundaryMode mode, void* value,
                        std::size_t size)
{
    if (const unsigned char* address = directSurfaceAddress(surface, x, y, size)) {
        std::memcpy(value, address, size);
    } else {
        checkedSurfaceRead(surface, x, y, mode, value, size);
    }
}

// One row of a band's threads, as a kernel's row form receives it: the
// threads blockIdx.y * blockDim.y + threadIdx.y = y, with x from `first` on,
// `count` of them (threadIdx.z as the thread state holds it).
struct ThreadRow {
    int first;
    int y;
    int count;
};

// A kernel's CPU row form: runs every thread of the row at once, with the
// effects and results running them one by one would have, and returns true;
// or returns false, having written nothing, to have them run one by one.
template <typename... Params>
using RowForm = bool (*)(ThreadRow, Params...);

template <auto kernel, auto rowForm, typename... Params, std::size_t... I>
void runBlocksWith(void** args, unsigned int blocks, std::index_sequence<I...>)
{
    (void)args;  // a kernel without parameters reads none
    KernelThreadState& state = kernelThreadState();
    const dim3 block = state.blockDimension;
    const unsigned int firstBlock = state.blockIndex.x;
    for (unsigned int z = 0; z < block.z; ++z) {
        for (unsigned int y = 0; y < block.y; ++y) {
            if constexpr (rowForm != nullptr) {
                state.blockIndex.x = firstBlock;
                state.threadIndex = uint3{0, y, z};
                const ThreadRow row{static_cast<int>(firstBlock * block.x),
                                    static_cast<int>(state.blockIndex.y * block.y + y),
                                    static_cast<int>(blocks * block.x)};
                if (rowForm(row, *static_cast<std::remove_cv_t<std::remove_reference_t<Params>>*>(args[I])...))
                    continue;
            }
            for (unsigned int b = 0; b < blocks; ++b) {
                state.blockIndex.x = firstBlock + b;
                for (unsigned int x = 0; x < block.x; ++x) {
                    state.threadIndex = uint3{x, y, z};
                    kernel(*static_cast<std::remove_cv_t<std::remove_reference_t<Params>>*>(args[I])...);
                }
            }
        }
    }
}

// Runs every thread of `blocks` consecutive blocks of a grid row, from
// blockIdx on, each thread with its own copies of the launch's arguments, as
// CUDA passes them. Blocks are independent, so the threads run row by row
// across the whole band: each row of the band reads the rows of its inputs
// from one end to the other, as the cache's prefetchers like, instead of a
// block's width at a time. A kernel with a row form (RowForm) offers each row
// to it first. The kernel is a template argument, so that the loop calls it
// directly and can inline it; the third argument only names its parameter
// types.
template <auto kernel, auto rowForm = nullptr, typename... Params>
void runBlocks(void** args, unsigned int blocks, void (*)(Params...))
{
    if constexpr (rowForm != nullptr) static_assert(std::is_same_v<decltype(rowForm), RowForm<Params...>>);
    runBlocksWith<kernel, rowForm, Params...>(args, blocks, std::index_sequence_for<Params...>{});
}

}  // namespace gpu::cpu
