/*
 * Emulates a CUDA-style runtime on the CPU: device allocations, 2D float arrays, texture and
 * surface objects are kept in maps keyed by start address, object address or handle, all guarded
 * by objectsLock. Copies are checked against those maps and run row by row, split across
 * ParallelFor threads when large. A kernel launch is checked by launchKernel, built into a Launch
 * by runLaunch under a shared objectsLock, and run by launchWorker on each thread, which claims
 * blocks from an atomic counter and runs them in bands. Kernel-side helpers at the end reach the
 * running launch through the thread-local currentLaunch. Errors are kept per calling thread by
 * fail, while a launch fault becomes a sticky error that most calls return first and only
 * deviceReset clears.
 */
#include "gpu/CpuRuntime.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iterator>

#include "gpu/CpuDevice.h"

namespace gpu {
namespace {

// Limits of current NVIDIA GPUs; the CPU backend refuses what they refuse.
constexpr std::size_t textureAlignment = 512;
constexpr std::size_t texturePitchAlignment = 32;
constexpr std::size_t maxTexture2DWidth = 131072;
constexpr std::size_t maxTexture2DHeight = 65536;
constexpr std::size_t maxTexture2DLinearWidth = 131072;
constexpr std::size_t maxTexture2DLinearHeight = 65000;
constexpr std::size_t maxTexture2DLinearPitch = 2097120;
constexpr std::size_t maxTexture1DLinearWidth = std::size_t(1) << 27;
constexpr std::size_t maxMemPitch = 2147483647;
constexpr unsigned int maxThreadsPerBlock = 1024;
constexpr unsigned int maxBlockDimX = 1024, maxBlockDimY = 1024, maxBlockDimZ = 64;
constexpr unsigned int maxGridDimX = 2147483647u, maxGridDimY = 65535, maxGridDimZ = 65535;
constexpr std::size_t maxSharedMemPerBlock = 49152;
// Reported as the device of any pointer that lies in no allocation, as pointerGetAttributes does.
constexpr int invalidDeviceId = -2;

// Floats per texel of the formats the CPU backend stores: one, two or four
// 32-bit float channels; 0 for any other format.
int floatChannels(const cudaChannelFormatDesc& desc)
{
    // Only float channels whose first width is 32 qualify; for example widths {32,32,0,0} give 2,
    // while {32,32,32,0} (three channels) gives 0 and is refused.
    if (desc.f != cudaChannelFormatKindFloat || desc.x != 32) return 0;
    if (desc.y == 0 && desc.z == 0 && desc.w == 0) return 1;
    if (desc.y == 32 && desc.z == 0 && desc.w == 0) return 2;
    if (desc.y == 32 && desc.z == 32 && desc.w == 32) return 4;
    return 0;
}

bool validKind(cudaMemcpyKind kind)
{
    // Relies on the enum running from HostToHost to Default, so every value in between is
    // accepted.
    return kind >= cudaMemcpyHostToHost && kind <= cudaMemcpyDefault;
}

// Which side of a copy the kind declares to be device memory; cudaMemcpyDefault
// is resolved by the caller from the pointer itself.
bool sourceIsDevice(cudaMemcpyKind kind)
{
    // For cudaMemcpyDefault both helpers return false; validCopySide then decides from the pointer
    // instead.
    return kind == cudaMemcpyDeviceToHost || kind == cudaMemcpyDeviceToDevice;
}
bool destinationIsDevice(cudaMemcpyKind kind)
{
    return kind == cudaMemcpyHostToDevice || kind == cudaMemcpyDeviceToDevice;
}

// Bytes spanned by `height` rows of `width` bytes at `pitch`; false on overflow.
bool regionExtent(std::size_t width, std::size_t height, std::size_t pitch, std::size_t& extent)
{
    // The last row adds only `width`, not a full pitch: width 16, height 3, pitch 32 gives 2*32+16
    // = 80. Callers reject height 0 first, since height - 1 would wrap.
    std::size_t rows = 0;
    if (__builtin_mul_overflow(height - 1, pitch, &rows)) return false;
    return !__builtin_add_overflow(rows, width, &extent);
}

bool validTextureDesc(const cudaTextureDesc& desc)
{
    // Each of the three address modes must lie in the Wrap..Border range of the enum.
    for (int i = 0; i < 3; ++i) {
        if (desc.addressMode[i] < cudaAddressModeWrap || desc.addressMode[i] > cudaAddressModeBorder) return false;
    }
    return (desc.filterMode == cudaFilterModePoint || desc.filterMode == cudaFilterModeLinear) &&
           (desc.readMode == cudaReadModeElementType || desc.readMode == cudaReadModeNormalizedFloat);
}

void copy2D(unsigned char* dst, std::size_t dpitch, const unsigned char* src, std::size_t spitch, std::size_t width,
            std::size_t height)
{
    // memmove keeps each row correct when a row's source and destination bytes overlap.
    for (std::size_t row = 0; row < height; ++row) std::memmove(dst + row * dpitch, src + row * spitch, width);
}

// A copy's rows as the threads of a parallel copy share them.
struct RowCopy {
    unsigned char* dst;
    std::size_t dpitch;
    const unsigned char* src;
    std::size_t spitch;
    std::size_t width;
    std::size_t height;
};

// Thread `index` of `count` copies rows [height*index/count, height*(index+1)/count): height 10
// over 4 threads gives 0-2, 2-5, 5-7 and 7-10, so every row is copied exactly once.
void copyRowShare(unsigned int index, unsigned int count, void* arg)
{
    const RowCopy& copy = *static_cast<const RowCopy*>(arg);
    const std::size_t first = copy.height * index / count;
    const std::size_t end = copy.height * (index + 1) / count;
    copy2D(copy.dst + first * copy.dpitch, copy.dpitch, copy.src + first * copy.spitch, copy.spitch, copy.width,
           end - first);
}

// Below this many bytes a copy is not worth waking threads for.
constexpr std::size_t parallelCopyBytes = std::size_t{4} << 20;

// The first byte of an array region; rejects regions outside the array and
// columns that are not whole texels.
cudaError_t arrayRegionStart(const cpu::ArrayObject& array, std::size_t wOffset, std::size_t hOffset, std::size_t width,
                             std::size_t height, unsigned char*& start)
{
    // wOffset and width are in bytes, hOffset and height in rows. Each comparison subtracts only
    // after the one before it has bounded the operand, so no sum can overflow. For a float4 array
    // 100 texels wide, rowBytes is 1600, and wOffset 8 is refused because 8 is not a multiple of
    // 16.
    const cpu::ImageView& view = array.view;
    const std::size_t rowBytes = view.width * view.elementSize;
    if (wOffset % view.elementSize != 0 || width % view.elementSize != 0 || wOffset > rowBytes ||
        width > rowBytes - wOffset || hOffset > view.height || height > view.height - hOffset) {
        return cudaErrorInvalidValue;
    }
    start = view.base + hOffset * view.pitch + wOffset;
    return cudaSuccess;
}

// Shared by every runtime; each launch takes the next value, starting at 1, so 0 can mark "no
// launch".
std::atomic<unsigned long long> launchSerials{0};

bool cpuHasX86_64_v3()
{
    // Fills in the CPU model data that __builtin_cpu_supports reads.
    __builtin_cpu_init();
    return __builtin_cpu_supports("x86-64-v3");
}

// The width of a band, in threads: a band's row of float4 texels spans 8 KB.
// Wide enough that each row of a band reads its inputs' rows in long runs the
// prefetchers follow; narrow enough that the rows a band's blocks read
// (neighbours or blur taps above and below) stay in the core's cache. On a 1080p
// glass frame, bands of 512 pixels beat those of 16 (one block), 256, 1024
// and whole rows.
constexpr unsigned int bandPixels = 512;

// One launch as its worker threads see it. Workers claim whole rows of blocks
// at a time (or single blocks when there are too few rows to share), so that
// neighbouring blocks, which read overlapping texels, run on the same core,
// and run each claim in bands of blocks (CpuKernelEntry), a band's threads
// row by row.
struct Launch {
    const CpuRuntime* runtime;
    unsigned long long serial;
    bool fastSampling;
    bool x86_64_v3;
    CpuKernelEntry entry;
    dim3 grid;
    dim3 block;
    void** args;
    // grid.x * grid.y * grid.z, computed in 64 bits since grid.x alone may reach 2^31 - 1.
    unsigned long long totalBlocks;
    // Either grid.x (whole grid rows) or 1, as runLaunch chooses.
    unsigned long long blocksPerClaim;
    unsigned long long bandBlocks;  // blocks of a grid row whose threads run row by row together
    // Next unclaimed linear block index; once it reaches totalBlocks every worker stops claiming.
    std::atomic<unsigned long long> nextBlock{0};
    // First fault of the launch; runLaunch copies it into the runtime's sticky error.
    std::atomic<int> fault{cudaSuccess};
    // Sum of each worker's thread-local count, added once per worker as it finishes.
    std::atomic<unsigned long long> generalFetches{0};

