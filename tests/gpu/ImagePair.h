#pragma once
// What the device tests and benchmarks set up for an image kernel: a float4
// source texture sampled as the effect samples (linear filtering, clamped,
// normalised coordinates) and a destination surface of the same size. The pair
// owns its objects and releases each once, however the test leaves.

#include <cstddef>
#include <vector>

#include "gpu/Runtime.h"
#include "gpu/VectorTypes.h"

namespace gpu::testing {

inline cudaTextureDesc textureDesc(cudaTextureFilterMode filter, cudaTextureAddressMode address, bool normalized)
{
    cudaTextureDesc desc{};
    desc.addressMode[0] = address;
    desc.addressMode[1] = address;
    desc.filterMode = filter;
    desc.readMode = cudaReadModeElementType;
    desc.normalizedCoords = normalized ? 1 : 0;
    return desc;
}

inline cudaResourceDesc arrayResource(cudaArray_t array)
{
    cudaResourceDesc desc{};
    desc.resType = cudaResourceTypeArray;
    desc.res.array.array = array;
    return desc;
}

class ImagePair {
public:
    // `pixels` holds the source row-major and tightly packed.
    ImagePair(Runtime& runtime, int width, int height, const std::vector<float4>& pixels) : runtime(runtime)
    {
        const cudaChannelFormatDesc desc = float4ChannelDesc();
        const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(float4);
        keep(runtime.mallocArray(&source, &desc, width, height, cudaArraySurfaceLoadStore));
        keep(runtime.mallocArray(&destination, &desc, width, height, cudaArraySurfaceLoadStore));
        keep(runtime.memcpy2DToArray(source, 0, 0, pixels.data(), rowBytes, rowBytes, height, cudaMemcpyHostToDevice));
        const cudaResourceDesc sourceResource = arrayResource(source);
        const cudaResourceDesc destinationResource = arrayResource(destination);
        const cudaTextureDesc sampling = textureDesc(cudaFilterModeLinear, cudaAddressModeClamp, true);
        keep(runtime.createTextureObject(&texture, &sourceResource, &sampling));
        keep(runtime.createSurfaceObject(&surface, &destinationResource));
    }

    ~ImagePair()
    {
        runtime.destroyTextureObject(texture);
        runtime.destroySurfaceObject(surface);
        runtime.freeArray(source);
        runtime.freeArray(destination);
    }

    ImagePair(const ImagePair&) = delete;
    ImagePair& operator=(const ImagePair&) = delete;

    // The first error of the set-up; cudaSuccess when every object exists.
    cudaError_t status() const { return firstError; }

    Runtime& runtime;
    cudaArray_t source = nullptr;
    cudaArray_t destination = nullptr;
    cudaTextureObject_t texture = 0;
    cudaSurfaceObject_t surface = 0;

private:
    void keep(cudaError_t error)
    {
        if (firstError == cudaSuccess) firstError = error;
    }

    cudaError_t firstError = cudaSuccess;
};

}  // namespace gpu::testing
