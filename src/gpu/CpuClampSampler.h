#pragma once
// The CPU backend's fast path for the textures the effect reads: four float
// channels, linear filtering, clamped on both axes. It returns what the
// general sampler returns, bit for bit: the same quantised weights, the same
// terms added in the same order, each product and sum one IEEE single
// operation per channel, and zero-weight terms left out. It only drops the
// general sampler's per-texel address-mode and format switches and does the
// four channels in one SSE operation each.

#include <cstring>

#include "gpu/CpuObjects.h"
#include "gpu/CpuTexelMath.h"

namespace gpu::cpu {

namespace clampSampler {

using Lanes = float __attribute__((vector_size(16)));

inline std::int64_t clampIndex(std::int64_t index, std::int64_t last)
{
    return index < 0 ? 0 : (index > last ? last : index);
}

inline Lanes texel(const unsigned char* row, std::int64_t column)
{
    Lanes value;
    std::memcpy(&value, row + static_cast<std::size_t>(column) * sizeof(Lanes), sizeof value);
    return value;
}

}  // namespace clampSampler

inline float4 sampleClampLinear(const ClampLinearView& view, float x, float y)
{
    using namespace clampSampler;
    std::int64_t i0 = 0, j0 = 0;
    float alpha = 0.0f, beta = 0.0f;
    splitLinear(finiteCoordinate(x) * view.scaleX, i0, alpha);
    splitLinear(finiteCoordinate(y) * view.scaleY, j0, beta);
    const std::int64_t i1 = clampIndex(i0 + 1, view.lastColumn);
    i0 = clampIndex(i0, view.lastColumn);
    const unsigned char* row0 = view.base + static_cast<std::size_t>(clampIndex(j0, view.lastRow)) * view.pitch;
    const unsigned char* row1 = view.base + static_cast<std::size_t>(clampIndex(j0 + 1, view.lastRow)) * view.pitch;

    // Weights are k/256 with k < 256, so (1 - alpha)(1 - beta) is never 0 and
    // the others are 0 exactly when alpha or beta is.
    Lanes sum = ((1.0f - alpha) * (1.0f - beta)) * texel(row0, i0);
    if (alpha != 0.0f) sum = sum + (alpha * (1.0f - beta)) * texel(row0, i1);
    if (beta != 0.0f) {
        sum = sum + ((1.0f - alpha) * beta) * texel(row1, i0);
        if (alpha != 0.0f) sum = sum + (alpha * beta) * texel(row1, i1);
    }
    return {sum[0], sum[1], sum[2], sum[3]};
}

}  // namespace gpu::cpu