    void recordFault(cudaError_t error)
    {
        // Succeeds only while no fault is stored, so the first fault wins and later ones are
        // dropped.
        int expected = cudaSuccess;
        fault.compare_exchange_strong(expected, error);
    }
};

// Lets kernel-side helpers find the launch their thread runs; launchWorker saves and restores it,
// so a launch run from inside another gives the outer one back afterwards.
thread_local Launch* currentLaunch = nullptr;

// Looks a surface handle up for the running launch and records it in its slot.
const cpu::SurfaceObject* resolveSurface(const Launch& launch, cudaSurfaceObject_t handle)
{
    // The slot records the row width in bytes and the height, taken from the surface's view while
    // this launch holds the objects lock.
    const cpu::SurfaceObject* surface = launch.runtime->findSurface(handle);
    if (surface) {
        const cpu::ImageView& view = surface->view;
        cpu::kernelThreadState().surfaces[handle % cpu::resolvedSurfaceSlots] =
            cpu::ResolvedSurface{handle, view.base, view.pitch, static_cast<long long>(view.width * view.elementSize),
                                 static_cast<long long>(view.height)};
    }
    return surface;
}

// Handles resolved for one launch mean nothing to the next.
void forgetResolvedHandles()
{
    // A slot holds an object pointer that is valid only while one launch holds objectsLock shared,
    // so slots are cleared when each worker starts and when it ends.
    cpu::KernelThreadState& state = cpu::kernelThreadState();
    for (cpu::ResolvedTexture& slot : state.textures) slot = cpu::ResolvedTexture{};
    for (cpu::ResolvedSurface& slot : state.surfaces) slot = cpu::ResolvedSurface{};
}

void runBlocks(Launch& launch)
{
    cpu::KernelThreadState& state = cpu::kernelThreadState();
    state.gridDimension = launch.grid;
    state.blockDimension = launch.block;
    // Blocks per z-slice, used to split a linear index into x, y and z.
    const unsigned long long perSlice = static_cast<unsigned long long>(launch.grid.x) * launch.grid.y;
    for (;;) {
        // Relaxed order suffices: each claim only needs a distinct range, and the blocks share no
        // data through this counter.
        const unsigned long long first = launch.nextBlock.fetch_add(launch.blocksPerClaim, std::memory_order_relaxed);
        if (first >= launch.totalBlocks) return;
        // The final claim may reach past the grid; it is cut at totalBlocks.
        const unsigned long long end = std::min(first + launch.blocksPerClaim, launch.totalBlocks);
        for (unsigned long long index = first; index < end;) {
            const auto column = static_cast<unsigned>(index % launch.grid.x);
            // A band never crosses a grid row or a claim: with grid.x 120, bandBlocks 32 and a
            // whole-row claim, bands run 32, 32, 32 and 24 blocks.
            const auto band = static_cast<unsigned>(
                std::min<unsigned long long>({end - index, launch.grid.x - column, launch.bandBlocks}));
            // blockIndex names the first block of the band; the entry runs `band` blocks from
            // there along x.
            state.blockIndex = uint3{column, static_cast<unsigned>(index / launch.grid.x % launch.grid.y),
                                     static_cast<unsigned>(index / perSlice)};
            launch.entry(launch.args, band);
            index += band;
        }
    }
}

// Runs on each thread of the launch; nothing thrown by kernel code may leave it.
void launchWorker(unsigned int, unsigned int, void* arg)
{
    Launch& launch = *static_cast<Launch*>(arg);
    // Thread state is saved here and restored below, so a thread that runs another launch inside
    // this one finds its own settings again.
    Launch* previous = currentLaunch;
    cpu::KernelThreadState& state = cpu::kernelThreadState();
    const bool previousBuild = state.runsX86_64_v3;
    const bool previousSampling = state.fastSampling;
    const unsigned long long previousSerial = state.launch;
    currentLaunch = &launch;
    state.runsX86_64_v3 = launch.x86_64_v3;
    state.fastSampling = launch.fastSampling;
    state.launch = launch.serial;
    forgetResolvedHandles();
    // Reset so the sum added to the launch afterwards holds only this launch's fetches.
    cpu::generalFetchesOfThread = 0;
    try {
        runBlocks(launch);
    } catch (...) {
        // Any exception becomes a launch failure. Moving nextBlock to the end makes the other
        // workers stop once their current claim is done.
        launch.recordFault(cudaErrorLaunchFailure);
        launch.nextBlock.store(launch.totalBlocks);
    }
    forgetResolvedHandles();
    // Added before the thread state is restored, while the counter still holds this launch's
    // fetches.
    launch.generalFetches += cpu::generalFetchesOfThread;
    state.runsX86_64_v3 = previousBuild;
    state.fastSampling = previousSampling;
    state.launch = previousSerial;
    currentLaunch = previous;
}

}  // namespace

CpuRuntime::CpuRuntime()
{
    // Asks for the x86-64-v3 kernels; setKernelBuild drops to Baseline on CPUs without them.
    setKernelBuild(CpuKernelBuild::X86_64_V3);
}

void CpuRuntime::setParallelFor(ParallelFor* parallel)
{
    parallelFor.store(parallel);
}

void CpuRuntime::setFastSampling(bool enabled)
{
    fastSampling.store(enabled);
}

void CpuRuntime::setKernelBuild(CpuKernelBuild build)
{
    // Any request is stored as X86_64_V3 only when both asked for and supported by the CPU; every
    // other case stores Baseline.
    kernelBuild.store(build == CpuKernelBuild::X86_64_V3 && cpuHasX86_64_v3() ? build : CpuKernelBuild::Baseline);
}

void CpuRuntime::setLaunchObserver(LaunchObserver* observer)
{
    launchObserver.store(observer);
}

// Records the error for the calling thread and returns it unchanged, so callers can write `return
// fail(...)`. Success leaves an earlier error in place.
cudaError_t CpuRuntime::fail(cudaError_t error)
{
    if (error != cudaSuccess) {
        std::lock_guard<std::mutex> lock(errorsLock);
        lastErrors[std::this_thread::get_id()] = error;
    }
    return error;
}

cudaError_t CpuRuntime::stickyError() const
{
    return static_cast<cudaError_t>(sticky.load());
}

cudaError_t CpuRuntime::deviceReset()
{
    // The exclusive lock waits for launches and copies, which hold it shared. Stored objects hold
    // their Storage through shared pointers, so clearing the maps releases it. nextHandle is not
    // reset, so later handles keep counting up. The lock order is objectsLock before errorsLock.
    std::unique_lock<std::shared_mutex> lock(objectsLock);
    textures.clear();
    surfaces.clear();
    arrays.clear();
    allocations.clear();
    sticky.store(cudaSuccess);
    std::lock_guard<std::mutex> errors(errorsLock);
    lastErrors.clear();
    return cudaSuccess;
}

cudaError_t CpuRuntime::getLastError()
{
    // A sticky error is returned but kept; otherwise the thread's stored error is returned and
    // erased, so a second call yields cudaSuccess.
    if (cudaError_t error = stickyError()) return error;
    std::lock_guard<std::mutex> lock(errorsLock);
    auto found = lastErrors.find(std::this_thread::get_id());
    if (found == lastErrors.end()) return cudaSuccess;
    const cudaError_t error = found->second;
    lastErrors.erase(found);
    return error;
}

cudaError_t CpuRuntime::peekAtLastError()
{
    if (cudaError_t error = stickyError()) return error;
    std::lock_guard<std::mutex> lock(errorsLock);
    auto found = lastErrors.find(std::this_thread::get_id());
    // Same lookup as getLastError, but the stored error stays.
    return found == lastErrors.end() ? cudaSuccess : found->second;
}

cudaError_t CpuRuntime::getDeviceCount(int* count)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (!count) return fail(cudaErrorInvalidValue);
    *count = 1;
    return cudaSuccess;
}

