/*
 * Host-side helpers for the CPU backend tests: they build float4 arrays and pitched resources,
 * read arrays back, compare float4 values by their bits and run batches of texture fetches through
 * sampleKernel. Failures are reported with EXPECT rather than ASSERT, so a helper still returns
 * its value and the calling test goes on. Every copy uses packed rows of width × 16 bytes as both
 * source pitch and row width.
 */
#pragma once
// Helpers shared by the CPU backend tests: float4 images in arrays, the
// texture and surface set-up of ImagePair.h, and the test kernels.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ImagePair.h"
#include "gpu/CpuRuntime.h"
#include "gpu/VectorTypes.h"

VITREL_DECLARE_KERNEL(boxBlurKernel)
VITREL_DECLARE_KERNEL(sampleKernel)
VITREL_DECLARE_KERNEL(surfaceKernel)
VITREL_DECLARE_KERNEL(indexKernel)

namespace gpu::testing {

// A width x height float4 array filled with `pixels` (row-major, tightly packed).
inline cudaArray_t makeArray(Runtime& runtime, int width, int height, const std::vector<float4>& pixels,
                             unsigned int flags = cudaArraySurfaceLoadStore)
{
    // Defaults to surface load/store so one array serves textures and surfaces; pixels must hold
    // at least width × height entries.
    const cudaChannelFormatDesc desc = float4ChannelDesc();
    cudaArray_t array = nullptr;
    EXPECT_EQ(runtime.mallocArray(&array, &desc, width, height, flags), cudaSuccess);
    EXPECT_EQ(runtime.memcpy2DToArray(array, 0, 0, pixels.data(), width * sizeof(float4), width * sizeof(float4),
                                      height, cudaMemcpyHostToDevice),
              cudaSuccess);
    return array;
}

// A pitched float4 image in linear device memory.
inline cudaResourceDesc pitch2DResource(void* devPtr, size_t width, size_t height, size_t pitchInBytes)
{
    // Zero-initialised, so fields not set here stay zero; callers with other texel formats
    // overwrite res.pitch2D.desc.
    cudaResourceDesc desc{};
    desc.resType = cudaResourceTypePitch2D;
    desc.res.pitch2D.devPtr = devPtr;
    desc.res.pitch2D.desc = float4ChannelDesc();
    desc.res.pitch2D.width = width;
    desc.res.pitch2D.height = height;
    desc.res.pitch2D.pitchInBytes = pitchInBytes;
    return desc;
}

inline std::vector<float4> readArray(Runtime& runtime, cudaArray_t array, int width, int height)
{
    // The cast makes the element count a size_t product rather than an int one.
    std::vector<float4> pixels(static_cast<size_t>(width) * height);
    EXPECT_EQ(runtime.memcpy2DFromArray(pixels.data(), width * sizeof(float4), array, 0, 0, width * sizeof(float4),
                                        height, cudaMemcpyDeviceToHost),
              cudaSuccess);
    return pixels;
}

inline bool sameBits(const float4& a, const float4& b)
{
    // Byte comparison: -0 differs from +0, and a NaN equals another only with the same bits,
    // stricter than ==.
    return std::memcmp(&a, &b, sizeof(float4)) == 0;
}

// One fetch per coordinate pair (u, v, u, v, ...), through launches of the sample kernel.
inline std::vector<float4> sampleThroughKernel(Runtime& runtime, cudaTextureObject_t texture,
                                               const std::vector<float>& coords)
{
    // An odd trailing coordinate is dropped.
    const int count = static_cast<int>(coords.size() / 2);
    void* deviceCoords = nullptr;
    void* deviceOut = nullptr;
    EXPECT_EQ(runtime.malloc(&deviceCoords, coords.size() * sizeof(float)), cudaSuccess);
    EXPECT_EQ(runtime.malloc(&deviceOut, count * sizeof(float4)), cudaSuccess);
    EXPECT_EQ(runtime.memcpy(deviceCoords, coords.data(), coords.size() * sizeof(float), cudaMemcpyHostToDevice),
              cudaSuccess);
    // Blocks of 256 threads, rounded up: 1000 fetches launch 4 blocks, 1024 threads, and count
    // passes the real number of fetches.
    EXPECT_EQ(runtime.launch(VITREL_KERNEL(sampleKernel), dim3((count + 255) / 256), dim3(256), nullptr, texture,
                             static_cast<const float*>(deviceCoords), static_cast<float4*>(deviceOut), count),
              cudaSuccess);
    // Synchronising before the copy-back makes a kernel fault show here as a failed expectation.
    EXPECT_EQ(runtime.streamSynchronize(nullptr), cudaSuccess);
    std::vector<float4> out(count);
    EXPECT_EQ(runtime.memcpy(out.data(), deviceOut, count * sizeof(float4), cudaMemcpyDeviceToHost), cudaSuccess);
    runtime.free(deviceCoords);
    runtime.free(deviceOut);
    return out;
}

}  // namespace gpu::testing
