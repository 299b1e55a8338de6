/*
 * Creates the backend's arrays, textures and surfaces, and hands each new handle to an owner only
 * when creation succeeds. It also copies regions between images and arrays. Every copy goes
 * through forEachRowRun: one 2D copy when rows lie upward at a large enough pitch, otherwise one
 * copy per row. Each copy takes its direction from image.onDevice and runs on the given stream, or
 * synchronously without one. Rows are always addressed through ImageBuffer::pixel, which is what
 * lets negative row bytes work.
 */
#include "render/DeviceImages.h"

#include <algorithm>
#include <cstring>

namespace vitrel {

using gpu::cudaError_t;

unsigned char* ImageBuffer::pixel(int x, int y) const
{
    // Offsets are relative to the bounds' corner: with x1=10, y1=20 and rowBytes 1600, pixel(12,
    // 21) is data + 1*1600 + 2*16 = data + 1632. Negative rowBytes steps backwards through memory.
    return static_cast<unsigned char*>(data) + static_cast<long long>(y - bounds.y1) * rowBytes +
           static_cast<long long>(x - bounds.x1) * bytesPerPixel;
}

bool ImageBuffer::wellFormed() const
{
    // A width of 100 gives 1600 bytes.
    const long long rowSize = static_cast<long long>(width()) * bytesPerPixel;
    const long long stride = rowBytes < 0 ? -rowBytes : rowBytes;
    // The stride is compared by magnitude, so top-down images pass; a single-row image never steps
    // to another row, so its stride is not checked.
    return data != nullptr && width() > 0 && height() > 0 && (height() == 1 || stride >= rowSize);
}

gpu::cudaMemoryType memoryTypeOf(gpu::Runtime& runtime, const void* address, gpu::cudaError_t* queryError)
{
    gpu::cudaPointerAttributes attributes{};
    const cudaError_t status = runtime.pointerGetAttributes(&attributes, address);
    // Clears the error a failed query leaves behind, so it does not surface from a later,
    // unrelated call.
    runtime.getLastError();
    if (queryError) *queryError = status;
    // A failed query reads as unregistered memory, which callers treat as host memory.
    return status == gpu::cudaSuccess ? attributes.type : gpu::cudaMemoryTypeUnregistered;
}

gpu::cudaTextureDesc imageSampling()
{
    gpu::cudaTextureDesc sampling{};
    sampling.addressMode[0] = gpu::cudaAddressModeClamp;
    sampling.addressMode[1] = gpu::cudaAddressModeClamp;
    // The third axis is set too, although the images are 2D.
    sampling.addressMode[2] = gpu::cudaAddressModeClamp;
    sampling.filterMode = gpu::cudaFilterModeLinear;
    sampling.readMode = gpu::cudaReadModeElementType;
    sampling.normalizedCoords = 1;
    return sampling;
}

cudaError_t allocateImageArray(gpu::Runtime& runtime, int width, int height, DeviceArray& array)
{
    const gpu::cudaChannelFormatDesc format = gpu::float4ChannelDesc();
    gpu::cudaArray_t handle = nullptr;
    // The surface load/store flag lets createArraySurface bind this array for kernel writes.
    const cudaError_t status = runtime.mallocArray(&handle, &format, static_cast<std::size_t>(width),
                                                   static_cast<std::size_t>(height), gpu::cudaArraySurfaceLoadStore);
    // Move assignment releases anything `array` held before taking the new handle; on failure
    // `array` is left untouched.
    if (status == gpu::cudaSuccess) array = DeviceArray(runtime, handle);
    return status;
}

cudaError_t createArrayTexture(gpu::Runtime& runtime, gpu::cudaArray_t array, const gpu::cudaTextureDesc& sampling,
                               DeviceTexture& texture)
{
    gpu::cudaResourceDesc resource{};
    resource.resType = gpu::cudaResourceTypeArray;
    resource.res.array.array = array;
    gpu::cudaTextureObject_t handle = 0;
    const cudaError_t status = runtime.createTextureObject(&handle, &resource, &sampling);
    if (status == gpu::cudaSuccess) texture = DeviceTexture(runtime, handle);
    return status;
}

cudaError_t createPitchTexture(gpu::Runtime& runtime, void* data, int width, int height, long long pitch,
                               DeviceTexture& texture)
{
    // A pitch texture needs rows laid out upward, so zero or negative pitch is refused before the
    // backend is called.
    if (pitch <= 0) return gpu::cudaErrorInvalidPitchValue;
    gpu::cudaResourceDesc resource{};
    resource.resType = gpu::cudaResourceTypePitch2D;
    resource.res.pitch2D.devPtr = data;
    // float4, matching bytesPerPixel of 16.
    resource.res.pitch2D.desc = gpu::float4ChannelDesc();
    resource.res.pitch2D.width = static_cast<std::size_t>(width);
    resource.res.pitch2D.height = static_cast<std::size_t>(height);
    resource.res.pitch2D.pitchInBytes = static_cast<std::size_t>(pitch);
    const gpu::cudaTextureDesc sampling = imageSampling();
    gpu::cudaTextureObject_t handle = 0;
    const cudaError_t status = runtime.createTextureObject(&handle, &resource, &sampling);
    if (status == gpu::cudaSuccess) texture = DeviceTexture(runtime, handle);
    return status;
}

cudaError_t createArraySurface(gpu::Runtime& runtime, gpu::cudaArray_t array, DeviceSurface& surface)
{
    gpu::cudaResourceDesc resource{};
    resource.resType = gpu::cudaResourceTypeArray;
    resource.res.array.array = array;
    gpu::cudaSurfaceObject_t handle = 0;
    const cudaError_t status = runtime.createSurfaceObject(&handle, &resource);
    if (status == gpu::cudaSuccess) surface = DeviceSurface(runtime, handle);
    return status;
}

namespace {

// Calls copyRows(firstRow, rowCount, pitch) once for the whole region when
// its rows lie upward in memory at a pitch no shorter than a row, else once
// per row (rows stored top-down).
template <typename CopyRows>
cudaError_t forEachRowRun(const ImageBuffer& image, const OfxRectI& region, CopyRows copyRows)
{
    // An empty region copies nothing and counts as success.
    if (rectIsEmpty(region)) return gpu::cudaSuccess;
    const std::size_t rowSize = static_cast<std::size_t>(region.x2 - region.x1) * bytesPerPixel;
    // A region 100 pixels wide has rowSize 1600. With rowBytes 2048 one call covers every row at
    // pitch 2048; with rowBytes -2048 the loop below copies row by row.
    if (image.rowBytes > 0 && static_cast<std::size_t>(image.rowBytes) >= rowSize) {
        return copyRows(region.y1, static_cast<std::size_t>(region.y2 - region.y1),
                        static_cast<std::size_t>(image.rowBytes), rowSize);
    }
    for (int y = region.y1; y < region.y2; ++y) {
        // Pitch equals rowSize because only one row moves per call; the first failing row stops
        // the loop and its error is returned.
        const cudaError_t status = copyRows(y, 1, rowSize, rowSize);
        if (status != gpu::cudaSuccess) return status;
    }
    return gpu::cudaSuccess;
}

}  // namespace

cudaError_t copyImageToArray(gpu::Runtime& runtime, const ImageBuffer& image, const OfxRectI& region,
                             gpu::cudaArray_t array, int arrayX, int arrayY, gpu::cudaStream_t stream)
{
    // A host image is uploaded; a device image is copied device to device.
    const auto kind = image.onDevice ? gpu::cudaMemcpyDeviceToDevice : gpu::cudaMemcpyHostToDevice;
    // The array's x offset is given in bytes: arrayX 5 becomes 80.
    const std::size_t column = static_cast<std::size_t>(arrayX) * bytesPerPixel;
    return forEachRowRun(image, region, [&](int y, std::size_t rows, std::size_t pitch, std::size_t rowSize) {
        const void* source = image.pixel(region.x1, y);
        // Row y of the region lands at the same distance from arrayY: y = region.y1 + 3 goes to
        // arrayY + 3.
        const std::size_t row = static_cast<std::size_t>(arrayY + (y - region.y1));
        return stream ? runtime.memcpy2DToArrayAsync(array, column, row, source, pitch, rowSize, rows, kind, stream)
                      : runtime.memcpy2DToArray(array, column, row, source, pitch, rowSize, rows, kind);
    });
}

cudaError_t copyArrayToImage(gpu::Runtime& runtime, gpu::cudaArray_t array, int arrayX, int arrayY,
                             const ImageBuffer& image, const OfxRectI& region, gpu::cudaStream_t stream)
{
    // The same walk as copyImageToArray, with the direction reversed.
    const auto kind = image.onDevice ? gpu::cudaMemcpyDeviceToDevice : gpu::cudaMemcpyDeviceToHost;
    const std::size_t column = static_cast<std::size_t>(arrayX) * bytesPerPixel;
    return forEachRowRun(image, region, [&](int y, std::size_t rows, std::size_t pitch, std::size_t rowSize) {
        void* destination = image.pixel(region.x1, y);
        const std::size_t row = static_cast<std::size_t>(arrayY + (y - region.y1));
        return stream
                   ? runtime.memcpy2DFromArrayAsync(destination, pitch, array, column, row, rowSize, rows, kind, stream)
                   : runtime.memcpy2DFromArray(destination, pitch, array, column, row, rowSize, rows, kind);
    });
}

const char* uploadKindName(bool fromDevice)
{
    return fromDevice ? "DeviceToDevice" : "HostToDevice";
}

bool rectIsEmpty(const OfxRectI& rect)
{
    // Zero-width, zero-height and inverted rectangles all count as empty.
    return rect.x2 <= rect.x1 || rect.y2 <= rect.y1;
}

OfxRectI intersect(const OfxRectI& a, const OfxRectI& b)
{
    OfxRectI result{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
    // Every empty intersection becomes all zeros: {0,0,10,10} and {20,20,30,30} give
    // {20,20,10,10}, which is empty, so the result is {0,0,0,0}.
    if (rectIsEmpty(result)) result = OfxRectI{0, 0, 0, 0};
    return result;
}

}  // namespace vitrel