const std::shared_ptr<cpu::Storage>* CpuRuntime::findAllocation(const void* ptr, std::size_t size) const
{
    // Allocations are keyed by start address, so the entry before upper_bound has the greatest
    // start at or below ptr. For an allocation at 0x1000 of 256 bytes, ptr 0x1080 with size 0x80
    // fits, while size 0x81 does not. The returned pointer stays valid only while the caller holds
    // objectsLock.
    const auto address = reinterpret_cast<std::uintptr_t>(ptr);
    auto next = allocations.upper_bound(address);
    if (next == allocations.begin()) return nullptr;
    const auto& [start, storage] = *std::prev(next);
    const std::size_t offset = address - start;
    if (offset >= storage->size() || size > storage->size() - offset) return nullptr;
    return &storage;
}

bool CpuRuntime::isDevicePointer(const void* ptr) const
{
    // A pointer counts as device memory when its first byte lies inside some allocation, interior
    // pointers included.
    return findAllocation(ptr, 1) != nullptr;
}

cudaError_t CpuRuntime::malloc(void** devPtr, std::size_t size)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (!devPtr) return fail(cudaErrorInvalidValue);
    // A zero-byte request succeeds with a null pointer, which free then accepts.
    if (size == 0) {
        *devPtr = nullptr;
        return cudaSuccess;
    }
    std::shared_ptr<cpu::Storage> storage = cpu::Storage::allocate(size);
    if (!storage) return fail(cudaErrorMemoryAllocation);
    std::unique_lock<std::shared_mutex> lock(objectsLock);
    // Keyed by start address, which is what findAllocation and free look up.
    allocations[reinterpret_cast<std::uintptr_t>(storage->data())] = storage;
    *devPtr = storage->data();
    return cudaSuccess;
}

