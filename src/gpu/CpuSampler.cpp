// Texture sampling of the CPU backend, following the texture-fetching rules of
// the CUDA programming guide: texel k covers [k, k+1), linear filtering blends
// the four texels around (x - 0.5, y - 0.5) with weights held as 8-bit
// fixed-point fractions, and each texel index goes through the address mode.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gpu/CpuObjects.h"

namespace gpu::cpu {

std::shared_ptr<Storage> Storage::allocate(std::size_t size)
{
    constexpr std::size_t alignment = 512;
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (rounded < size) return nullptr;
    auto* data = static_cast<unsigned char*>(std::aligned_alloc(alignment, rounded));
    if (!data) return nullptr;
    return std::shared_ptr<Storage>(new (std::nothrow) Storage(data, size));
}

Storage::~Storage() { std::free(bytes); }

namespace {

// Far beyond any texture size, small enough for exact 64-bit fixed point.
constexpr double coordinateLimit = 1099511627776.0;  // 2^40

double finiteCoordinate(float value)
{
    if (std::isnan(value)) return 0.0;
    double v = value;
    if (v > coordinateLimit) return coordinateLimit;
    if (v < -coordinateLimit) return -coordinateLimit;
    return v;
}

// Maps a texel index into [0, n) by the address mode; false for a border texel.
bool addressIndex(std::int64_t& index, std::int64_t n, cudaTextureAddressMode mode)
{
    switch (mode) {
    case cudaAddressModeWrap:
        index %= n;
        if (index < 0) index += n;
        return true;
    case cudaAddressModeMirror: {
        std::int64_t period = index % (2 * n);
        if (period < 0) period += 2 * n;
        index = period < n ? period : 2 * n - 1 - period;
        return true;
    }
    case cudaAddressModeBorder:
        return index >= 0 && index < n;
    case cudaAddressModeClamp:
    default:
        if (index < 0) index = 0;
        if (index >= n) index = n - 1;
        return true;
    }
}

float4 readTexel(const ImageView& view, std::int64_t i, std::int64_t j)
{
    float channels[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const unsigned char* texel = view.base + static_cast<std::size_t>(j) * view.pitch +
                                 static_cast<std::size_t>(i) * view.elementSize;
    std::memcpy(channels, texel, static_cast<std::size_t>(view.channels) * sizeof(float));
    return {channels[0], channels[1], channels[2], channels[3]};
}

struct Axis {
    std::int64_t size;
    cudaTextureAddressMode mode;
};

// The texel at (i, j) after addressing, or the border colour.
float4 texelAt(const TextureObject& texture, const Axis& ax, const Axis& ay, std::int64_t i, std::int64_t j)
{
    if (!addressIndex(i, ax.size, ax.mode) || !addressIndex(j, ay.size, ay.mode)) {
        const float* b = texture.desc.borderColor;
        return {b[0], b[1], b[2], b[3]};
    }
    return readTexel(texture.view, i, j);
}

// Splits a coordinate into the lower texel index and its weight, quantised to
// k/256 with rounding (a weight of 1.0 is representable), so texel centres
// return stored values exactly.
void splitLinear(double texelCoordinate, std::int64_t& index, float& weight)
{
    const double shifted = texelCoordinate - 0.5;
    const auto q = static_cast<std::int64_t>(std::floor(shifted * 256.0 + 0.5));
    index = q >> 8;
    weight = static_cast<float>(q & 255) / 256.0f;
}

void accumulate(float4& sum, bool& started, float weight, const float4& texel)
{
    if (weight == 0.0f) return;  // a zero-weight neighbour never contributes, even Inf or NaN
    const float4 term{weight * texel.x, weight * texel.y, weight * texel.z, weight * texel.w};
    if (!started) {
        sum = term;
        started = true;
        return;
    }
    sum.x += term.x;
    sum.y += term.y;
    sum.z += term.z;
    sum.w += term.w;
}

cudaTextureAddressMode effectiveMode(cudaTextureAddressMode mode, bool normalized)
{
    // Wrap and mirror need normalised coordinates; CUDA silently clamps otherwise.
    if (!normalized && (mode == cudaAddressModeWrap || mode == cudaAddressModeMirror)) return cudaAddressModeClamp;
    return mode;
}

}  // namespace

float4 sampleTexture2D(const TextureObject& texture, float x, float y)
{
    if (texture.resourceType == cudaResourceTypeLinear) return {0.0f, 0.0f, 0.0f, 0.0f};
    const ImageView& view = texture.view;
    const bool normalized = texture.desc.normalizedCoords != 0;
    const Axis ax{static_cast<std::int64_t>(view.width), effectiveMode(texture.desc.addressMode[0], normalized)};
    const Axis ay{static_cast<std::int64_t>(view.height), effectiveMode(texture.desc.addressMode[1], normalized)};

    double tx = finiteCoordinate(x);
    double ty = finiteCoordinate(y);
    if (normalized) {
        tx *= static_cast<double>(view.width);
        ty *= static_cast<double>(view.height);
    }

    if (texture.desc.filterMode != cudaFilterModeLinear) {
        return texelAt(texture, ax, ay, static_cast<std::int64_t>(std::floor(tx)),
                       static_cast<std::int64_t>(std::floor(ty)));
    }

    std::int64_t i = 0;
    std::int64_t j = 0;
    float alpha = 0.0f;
    float beta = 0.0f;
    splitLinear(tx, i, alpha);
    splitLinear(ty, j, beta);

    float4 sum{0.0f, 0.0f, 0.0f, 0.0f};
    bool started = false;
    accumulate(sum, started, (1.0f - alpha) * (1.0f - beta), texelAt(texture, ax, ay, i, j));
    accumulate(sum, started, alpha * (1.0f - beta), texelAt(texture, ax, ay, i + 1, j));
    accumulate(sum, started, (1.0f - alpha) * beta, texelAt(texture, ax, ay, i, j + 1));
    accumulate(sum, started, alpha * beta, texelAt(texture, ax, ay, i + 1, j + 1));
    return sum;
}

float4 fetchTexture1D(const TextureObject& texture, int index)
{
    if (texture.resourceType != cudaResourceTypeLinear || index < 0 ||
        static_cast<std::size_t>(index) >= texture.view.width) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return readTexel(texture.view, index, 0);
}

}  // namespace gpu::cpu
