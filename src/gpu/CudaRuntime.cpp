/*
 * Forwards each call of the Runtime interface to the CUDA runtime API and hands back its error
 * code. The gpu:: declarations mirror the toolkit's, so structs cross by a byte copy (convert),
 * while enums, streams and array handles cross by a cast that keeps their number or pointer. The
 * static_asserts hold the sizes and two field offsets equal, and the copies depend on that. Null
 * argument pointers go to CUDA as they are, so the toolkit picks the error. Out-parameters are
 * filled only when CUDA reports success.
 */
#include "gpu/CudaRuntime.h"

#include <cuda_runtime_api.h>

#include <cstring>

namespace gpu {
namespace {

// Our declarations mirror the toolkit's byte for byte; conversions copy bytes.
static_assert(sizeof(gpu::cudaResourceDesc) == sizeof(::cudaResourceDesc), "cudaResourceDesc layout");
static_assert(sizeof(gpu::cudaTextureDesc) == sizeof(::cudaTextureDesc), "cudaTextureDesc layout");
static_assert(sizeof(gpu::cudaChannelFormatDesc) == sizeof(::cudaChannelFormatDesc), "cudaChannelFormatDesc layout");
static_assert(sizeof(gpu::cudaPointerAttributes) == sizeof(::cudaPointerAttributes), "cudaPointerAttributes layout");
// Equal sizes alone would still let fields move inside a struct; these offset checks pin one field
// of each of the two structs at its toolkit position.
static_assert(offsetof(gpu::cudaTextureDesc, normalizedCoords) == offsetof(::cudaTextureDesc, normalizedCoords),
              "cudaTextureDesc layout");
static_assert(offsetof(gpu::cudaPointerAttributes, devicePointer) == offsetof(::cudaPointerAttributes, devicePointer),
              "cudaPointerAttributes layout");

// Copies the object representation from one mirrored type to the other, so the result is right
// only while the asserted layouts agree. The static_assert catches a size mismatch for each pair
// of types that is used.
template <typename To, typename From>
To convert(const From& value)
{
    static_assert(sizeof(To) == sizeof(From), "mirrored types differ in size");
    To result;
    std::memcpy(static_cast<void*>(&result), &value, sizeof(To));
    return result;
}

// The cast keeps the number, so it relies on gpu::cudaError_t giving each code the toolkit's
// value. For example, ::cudaSuccess (0) comes back as the gpu code with value 0.
gpu::cudaError_t result(::cudaError_t error)
{
    return static_cast<gpu::cudaError_t>(static_cast<int>(error));
}

::cudaMemcpyKind kindOf(gpu::cudaMemcpyKind kind)
{
    // Copy directions cross by number, so cudaMemcpyDefault and the others keep their meaning only
    // while the two enums share their values.
    return static_cast<::cudaMemcpyKind>(static_cast<int>(kind));
}

::cudaStream_t streamOf(gpu::cudaStream_t stream)
{
    // Streams are opaque pointers and pass unchanged; a null stream stays null and so names CUDA's
    // default stream.
    return reinterpret_cast<::cudaStream_t>(stream);
}

::cudaArray_t arrayOf(gpu::cudaArray_t array)
{
    // Array handles are opaque too; the handle cudaMallocArray returned comes back here as the
    // same pointer.
    return reinterpret_cast<::cudaArray_t>(array);
}

::cudaArray_const_t arrayOf(gpu::cudaArray_const_t array)
{
    return reinterpret_cast<::cudaArray_const_t>(array);
}

}  // namespace

gpu::cudaError_t CudaRuntime::getDeviceCount(int* count)
{
    return result(::cudaGetDeviceCount(count));
}

gpu::cudaError_t CudaRuntime::malloc(void** devPtr, std::size_t size)
{
    return result(::cudaMalloc(devPtr, size));
}

gpu::cudaError_t CudaRuntime::free(void* devPtr)
{
    return result(::cudaFree(devPtr));
}

gpu::cudaError_t CudaRuntime::mallocArray(gpu::cudaArray_t* array, const gpu::cudaChannelFormatDesc* desc,
                                          std::size_t width, std::size_t height, unsigned int flags)
{
    // A null array or desc is passed to CUDA as null rather than dereferenced here, so the caller
    // gets the toolkit's own error code for it.
    if (!array || !desc) return result(::cudaMallocArray(nullptr, nullptr, width, height, flags));
    const auto channelDesc = convert<::cudaChannelFormatDesc>(*desc);
    ::cudaArray_t created = nullptr;
    const ::cudaError_t error = ::cudaMallocArray(&created, &channelDesc, width, height, flags);
    // *array is written only on success, so a failed allocation leaves the caller's handle as it
    // was.
    if (error == ::cudaSuccess) *array = reinterpret_cast<gpu::cudaArray_t>(created);
    return result(error);
}

gpu::cudaError_t CudaRuntime::freeArray(gpu::cudaArray_t array)
{
    return result(::cudaFreeArray(arrayOf(array)));
}

gpu::cudaError_t CudaRuntime::createTextureObject(gpu::cudaTextureObject_t* texObject,
                                                  const gpu::cudaResourceDesc* resDesc,
                                                  const gpu::cudaTextureDesc* texDesc, const void* resViewDesc)
{
    // As in mallocArray, a missing descriptor goes to CUDA as null so the toolkit reports the
    // error; texObject is passed as is, even when null.
    if (!resDesc || !texDesc) return result(::cudaCreateTextureObject(texObject, nullptr, nullptr, nullptr));
    const auto resource = convert<::cudaResourceDesc>(*resDesc);
    const auto texture = convert<::cudaTextureDesc>(*texDesc);
    // The view descriptor needs no conversion: the interface takes it as void*, and it is only
    // cast to the toolkit's type.
    return result(::cudaCreateTextureObject(texObject, &resource, &texture,
                                            static_cast<const ::cudaResourceViewDesc*>(resViewDesc)));
}

gpu::cudaError_t CudaRuntime::destroyTextureObject(gpu::cudaTextureObject_t texObject)
{
    return result(::cudaDestroyTextureObject(texObject));
}

gpu::cudaError_t CudaRuntime::createSurfaceObject(gpu::cudaSurfaceObject_t* surfObject,
                                                  const gpu::cudaResourceDesc* resDesc)
{
    // A null resDesc goes to CUDA as null, so the toolkit reports the error itself.
    if (!resDesc) return result(::cudaCreateSurfaceObject(surfObject, nullptr));
    const auto resource = convert<::cudaResourceDesc>(*resDesc);
    return result(::cudaCreateSurfaceObject(surfObject, &resource));
}

gpu::cudaError_t CudaRuntime::destroySurfaceObject(gpu::cudaSurfaceObject_t surfObject)
{
    return result(::cudaDestroySurfaceObject(surfObject));
}

gpu::cudaError_t CudaRuntime::memcpy(void* dst, const void* src, std::size_t count, gpu::cudaMemcpyKind kind)
{
    return result(::cudaMemcpy(dst, src, count, kindOf(kind)));
}

gpu::cudaError_t CudaRuntime::memcpyAsync(void* dst, const void* src, std::size_t count, gpu::cudaMemcpyKind kind,
                                          gpu::cudaStream_t stream)
{
    return result(::cudaMemcpyAsync(dst, src, count, kindOf(kind), streamOf(stream)));
}

gpu::cudaError_t CudaRuntime::memcpy2D(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                                       std::size_t width, std::size_t height, gpu::cudaMemcpyKind kind)
{
    return result(::cudaMemcpy2D(dst, dpitch, src, spitch, width, height, kindOf(kind)));
}

gpu::cudaError_t CudaRuntime::memcpy2DAsync(void* dst, std::size_t dpitch, const void* src, std::size_t spitch,
                                            std::size_t width, std::size_t height, gpu::cudaMemcpyKind kind,
                                            gpu::cudaStream_t stream)
{
    return result(::cudaMemcpy2DAsync(dst, dpitch, src, spitch, width, height, kindOf(kind), streamOf(stream)));
}

gpu::cudaError_t CudaRuntime::memcpy2DToArray(gpu::cudaArray_t dst, std::size_t wOffset, std::size_t hOffset,
                                              const void* src, std::size_t spitch, std::size_t width,
                                              std::size_t height, gpu::cudaMemcpyKind kind)
{
    return result(::cudaMemcpy2DToArray(arrayOf(dst), wOffset, hOffset, src, spitch, width, height, kindOf(kind)));
}

gpu::cudaError_t CudaRuntime::memcpy2DToArrayAsync(gpu::cudaArray_t dst, std::size_t wOffset, std::size_t hOffset,
                                                   const void* src, std::size_t spitch, std::size_t width,
                                                   std::size_t height, gpu::cudaMemcpyKind kind,
                                                   gpu::cudaStream_t stream)
{
    return result(::cudaMemcpy2DToArrayAsync(arrayOf(dst), wOffset, hOffset, src, spitch, width, height, kindOf(kind),
                                             streamOf(stream)));
}

gpu::cudaError_t CudaRuntime::memcpy2DFromArray(void* dst, std::size_t dpitch, gpu::cudaArray_const_t src,
                                                std::size_t wOffset, std::size_t hOffset, std::size_t width,
                                                std::size_t height, gpu::cudaMemcpyKind kind)
{
    return result(::cudaMemcpy2DFromArray(dst, dpitch, arrayOf(src), wOffset, hOffset, width, height, kindOf(kind)));
}

gpu::cudaError_t CudaRuntime::memcpy2DFromArrayAsync(void* dst, std::size_t dpitch, gpu::cudaArray_const_t src,
                                                     std::size_t wOffset, std::size_t hOffset, std::size_t width,
                                                     std::size_t height, gpu::cudaMemcpyKind kind,
                                                     gpu::cudaStream_t stream)
{
    return result(::cudaMemcpy2DFromArrayAsync(dst, dpitch, arrayOf(src), wOffset, hOffset, width, height, kindOf(kind),
                                               streamOf(stream)));
}

gpu::cudaError_t CudaRuntime::streamSynchronize(gpu::cudaStream_t stream)
{
    return result(::cudaStreamSynchronize(streamOf(stream)));
}

gpu::cudaError_t CudaRuntime::deviceSynchronize()
{
    return result(::cudaDeviceSynchronize());
}

gpu::cudaError_t CudaRuntime::pointerGetAttributes(gpu::cudaPointerAttributes* attributes, const void* ptr)
{
    // With no place to write the result, the query still runs, so CUDA returns its error for the
    // null argument.
    if (!attributes) return result(::cudaPointerGetAttributes(nullptr, ptr));
    ::cudaPointerAttributes queried{};
    const ::cudaError_t error = ::cudaPointerGetAttributes(&queried, ptr);
    // Converted back by a byte copy; when the query fails, *attributes keeps whatever the caller
    // put there.
    if (error == ::cudaSuccess) *attributes = convert<gpu::cudaPointerAttributes>(queried);
    return result(error);
}

gpu::cudaError_t CudaRuntime::getLastError()
{
    return result(::cudaGetLastError());
}

gpu::cudaError_t CudaRuntime::peekAtLastError()
{
    return result(::cudaPeekAtLastError());
}

gpu::cudaError_t CudaRuntime::launchKernel(const Kernel& kernel, gpu::dim3 grid, gpu::dim3 block, void** args,
                                           std::size_t sharedMem, gpu::cudaStream_t stream)
{
    // A kernel with no CUDA form is refused before any CUDA call. The toolkit's last-error state
    // is therefore not set, and getLastError will not report this failure.
    if (!kernel.cuda) return gpu::cudaErrorInvalidDeviceFunction;
    // kernel.cuda() yields the device function to launch. The gpu::dim3 values are rebuilt field
    // by field because only error codes, enums and handles are cast here.
    return result(::cudaLaunchKernel(kernel.cuda(), ::dim3(grid.x, grid.y, grid.z), ::dim3(block.x, block.y, block.z),
                                     args, sharedMem, streamOf(stream)));
}

}  // namespace gpu