cudaError_t CpuRuntime::free(void* devPtr)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (!devPtr) return cudaSuccess;
    std::unique_lock<std::shared_mutex> lock(objectsLock);
    // Only an allocation's start address frees it; an interior pointer fails. Texture objects
    // built on this memory keep its Storage alive.
    if (allocations.erase(reinterpret_cast<std::uintptr_t>(devPtr)) == 0) return fail(cudaErrorInvalidValue);
    return cudaSuccess;
}

cudaError_t CpuRuntime::mallocArray(cudaArray_t* array, const cudaChannelFormatDesc* desc, std::size_t width,
                                    std::size_t height, unsigned int flags)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (!array || !desc || width == 0) return fail(cudaErrorInvalidValue);
    // Any flag bit outside the accepted set is refused.
    if (flags & ~(cudaArraySurfaceLoadStore | 0x08u)) return fail(cudaErrorInvalidValue);
    if (width > maxTexture2DWidth || height > maxTexture2DHeight) return fail(cudaErrorInvalidValue);
    const int channels = floatChannels(*desc);
    if (channels == 0) return fail(cudaErrorNotSupported);

    auto object = std::make_shared<cpu::ArrayObject>();
    object->flags = flags;
    object->view.width = width;
    // Height 0 makes a one-row array.
    object->view.height = height == 0 ? 1 : height;
    object->view.elementSize = static_cast<std::size_t>(channels) * sizeof(float);
    object->view.channels = channels;
    // Rows are packed: a 1920-texel float4 array gets a pitch of 1920 * 16 = 30720 bytes.
    object->view.pitch = width * object->view.elementSize;
    object->storage = cpu::Storage::allocate(object->view.pitch * object->view.height);
    if (!object->storage) return fail(cudaErrorMemoryAllocation);
    object->view.base = object->storage->data();

    std::unique_lock<std::shared_mutex> lock(objectsLock);
    // The handle given out is the object's own address, which findArray and freeArray look up.
    arrays[object.get()] = object;
    *array = reinterpret_cast<cudaArray_t>(object.get());
    return cudaSuccess;
}

cudaError_t CpuRuntime::freeArray(cudaArray_t array)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (!array) return cudaSuccess;
    std::unique_lock<std::shared_mutex> lock(objectsLock);
    if (arrays.erase(array) == 0) return fail(cudaErrorInvalidValue);
    return cudaSuccess;
}

std::shared_ptr<cpu::ArrayObject> CpuRuntime::findArray(const void* handle) const
{
    // Callers hold objectsLock; a handle that names no live array yields null.
    auto found = arrays.find(handle);
    return found == arrays.end() ? nullptr : found->second;
}

cudaError_t CpuRuntime::makeImageView(const cudaResourceDesc& resDesc, cpu::ImageView& view,
                                      std::shared_ptr<cpu::Storage>& storage) const
{
    switch (resDesc.resType) {
    case cudaResourceTypeArray: {
        std::shared_ptr<cpu::ArrayObject> array = findArray(resDesc.res.array.array);
        if (!array) return cudaErrorInvalidValue;
        // Shares the array's Storage, so the texture keeps it alive after freeArray.
        view = array->view;
        storage = array->storage;
        return cudaSuccess;
    }
    case cudaResourceTypeLinear: {
        const auto& linear = resDesc.res.linear;
        const int channels = floatChannels(linear.desc);
        if (channels == 0) return cudaErrorInvalidChannelDescriptor;
        const std::size_t elementSize = static_cast<std::size_t>(channels) * sizeof(float);
        // Whole texels only: 100 bytes of float4 data give 6 texels, and the trailing 4 bytes are
        // ignored.
        const std::size_t count = linear.sizeInBytes / elementSize;
        if (reinterpret_cast<std::uintptr_t>(linear.devPtr) % textureAlignment != 0 || count == 0 ||
            count > maxTexture1DLinearWidth) {
            return cudaErrorInvalidValue;
        }
        // The full byte range must lie in one allocation, not just its start.
        const std::shared_ptr<cpu::Storage>* owner = findAllocation(linear.devPtr, linear.sizeInBytes);
        if (!owner) return cudaErrorInvalidValue;
        view = cpu::ImageView{
            static_cast<unsigned char*>(linear.devPtr), count, 1, count * elementSize, elementSize, channels};
        storage = *owner;
        return cudaSuccess;
    }
    case cudaResourceTypePitch2D: {
        const auto& pitched = resDesc.res.pitch2D;
        const int channels = floatChannels(pitched.desc);
        if (channels == 0) return cudaErrorInvalidChannelDescriptor;
        const std::size_t elementSize = static_cast<std::size_t>(channels) * sizeof(float);
        std::size_t extent = 0;
        // Hardware needs an aligned base and a pitch that is a multiple of
        // texturePitchAlignment: an odd-width float4 image cannot be wrapped.
        if (reinterpret_cast<std::uintptr_t>(pitched.devPtr) % textureAlignment != 0 || pitched.width == 0 ||
            pitched.height == 0 || pitched.width > maxTexture2DLinearWidth ||
            pitched.height > maxTexture2DLinearHeight || pitched.pitchInBytes % texturePitchAlignment != 0 ||
            pitched.pitchInBytes > maxTexture2DLinearPitch || pitched.pitchInBytes < pitched.width * elementSize ||
            !regionExtent(pitched.width * elementSize, pitched.height, pitched.pitchInBytes, extent)) {
            // For example a float4 image 1920 wide and 1080 high at pitch 30720 spans 1079 * 30720
            // + 30720 bytes, all of which must then lie in one allocation.
            return cudaErrorInvalidValue;
        }
        const std::shared_ptr<cpu::Storage>* owner = findAllocation(pitched.devPtr, extent);
        if (!owner) return cudaErrorInvalidValue;
        view = cpu::ImageView{static_cast<unsigned char*>(pitched.devPtr),
                              pitched.width,
                              pitched.height,
                              pitched.pitchInBytes,
                              elementSize,
                              channels};
        storage = *owner;
        return cudaSuccess;
    }
    default: return cudaErrorInvalidValue;
    }
}

