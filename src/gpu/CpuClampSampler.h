#pragma once
// The CPU backend's fast path for the textures the effect reads: four float
// channels, linear filtering, clamped on both axes. It returns what the
// general sampler returns, bit for bit: the same quantised weights, the same
// terms added in the same order, each product and sum one IEEE single
// operation per channel, and zero-weight terms left out. It only drops the
// general sampler's per-texel address-mode and format switches and does the
// four channels in one SSE operation each.
//
// Reads at texel centres, which blurs and neighbour lookups make all the
// time, weigh one texel by exactly 1: they are resolved inline to one load,
// and only the others call the four-texel blend.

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

inline const unsigned char* row(const ClampLinearView& view, std::int64_t index)
{
    return view.base + static_cast<std::size_t>(clampIndex(index, view.lastRow)) * view.pitch;
}

inline float4 toFloat4(Lanes value)
{
    return {value[0], value[1], value[2], value[3]};
}

// A read at the centre of a texel, which the blend weighs by (1 - 0) * (1 - 0).
// The product stays, as it quiets a signalling NaN; the compiler must not see
// the 1 to fold it.
inline float4 centreTexel(const unsigned char* row, std::int64_t column)
{
    float one = 1.0f;
    asm("" : "+x"(one));
    return toFloat4(one * texel(row, column));
}

}  // namespace clampSampler

// The blend of the four texels around the quantised coordinates (qx, qy), in
// 1/256 texel units (CpuSampler.cpp).
float4 blendClampLinear(const ClampLinearView& view, std::int64_t qx, std::int64_t qy);

__attribute__((always_inline)) inline float4 sampleClampLinear(const ClampLinearView& view, float x, float y)
{
    using namespace clampSampler;
    const std::int64_t qx = quantiseLinear(finiteCoordinate(x) * view.scaleX);
    const std::int64_t qy = quantiseLinear(finiteCoordinate(y) * view.scaleY);
    if (((qx | qy) & 255) != 0) return blendClampLinear(view, qx, qy);

    return centreTexel(row(view, qy >> 8), clampIndex(qx >> 8, view.lastColumn));
}

}  // namespace gpu::cpu
