#pragma once
// One bundled resource of an effect instance, uploaded to a device runtime.

#include <cstdint>
#include <string>

#include "gpu/Runtime.h"

namespace vitrel {

// The texture kernels sample, the array behind it, and what the kernel block
// tells them about it. The record owns both GPU objects and releases them,
// once, through the runtime that made them. It moves into a list, and is
// never copied or assigned.
struct BundledResourceCache {
    explicit BundledResourceCache(gpu::Runtime& owner) : runtime(&owner) {}
    BundledResourceCache(BundledResourceCache&& other) noexcept;
    BundledResourceCache& operator=(BundledResourceCache&&) = delete;
    BundledResourceCache(const BundledResourceCache&) = delete;
    BundledResourceCache& operator=(const BundledResourceCache&) = delete;
    ~BundledResourceCache();

    gpu::cudaTextureObject_t textureObject = 0;
    gpu::cudaArray_t array = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t channels = 0;  // as the embedded record gives it; the array always holds RGBA
    std::string name;
    std::int32_t samplerMode = 0;  // ResourceSamplerMode (render/KernelArguments.h)
    std::int32_t wrapMode = 0;     // ResourceWrapMode
    gpu::Runtime* runtime;

private:
    void release() noexcept;
};

}  // namespace vitrel
