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
    std::vector<float4> pixels(static_cast<size_t>(width) * height);
    EXPECT_EQ(runtime.memcpy2DFromArray(pixels.data(), width * sizeof(float4), array, 0, 0, width * sizeof(float4),
                                        height, cudaMemcpyDeviceToHost),
              cudaSuccess);
    return pixels;
}

inline bool sameBits(const float4& a, const float4& b)
{
    return std::memcmp(&a, &b, sizeof(float4)) == 0;
}

}  // namespace gpu::testing
