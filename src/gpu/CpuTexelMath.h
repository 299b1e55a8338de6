#pragma once
// The coordinate arithmetic that every texture fetch of the CPU backend
// shares, so that the general sampler and its fast path round alike.

#include <cmath>
#include <cstdint>

namespace gpu::cpu {

// Far beyond any texture size, small enough for exact 64-bit fixed point.
constexpr double coordinateLimit = 1099511627776.0;  // 2^40

// NaN reads as 0, and coordinates beyond the limit (infinities too) as the
// limit, so that later conversions to integers stay defined.
inline double finiteCoordinate(float value)
{
    const double v = value;
    if (std::fabs(v) <= coordinateLimit) return v;
    if (std::isnan(value)) return 0.0;
    return v > 0.0 ? coordinateLimit : -coordinateLimit;
}

// floor() of a value far inside the int64 range, without a libm call.
inline std::int64_t floorToInt(double value)
{
    auto truncated = static_cast<std::int64_t>(value);
    return truncated > value ? truncated - 1 : truncated;
}

// A texel coordinate as filtering sees it: shifted to texel centres and
// rounded to 1/256 of a texel, so that texel centres return stored values
// exactly. The low 8 bits are the weight of the upper texel, the rest the
// lower texel's index.
inline std::int64_t quantiseLinear(double texelCoordinate)
{
    const double shifted = texelCoordinate - 0.5;
    return floorToInt(shifted * 256.0 + 0.5);
}

// The weight of the upper texel, k/256 (a weight of 1.0 is representable).
inline float linearWeight(std::int64_t quantised)
{
    return static_cast<float>(quantised & 255) / 256.0f;
}

// Splits a coordinate into the lower texel index and its weight.
inline void splitLinear(double texelCoordinate, std::int64_t& index, float& weight)
{
    const std::int64_t q = quantiseLinear(texelCoordinate);
    index = q >> 8;
    weight = linearWeight(q);
}

}  // namespace gpu::cpu