cudaError_t CpuRuntime::createTextureObject(cudaTextureObject_t* texObject, const cudaResourceDesc* resDesc,
                                            const cudaTextureDesc* texDesc, const void* resViewDesc)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (!texObject || !resDesc || !texDesc || resDesc->flags != 0 || !validTextureDesc(*texDesc)) {
        return fail(cudaErrorInvalidValue);
    }
    if (resViewDesc) {
        // View descriptors are not supported; over arrays that is reported as unsupported, over
        // other resources as an invalid value.
        return fail(resDesc->resType == cudaResourceTypeArray ? cudaErrorNotSupported : cudaErrorInvalidValue);
    }
    // Taken before makeImageView, which reads the array and allocation maps, and held until the
    // handle is stored.
    std::unique_lock<std::shared_mutex> lock(objectsLock);
    auto texture = std::make_unique<cpu::TextureObject>();
    if (cudaError_t error = makeImageView(*resDesc, texture->view, texture->storage)) return fail(error);
    texture->resourceType = resDesc->resType;
    texture->desc = *texDesc;
    cpu::prepareSampling(*texture);
    const cudaTextureObject_t handle = unsharedTextureHandle();
    textures[handle] = std::move(texture);
    *texObject = handle;
    return cudaSuccess;
}

cudaTextureObject_t CpuRuntime::unsharedTextureHandle()
{
    // Kernel threads keep each texture they resolved in slot handle % slots
    // (gpu/CpuDevice.h); two textures of one slot read in the same loop
    // would evict each other at every fetch. Handles are never reused, so
    // numbers whose slot a live texture holds are skipped, as long as a free
    // slot is left.
    if (textures.size() < cpu::resolvedTextureSlots) {
        // Only while fewer textures live than there are slots: otherwise every slot could be taken
        // and the loop below would never end. If live handles hold slots 1 and 2 and nextHandle
        // falls in slot 1, it advances until it falls in slot 3.
        bool taken[cpu::resolvedTextureSlots] = {};
        for (const auto& entry : textures) taken[entry.first % cpu::resolvedTextureSlots] = true;
        while (taken[nextHandle % cpu::resolvedTextureSlots]) ++nextHandle;
    }
    return nextHandle++;
}

cudaError_t CpuRuntime::destroyTextureObject(cudaTextureObject_t texObject)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (texObject == 0) return cudaSuccess;
    std::unique_lock<std::shared_mutex> lock(objectsLock);
    if (textures.erase(texObject) == 0) return fail(cudaErrorInvalidValue);
    return cudaSuccess;
}

cudaError_t CpuRuntime::createSurfaceObject(cudaSurfaceObject_t* surfObject, const cudaResourceDesc* resDesc)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (!surfObject || !resDesc || resDesc->resType != cudaResourceTypeArray || resDesc->flags != 0) {
        return fail(cudaErrorInvalidValue);
    }
    std::unique_lock<std::shared_mutex> lock(objectsLock);
    std::shared_ptr<cpu::ArrayObject> array = findArray(resDesc->res.array.array);
    // Surfaces exist only on arrays made for surface load and store.
    if (!array || !(array->flags & cudaArraySurfaceLoadStore)) return fail(cudaErrorInvalidValue);
    auto surface = std::make_unique<cpu::SurfaceObject>();
    surface->storage = array->storage;
    surface->view = array->view;
    // Surfaces take handles from the same counter as textures, without the slot skipping.
    const cudaSurfaceObject_t handle = nextHandle++;
    surfaces[handle] = std::move(surface);
    *surfObject = handle;
    return cudaSuccess;
}

cudaError_t CpuRuntime::destroySurfaceObject(cudaSurfaceObject_t surfObject)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (surfObject == 0) return cudaSuccess;
    std::unique_lock<std::shared_mutex> lock(objectsLock);
    if (surfaces.erase(surfObject) == 0) return fail(cudaErrorInvalidValue);
    return cudaSuccess;
}

const cpu::TextureObject* CpuRuntime::findTexture(cudaTextureObject_t handle) const
{
    auto found = textures.find(handle);
    return found == textures.end() ? nullptr : found->second.get();
}

