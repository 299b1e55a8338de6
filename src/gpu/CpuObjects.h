#pragma once
// The records behind the CPU backend's handles. Textures and surfaces share
// ownership of the memory they view, so a texture that outlives its array or
// allocation (undefined in CUDA) reads stale pixels instead of freed memory.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gpu/CudaTypes.h"
#include "gpu/VectorTypes.h"

namespace gpu::cpu {

// Device memory: 512-byte aligned, contents unspecified until written.
class Storage {
public:
    static std::shared_ptr<Storage> allocate(std::size_t size);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    unsigned char* data() const { return bytes; }
    std::size_t size() const { return length; }

private:
    Storage(unsigned char* data, std::size_t size) : bytes(data), length(size) {}
    unsigned char* bytes;
    std::size_t length;
};

// Rows of float texels as a texture or surface sees them.
struct ImageView {
    unsigned char* base = nullptr;
    std::size_t width = 0;        // texels per row
    std::size_t height = 0;       // rows
    std::size_t pitch = 0;        // bytes from one row to the next
    std::size_t elementSize = 0;  // bytes per texel
    int channels = 0;             // floats per texel
};

struct ArrayObject {
    std::shared_ptr<Storage> storage;
    unsigned int flags = 0;
    ImageView view;  // a 1D array is one row
};

// What the fast sampling path needs of a texture, fixed when it is created.
struct ClampLinearView {
    const unsigned char* base = nullptr;
    std::size_t pitch = 0;
    std::int64_t lastColumn = 0;
    std::int64_t lastRow = 0;
    double scaleX = 1.0;  // texel units per coordinate unit: the size when normalised, else 1
    double scaleY = 1.0;
    bool normalized = false;
};

struct TextureObject {
    std::shared_ptr<Storage> storage;
    cudaResourceType resourceType = cudaResourceTypeArray;
    ImageView view;  // a linear resource is one row of view.width texels
    cudaTextureDesc desc{};
    // Four float channels, linear filtering and clamping on both axes: the
    // textures the effect reads, sampled by sampleClampLinear.
    bool clampLinear = false;
    ClampLinearView clampView;
};

struct SurfaceObject {
    std::shared_ptr<Storage> storage;
    ImageView view;
};

// Texel lookups with CUDA's addressing and filtering rules (CpuSampler.cpp).
// prepareSampling sets the fast-path fields of a texture whose view and
// descriptor are filled in.
void prepareSampling(TextureObject& texture);
float4 sampleTexture2D(const TextureObject& texture, float x, float y);

// Fetches sampleTexture2D served on this thread during the running launch,
// which adds them to its runtime's count when the thread's share ends.
inline thread_local unsigned long long generalFetchesOfThread = 0;
float4 fetchTexture1D(const TextureObject& texture, int index);

}  // namespace gpu::cpu
