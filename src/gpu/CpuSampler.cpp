// Texture sampling of the CPU backend, following the texture-fetching rules of
// the CUDA programming guide: texel k covers [k, k+1), linear filtering blends
// the four texels around (x - 0.5, y - 0.5) with weights held as 8-bit
// fixed-point fractions, and each texel index goes through the address mode.

#include <cstdint>
#include <cstring>

#include "gpu/CpuClampSampler.h"
#include "gpu/CpuObjects.h"
#include "gpu/CpuTexelMath.h"

namespace gpu::cpu {

namespace {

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
    case cudaAddressModeBorder: return index >= 0 && index < n;
    case cudaAddressModeClamp:
    default:
        if (index < 0) index = 0;
        if (index >= n) index = n - 1;
        return true;
    }
}

// Texel (i, j) of an addressed index pair, its missing channels 0; the border
// colour for a pair outside the texture.
void loadTexel(const TextureObject& texture, bool inside, std::int64_t i, std::int64_t j, float (&out)[4])
{
    if (!inside) {
        std::memcpy(out, texture.desc.borderColor, sizeof out);
        return;
    }
    const ImageView& view = texture.view;
    const unsigned char* texel =
        view.base + static_cast<std::size_t>(j) * view.pitch + static_cast<std::size_t>(i) * view.elementSize;
    out[1] = out[2] = out[3] = 0.0f;
    switch (view.channels) {
    case 4: std::memcpy(out, texel, 4 * sizeof(float)); break;
    case 2: std::memcpy(out, texel, 2 * sizeof(float)); break;
    default: std::memcpy(out, texel, sizeof(float)); break;
    }
}

struct Axis {
    std::int64_t size;
    cudaTextureAddressMode mode;
};

// Adds weight x texel to the sum; the first term is taken as is so that -0
// survives.
void accumulate(float4& sum, bool& started, float weight, const float (&texel)[4])
{
    if (started) {
        sum = {sum.x + weight * texel[0], sum.y + weight * texel[1], sum.z + weight * texel[2],
               sum.w + weight * texel[3]};
    } else {
        sum = {weight * texel[0], weight * texel[1], weight * texel[2], weight * texel[3]};
        started = true;
    }
}

cudaTextureAddressMode effectiveMode(cudaTextureAddressMode mode, bool normalized)
{
    // Wrap and mirror need normalised coordinates; CUDA silently clamps otherwise.
    if (!normalized && (mode == cudaAddressModeWrap || mode == cudaAddressModeMirror)) return cudaAddressModeClamp;
    return mode;
}

}  // namespace

void prepareSampling(TextureObject& texture)
{
    const ImageView& view = texture.view;
    const bool normalized = texture.desc.normalizedCoords != 0;
    texture.clampLinear = texture.resourceType != cudaResourceTypeLinear && view.channels == 4 &&
                          texture.desc.filterMode == cudaFilterModeLinear &&
                          effectiveMode(texture.desc.addressMode[0], normalized) == cudaAddressModeClamp &&
                          effectiveMode(texture.desc.addressMode[1], normalized) == cudaAddressModeClamp;
    if (!texture.clampLinear) return;
    texture.clampView = ClampLinearView{view.base,
                                        view.pitch,
                                        static_cast<std::int64_t>(view.width) - 1,
                                        static_cast<std::int64_t>(view.height) - 1,
                                        normalized ? static_cast<double>(view.width) : 1.0,
                                        normalized ? static_cast<double>(view.height) : 1.0,
                                        normalized};
}

float4 sampleTexture2D(const TextureObject& texture, float x, float y)
{
    ++generalFetchesOfThread;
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

    float texel[4];
    if (texture.desc.filterMode != cudaFilterModeLinear) {
        std::int64_t i = floorToInt(tx);
        std::int64_t j = floorToInt(ty);
        const bool inside = addressIndex(i, ax.size, ax.mode) && addressIndex(j, ay.size, ay.mode);
        loadTexel(texture, inside, i, j, texel);
        return {texel[0], texel[1], texel[2], texel[3]};
    }

    std::int64_t i0 = 0, j0 = 0;
    float alpha = 0.0f, beta = 0.0f;
    splitLinear(tx, i0, alpha);
    splitLinear(ty, j0, beta);
    std::int64_t i1 = i0 + 1, j1 = j0 + 1;
    const bool in0 = addressIndex(i0, ax.size, ax.mode);
    const bool in1 = addressIndex(i1, ax.size, ax.mode);
    const bool jn0 = addressIndex(j0, ay.size, ay.mode);
    const bool jn1 = addressIndex(j1, ay.size, ay.mode);
    const float weights[4] = {(1.0f - alpha) * (1.0f - beta), alpha * (1.0f - beta), (1.0f - alpha) * beta,
                              alpha * beta};
    const bool inside[4] = {in0 && jn0, in1 && jn0, in0 && jn1, in1 && jn1};
    const std::int64_t columns[4] = {i0, i1, i0, i1};
    const std::int64_t rows[4] = {j0, j0, j1, j1};

    float4 sum{0.0f, 0.0f, 0.0f, 0.0f};
    bool started = false;
    for (int k = 0; k < 4; ++k) {
        if (weights[k] == 0.0f) continue;  // never mixes in a zero-weight Inf or NaN
        loadTexel(texture, inside[k], columns[k], rows[k], texel);
        accumulate(sum, started, weights[k], texel);
    }
    return sum;
}

float4 blendClampLinear(const ClampLinearView& view, std::int64_t qx, std::int64_t qy)
{
    using namespace clampSampler;
    const float alpha = linearWeight(qx);
    const float beta = linearWeight(qy);
    const std::int64_t i0 = clampIndex(qx >> 8, view.lastColumn);
    const std::int64_t i1 = clampIndex((qx >> 8) + 1, view.lastColumn);
    const unsigned char* row0 = row(view, qy >> 8);
    const unsigned char* row1 = row(view, (qy >> 8) + 1);

    // Weights are k/256 with k < 256, so (1 - alpha)(1 - beta) is never 0 and
    // the others are 0 exactly when alpha or beta is.
    Lanes sum = ((1.0f - alpha) * (1.0f - beta)) * texel(row0, i0);
    if (alpha != 0.0f) sum = sum + (alpha * (1.0f - beta)) * texel(row0, i1);
    if (beta != 0.0f) {
        sum = sum + ((1.0f - alpha) * beta) * texel(row1, i0);
        if (alpha != 0.0f) sum = sum + (alpha * beta) * texel(row1, i1);
    }
    return toFloat4(sum);
}

float4 fetchTexture1D(const TextureObject& texture, int index)
{
    if (texture.resourceType != cudaResourceTypeLinear || index < 0 ||
        static_cast<std::size_t>(index) >= texture.view.width) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    float texel[4];
    loadTexel(texture, true, index, 0, texel);
    return {texel[0], texel[1], texel[2], texel[3]};
}

}  // namespace gpu::cpu