const cpu::SurfaceObject* CpuRuntime::findSurface(cudaSurfaceObject_t handle) const
{
    auto found = surfaces.find(handle);
    return found == surfaces.end() ? nullptr : found->second.get();
}

bool CpuRuntime::validCopySide(const void* ptr, std::size_t pitch, std::size_t width, std::size_t height,
                               cudaMemcpyKind kind, bool declaredDevice) const
{
    // Host sides are taken as given; only a side treated as device memory must lie wholly inside
    // one allocation. For cudaMemcpyDefault a side counts as device when its first byte lies in an
    // allocation.
    std::size_t extent = 0;
    if (!regionExtent(width, height, pitch, extent)) return false;
    const bool device = kind == cudaMemcpyDefault ? isDevicePointer(ptr) : declaredDevice;
    return !device || findAllocation(ptr, extent) != nullptr;
}

cudaError_t CpuRuntime::memcpy(void* dst, const void* src, std::size_t count, cudaMemcpyKind kind)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (!validKind(kind)) return fail(cudaErrorInvalidMemcpyDirection);
    if (!dst || !src) return fail(cudaErrorInvalidValue);
    // A linear copy is one row of `count` bytes, with both pitches equal to count.
    return fail(copyLinear(dst, count, src, count, count, 1, kind));
}

cudaError_t CpuRuntime::memcpyAsync(void* dst, const void* src, std::size_t count, cudaMemcpyKind kind, cudaStream_t)
{
    // Runs synchronously; the stream is ignored, so the copy is complete on return.
    return memcpy(dst, src, count, kind);
}

cudaError_t CpuRuntime::memcpy2D(void* dst, std::size_t dpitch, const void* src, std::size_t spitch, std::size_t width,
                                 std::size_t height, cudaMemcpyKind kind)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (!validKind(kind)) return fail(cudaErrorInvalidMemcpyDirection);
    if (!dst || !src) return fail(cudaErrorInvalidValue);
    // Each row must fit its pitch, and neither pitch may exceed maxMemPitch.
    if (width > dpitch || width > spitch || dpitch > maxMemPitch || spitch > maxMemPitch) {
        return fail(cudaErrorInvalidPitchValue);
    }
    return fail(copyLinear(dst, dpitch, src, spitch, width, height, kind));
}

void CpuRuntime::copyRows(unsigned char* dst, std::size_t dpitch, const unsigned char* src, std::size_t spitch,
                          std::size_t width, std::size_t height) const
{
    // A frame's upload or download is several times the cache: on one
    // thread it would be the only part of a render that does not scale.
    const auto dstStart = reinterpret_cast<std::uintptr_t>(dst);
    const auto srcStart = reinterpret_cast<std::uintptr_t>(src);
    // Each region's byte span runs from its start to the end of its last row. Copying rows on
    // several threads requires disjoint spans; overlapping copies take the single-thread path
    // below.
    const bool apart =
        dstStart + (height - 1) * dpitch + width <= srcStart || srcStart + (height - 1) * spitch + width <= dstStart;
    ParallelFor* parallel = parallelFor.load();
    const unsigned int threads = parallel ? parallel->threadCount() : 1;
    // height >= threads gives every thread at least one row; below parallelCopyBytes the copy
    // stays on this thread.
    if (apart && threads > 1 && height >= threads && width * height >= parallelCopyBytes) {
        RowCopy copy{dst, dpitch, src, spitch, width, height};
        // When the pool does not run the work, the copy falls back to a single thread.
        if (parallel->run(&copyRowShare, threads, &copy)) return;
    }
    copy2D(dst, dpitch, src, spitch, width, height);
}

cudaError_t CpuRuntime::copyLinear(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                                   std::size_t width, std::size_t height, cudaMemcpyKind kind) const
{
    // An empty copy succeeds before either pointer is checked.
    if (width == 0 || height == 0) return cudaSuccess;
    // Held shared through the copy, so no allocation can be freed while its bytes are copied.
    std::shared_lock<std::shared_mutex> lock(objectsLock);
    if (!validCopySide(src, spitch, width, height, kind, sourceIsDevice(kind)) ||
        !validCopySide(dst, dpitch, width, height, kind, destinationIsDevice(kind))) {
        return cudaErrorInvalidValue;
    }
    copyRows(static_cast<unsigned char*>(dst), dpitch, static_cast<const unsigned char*>(src), spitch, width, height);
    return cudaSuccess;
}

cudaError_t CpuRuntime::memcpy2DAsync(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                                      std::size_t width, std::size_t height, cudaMemcpyKind kind, cudaStream_t)
{
    return memcpy2D(dst, dpitch, src, spitch, width, height, kind);
}

// Callers hold objectsLock. Unlike the public calls, errors are returned without fail. start is
// set only for a valid, non-empty region, so an empty copy succeeds with start still null and
// callers copy nothing.
cudaError_t CpuRuntime::prepareArrayCopy(const void* handle, std::size_t wOffset, std::size_t hOffset,
                                         const void* linear, std::size_t linearPitch, std::size_t width,
                                         std::size_t height, cudaMemcpyKind kind, bool linearDevice,
                                         unsigned char*& start, std::size_t& arrayPitch) const
{
    if (cudaError_t error = stickyError()) return error;
    if (!validKind(kind)) return cudaErrorInvalidMemcpyDirection;
    if (!handle || !linear) return cudaErrorInvalidValue;
    if (width > linearPitch || linearPitch > maxMemPitch) return cudaErrorInvalidPitchValue;
    std::shared_ptr<cpu::ArrayObject> array = findArray(handle);
    if (!array) return cudaErrorInvalidValue;
    if (width == 0 || height == 0) return cudaSuccess;
    unsigned char* first = nullptr;
    if (arrayRegionStart(*array, wOffset, hOffset, width, height, first) != cudaSuccess ||
        !validCopySide(linear, linearPitch, width, height, kind, linearDevice)) {
        return cudaErrorInvalidValue;
    }
    start = first;
    arrayPitch = array->view.pitch;
    return cudaSuccess;
}

