#pragma once
// Images on the device and the copies between them and the host's images.
// Every image is four 32-bit float channels, 16 bytes per pixel. A host image
// is described by the address of its first pixel (bounds.x1, bounds.y1), its
// row bytes (padded rows and negative row bytes, rows stored top-down, are
// legal) and its bounds; the address of row y is always derived from those
// three, and every copy runs in the direction that matches where the image
// really lives (host or device memory).

#include <string>

#include "gpu/Runtime.h"
#include "ofx/OfxApi.h"
#include "render/DeviceObjects.h"

namespace vitrel {

constexpr int bytesPerPixel = 16;

struct ImageBuffer {
    void* data = nullptr;  // pixel (bounds.x1, bounds.y1)
    long long rowBytes = 0;
    OfxRectI bounds{0, 0, 0, 0};
    bool onDevice = false;  // in the rendering backend's device memory

    int width() const { return bounds.x2 - bounds.x1; }
    int height() const { return bounds.y2 - bounds.y1; }
    // Address of pixel (x, y) in the image's own coordinates; (x, y) must lie inside the bounds.
    unsigned char* pixel(int x, int y) const;
    // Rows at least as long as the pixels they hold, and a non-empty image.
    bool wellFormed() const;
};

// The memory type the backend reports for `address`, with any query error
// cleared; `queryError` receives the error, if any (host memory is then assumed).
gpu::cudaMemoryType memoryTypeOf(gpu::Runtime& runtime, const void* address, gpu::cudaError_t* queryError = nullptr);

// Sampling shared by every image texture: clamp addressing, linear
// filtering, element-type reads, normalised coordinates.
gpu::cudaTextureDesc imageSampling();

gpu::cudaError_t allocateImageArray(gpu::Runtime& runtime, int width, int height, DeviceArray& array);
gpu::cudaError_t createArrayTexture(gpu::Runtime& runtime, gpu::cudaArray_t array, const gpu::cudaTextureDesc& sampling,
                                    DeviceTexture& texture);
// A texture over linear device memory with the given pitch (zero-copy).
gpu::cudaError_t createPitchTexture(gpu::Runtime& runtime, void* data, int width, int height, long long pitch,
                                    DeviceTexture& texture);
gpu::cudaError_t createArraySurface(gpu::Runtime& runtime, gpu::cudaArray_t array, DeviceSurface& surface);

// Copies `region` (image coordinates, inside the image's bounds) of `image`
// into the array with its corner at (arrayX, arrayY); synchronous when
// `stream` is null.
gpu::cudaError_t copyImageToArray(gpu::Runtime& runtime, const ImageBuffer& image, const OfxRectI& region,
                                  gpu::cudaArray_t array, int arrayX, int arrayY, gpu::cudaStream_t stream = nullptr);
// Copies the array's pixels from (arrayX, arrayY) into `region` of `image`.
gpu::cudaError_t copyArrayToImage(gpu::Runtime& runtime, gpu::cudaArray_t array, int arrayX, int arrayY,
                                  const ImageBuffer& image, const OfxRectI& region, gpu::cudaStream_t stream = nullptr);

// "DeviceToDevice" or "HostToDevice", as logs name the direction of an upload.
const char* uploadKindName(bool fromDevice);

bool rectIsEmpty(const OfxRectI& rect);
OfxRectI intersect(const OfxRectI& a, const OfxRectI& b);

}  // namespace vitrel