cudaError_t CpuRuntime::memcpy2DToArray(cudaArray_t dst, std::size_t wOffset, std::size_t hOffset, const void* src,
                                        std::size_t spitch, std::size_t width, std::size_t height, cudaMemcpyKind kind)
{
    std::shared_lock<std::shared_mutex> lock(objectsLock);
    unsigned char* start = nullptr;
    std::size_t pitch = 0;
    const cudaError_t error =
        prepareArrayCopy(dst, wOffset, hOffset, src, spitch, width, height, kind, sourceIsDevice(kind), start, pitch);
    // The copy runs under the same shared lock that checked it; on error start stays null and
    // nothing is copied.
    if (start) copyRows(start, pitch, static_cast<const unsigned char*>(src), spitch, width, height);
    return fail(error);
}

cudaError_t CpuRuntime::memcpy2DToArrayAsync(cudaArray_t dst, std::size_t wOffset, std::size_t hOffset, const void* src,
                                             std::size_t spitch, std::size_t width, std::size_t height,
                                             cudaMemcpyKind kind, cudaStream_t)
{
    return memcpy2DToArray(dst, wOffset, hOffset, src, spitch, width, height, kind);
}

cudaError_t CpuRuntime::memcpy2DFromArray(void* dst, std::size_t dpitch, cudaArray_const_t src, std::size_t wOffset,
                                          std::size_t hOffset, std::size_t width, std::size_t height,
                                          cudaMemcpyKind kind)
{
    std::shared_lock<std::shared_mutex> lock(objectsLock);
    unsigned char* start = nullptr;
    std::size_t pitch = 0;
    const cudaError_t error = prepareArrayCopy(src, wOffset, hOffset, dst, dpitch, width, height, kind,
                                               destinationIsDevice(kind), start, pitch);
    if (start) copyRows(static_cast<unsigned char*>(dst), dpitch, start, pitch, width, height);
    return fail(error);
}

cudaError_t CpuRuntime::memcpy2DFromArrayAsync(void* dst, std::size_t dpitch, cudaArray_const_t src,
                                               std::size_t wOffset, std::size_t hOffset, std::size_t width,
                                               std::size_t height, cudaMemcpyKind kind, cudaStream_t)
{
    return memcpy2DFromArray(dst, dpitch, src, wOffset, hOffset, width, height, kind);
}

cudaError_t CpuRuntime::streamSynchronize(cudaStream_t)
{
    // Work runs when issued, so only an earlier fault is left to report.
    return fail(stickyError());
}

cudaError_t CpuRuntime::deviceSynchronize()
{
    // Every call runs to completion before returning, so only a sticky error remains to report.
    return fail(stickyError());
}

cudaError_t CpuRuntime::pointerGetAttributes(cudaPointerAttributes* attributes, const void* ptr)
{
    if (cudaError_t error = stickyError()) return fail(error);
    if (!attributes) return fail(cudaErrorInvalidValue);
    std::shared_lock<std::shared_mutex> lock(objectsLock);
    *attributes = cudaPointerAttributes{};
    // Device pointers report device 0; any other pointer, null included, is unregistered.
    if (isDevicePointer(ptr)) {
        attributes->type = cudaMemoryTypeDevice;
        attributes->device = 0;
        attributes->devicePointer = const_cast<void*>(ptr);
    } else {
        attributes->type = cudaMemoryTypeUnregistered;
        attributes->device = invalidDeviceId;
    }
    return cudaSuccess;
}

cudaError_t CpuRuntime::launchKernel(const Kernel& kernel, dim3 grid, dim3 block, void** args, std::size_t sharedMem,
                                     cudaStream_t)
{
    if (cudaError_t error = stickyError()) return fail(error);
    // Computed in 64 bits so three large block dimensions cannot overflow before the limit test.
    const unsigned long long threads = static_cast<unsigned long long>(block.x) * block.y * block.z;
    if (threads == 0 || threads > maxThreadsPerBlock || block.x > maxBlockDimX || block.y > maxBlockDimY ||
        block.z > maxBlockDimZ || grid.x == 0 || grid.y == 0 || grid.z == 0 || grid.x > maxGridDimX ||
        grid.y > maxGridDimY || grid.z > maxGridDimZ || sharedMem > maxSharedMemPerBlock) {
        return fail(cudaErrorInvalidConfiguration);
    }
    if (!kernel.cpu) return fail(cudaErrorInvalidDeviceFunction);
    LaunchObserver* observer = launchObserver.load();
    const auto start = std::chrono::steady_clock::now();
    // Runs to completion before returning; the observer receives the wall time in seconds, but
    // only when one was installed before the launch started.
    runLaunch(kernel, grid, block, args);
    if (observer) {
        observer->launched(kernel, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return cudaSuccess;
}

void CpuRuntime::runLaunch(const Kernel& kernel, dim3 grid, dim3 block, void** args)
{
    Launch launch;
    launch.runtime = this;
    launch.serial = ++launchSerials;
    launch.fastSampling = fastSampling.load();
    launch.x86_64_v3 = kernelBuild.load() == CpuKernelBuild::X86_64_V3;
    launch.entry = kernel.cpu;
    launch.grid = grid;
    launch.block = block;
    launch.args = args;
    launch.totalBlocks = static_cast<unsigned long long>(grid.x) * grid.y * grid.z;

    {
        // Objects stay alive while kernels use them.
        std::shared_lock<std::shared_mutex> lock(objectsLock);
        ParallelFor* parallel = parallelFor.load();
        unsigned int threads = parallel ? parallel->threadCount() : 1;
        // No more threads than blocks, so every thread can claim at least one block.
        if (threads > launch.totalBlocks) threads = static_cast<unsigned int>(launch.totalBlocks);
        // Grid rows over all y and z slices.
        const unsigned long long rows = launch.totalBlocks / grid.x;
        // Whole rows are claimed only when there are at least four per thread. A 1080p frame in
        // 16x16 blocks is a 120x68 grid: with 16 threads 68 >= 64 claims whole rows, while with 32
        // threads blocks are claimed one at a time.
        launch.blocksPerClaim = rows >= 4ull * threads ? grid.x : 1;
        // With block.x 16 a band is 32 blocks; blocks wider than bandPixels give 0, raised to 1.
        launch.bandBlocks = std::max(1u, bandPixels / block.x);
        // With one thread, or when the pool does not run the work, this thread runs every block
        // itself.
        if (threads <= 1 || !parallel->run(&launchWorker, threads, &launch)) launchWorker(0, 1, &launch);
    }
    // Read after every worker has finished and the objects lock is released.
    generalFetches += launch.generalFetches.load();
    const int fault = launch.fault.load();
    if (fault != cudaSuccess) {
        int expected = cudaSuccess;
        // The first fault is kept; a later fault is not recorded while the sticky error stays set.
        sticky.compare_exchange_strong(expected, fault);
    }
}

namespace cpu {

const ResolvedTexture& resolveTexture(cudaTextureObject_t texture)
{
    // Overwrites the slot whatever it held before. The object is null outside a launch, for handle
    // 0 and for unknown handles, and the fast flag is set only when the object is clampLinear and
    // the launch enables fast sampling.
    ResolvedTexture& slot = kernelThreadState().textures[texture % resolvedTextureSlots];
    const Launch* launch = currentLaunch;
    const TextureObject* object = launch && texture != 0 ? launch->runtime->findTexture(texture) : nullptr;
    slot = ResolvedTexture{texture, object, object && object->clampLinear && launch->fastSampling,
                           launch ? launch->serial : 0};
    return slot;
}

float4 textureFetch1D(cudaTextureObject_t texture, int index)
{
    const ResolvedTexture* resolved = &kernelThreadState().textures[texture % resolvedTextureSlots];
    // The cached slot is trusted whenever its handle matches; any other handle is resolved again,
    // evicting the slot's previous texture.
    if (resolved->handle != texture) resolved = &resolveTexture(texture);
    const TextureObject* object = resolved->object;
    // An unresolved handle reads as all zeros and records no fault.
    return object ? fetchTexture1D(*object, index) : float4{0.0f, 0.0f, 0.0f, 0.0f};
}

namespace {

// The address of the bytes a surface access touches, or null when the access
// touches nothing (dropped write, zero read) or faulted the launch.
unsigned char* surfaceAddress(cudaSurfaceObject_t handle, int x, int y, cudaSurfaceBoundaryMode mode, std::size_t size)
{
    // x is a byte offset into the row and y a row index. Outside a launch nothing is touched and
    // no fault is recorded.
    Launch* launch = currentLaunch;
    if (!launch) return nullptr;
    const SurfaceObject* surface = resolveSurface(*launch, handle);
    if (!surface) {
        launch->recordFault(cudaErrorIllegalAddress);
        return nullptr;
    }
    const ImageView& view = surface->view;
    const auto elementSize = static_cast<long long>(view.elementSize);
    const long long rowBytes = static_cast<long long>(view.width) * elementSize;
    long long column = x;
    long long row = y;
    // Out of range: zero mode drops the access, clamp mode moves it to the nearest texel, and any
    // other mode faults the launch.
    if (column < 0 || row < 0 || column >= rowBytes || row >= static_cast<long long>(view.height)) {
        if (mode == cudaBoundaryModeZero) return nullptr;
        if (mode != cudaBoundaryModeClamp) {
            launch->recordFault(cudaErrorLaunchFailure);
            return nullptr;
        }
        // Clamping works in whole texels: in a float4 surface 100 texels wide, x = -4 gives column
        // 0, and x = 1700 gives texel 106, clamped to 99, which is column 1584.
        long long element = column < 0 ? 0 : column / elementSize;
        if (element >= static_cast<long long>(view.width)) element = static_cast<long long>(view.width) - 1;
        column = element * elementSize;
        row = row < 0 ? 0 : (row >= static_cast<long long>(view.height) ? view.height - 1 : row);
    } else if (column % static_cast<long long>(size) != 0) {
        launch->recordFault(cudaErrorMisalignedAddress);
        return nullptr;
    }
    // A clamped column may still run past the row: an access of 32 bytes at column 1584 of a
    // 1600-byte row ends at 1616 and faults.
    if (column + static_cast<long long>(size) > rowBytes) {
        launch->recordFault(cudaErrorIllegalAddress);
        return nullptr;
    }
    return view.base + static_cast<std::size_t>(row) * view.pitch + static_cast<std::size_t>(column);
}

}  // namespace

void checkedSurfaceWrite(cudaSurfaceObject_t surface, int x, int y, cudaSurfaceBoundaryMode mode, const void* value,
                         std::size_t size)
{
    // A write that resolves to no address is dropped.
    if (unsigned char* address = surfaceAddress(surface, x, y, mode, size)) std::memcpy(address, value, size);
}

void checkedSurfaceRead(cudaSurfaceObject_t surface, int x, int y, cudaSurfaceBoundaryMode mode, void* value,
                        std::size_t size)
{
    if (unsigned char* address = surfaceAddress(surface, x, y, mode, size)) {
        std::memcpy(value, address, size);
    } else {
        // A read that resolves to no address (zero mode, outside a launch or faulted) yields zero
        // bytes.
        std::memset(value, 0, size);
    }
}

}  // namespace cpu
}  // namespace gpu
