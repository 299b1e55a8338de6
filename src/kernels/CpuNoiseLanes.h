#pragma once
// The CPU backend's fast path of the fractal noise (fbm in GlassDevice.h),
// for builds without nvcc only. The noise of a pixel depends on the launch's
// parameters and its centre alone, and its arithmetic has no data-dependent
// work that cannot be written as a choice between lanes. So prepare_masks'
// row form computes the noise of eight pixels of a row at once, one pixel
// per lane of GCC vectors (AVX in the x86-64-v3 build, SSE pairs in the
// baseline).
//
// Every lane performs the scalar code's IEEE operations in its order, with
// its single and double precision steps; branches become selections between
// values computed either way, and a corner outside the falloff still yields
// exactly 0. floorf, the round-down conversion to int and the square root are
// rebuilt from exact operations (see each), so the lanes give the same bits,
// NaN and infinity included.

#include <immintrin.h>

#include <cstring>

#include "kernels/CpuLanes.h"
#include "kernels/GlassDevice.h"

namespace glass_cpu {

using UnsignedLanes = unsigned int __attribute__((vector_size(laneCount * sizeof(unsigned int))));

// Lattice sums wrap in 32 bits as the scalar code's wrappingAdd does.
inline IntLanes wrappingSum(IntLanes a, IntLanes b)
{
    return reinterpret_cast<IntLanes>(reinterpret_cast<UnsignedLanes>(a) + reinterpret_cast<UnsignedLanes>(b));
}

inline FloatLanes splat(float value)
{
    return FloatLanes{} + value;
}

inline IntLanes splatInt(int value)
{
    return IntLanes{} + value;
}

inline IntLanes bitsOf(FloatLanes value)
{
    IntLanes bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline FloatLanes floatsOf(IntLanes bits)
{
    FloatLanes value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline FloatLanes toFloat(IntLanes value)
{
    return __builtin_convertvector(value, FloatLanes);
}

inline DoubleLanes toDouble(FloatLanes value)
{
    return __builtin_convertvector(value, DoubleLanes);
}

inline FloatLanes toFloat(DoubleLanes value)
{
    return __builtin_convertvector(value, FloatLanes);
}

// floorf per lane, in any x86-64. Below 2^23 in magnitude the truncation to
// int is exact, and one less where it lies above; the sign bit of the
// argument keeps floorf(-0) = -0 (every other negative result has it
// already). Larger magnitudes, infinities and NaN are their own floor.
struct FloorByTruncation {
    static FloatLanes floor(FloatLanes x)
    {
        const IntLanes bits = bitsOf(x);
        const IntLanes magnitude = bits & 0x7fffffff;
        const IntLanes small = floatsOf(magnitude) < splat(8388608.0f);
        const FloatLanes truncated = toFloat(__builtin_convertvector(small ? x : splat(0.0f), IntLanes));
        const FloatLanes down = truncated > x ? truncated - 1.0f : truncated;
        const IntLanes signedDown = bitsOf(down) | (bits & static_cast<int>(0x80000000u));
        return small ? floatsOf(signedDown) : x;
    }
};

// floorf per lane by the rounding instruction, for x86-64-v3 code only: it
// rounds toward negative infinity exactly, zeros and infinities keep their
// sign, and a NaN comes back quiet, which the subtraction in fractLanes makes
// of a signalling one anyway.
struct FloorByRounding {
    [[gnu::target("arch=x86-64-v3")]] static FloatLanes floor(FloatLanes x)
    {
        return reinterpret_cast<FloatLanes>(_mm256_floor_ps(reinterpret_cast<__m256>(x)));
    }
};

// __float2int_rd per lane: the floor where the truncation fits an int, else
// saturated, NaN to 0 (gpu/Device.h).
inline IntLanes floorToIntLanes(FloatLanes a)
{
    const IntLanes fits = (a >= splat(-2147483648.0f)) & (a < splat(2147483648.0f));
    const IntLanes truncated = __builtin_convertvector(fits ? a : splat(0.0f), IntLanes);
    const IntLanes down = toFloat(truncated) > a ? truncated - 1 : truncated;
    const IntLanes saturated = a >= splat(2147483648.0f) ? splatInt(2147483647) : splatInt(0);
    const IntLanes belowRange = a < splat(-2147483648.0f);
    return fits ? down : (belowRange ? splatInt(-2147483647 - 1) : saturated);
}

template <typename Floor>
inline FloatLanes fractLanes(FloatLanes p)
{
    return p - Floor::floor(p);
}

struct PointLanes {
    FloatLanes x, y, z;
};

// noise3D per lane.
template <typename Floor>
inline FloatLanes hashLanes(const PointLanes& p)
{
    FloatLanes qx = fractLanes<Floor>(p.x * 0.1031f);
    FloatLanes qy = fractLanes<Floor>(p.y * 0.1030f);
    FloatLanes qz = fractLanes<Floor>(p.z * 0.0973f);
    const FloatLanes d = qx * (qy + 33.33f) + qy * (qz + 33.33f) + qz * (qx + 33.33f);
    qx = qx + d;
    qy = qy + d;
    qz = qz + d;
    return fractLanes<Floor>((qx + qy) * qz);
}

// cornerContribution per lane, for the lattice corner `corner` at `offset`.
template <typename Floor>
inline FloatLanes cornerContributionLanes(const PointLanes& corner, const PointLanes& offset)
{
    const DoubleLanes a =
        0.5 - toDouble(offset.x * offset.x) - toDouble(offset.y * offset.y) - toDouble(offset.z * offset.z);
    const FloatLanes falloff = toFloat(a);

    const FloatLanes gx = 2.0f * hashLanes<Floor>(corner) - 1.0f;
    const FloatLanes gy = 2.0f * hashLanes<Floor>({2.01f * corner.x, 2.01f * corner.y, 2.01f * corner.z}) - 1.0f;
    const FloatLanes gz = 2.0f * hashLanes<Floor>({2.02f * corner.x, 2.02f * corner.y, 2.02f * corner.z}) - 1.0f;
    const FloatLanes length = sqrtLanes(gx * gx + gy * gy + gz * gz);
    const IntLanes unit = length > 0.0f;
    const FloatLanes zero = splat(0.0f);
    const FloatLanes ux = unit ? gx / length : zero;
    const FloatLanes uy = unit ? gy / length : zero;
    const FloatLanes uz = unit ? gz / length : zero;

    const FloatLanes squared = falloff * falloff;
    const FloatLanes share = squared * squared * (ux * offset.x + uy * offset.y + uz * offset.z);
    return falloff >= 0.0f ? share : zero;
}

// cornerPosition per lane: the integer sum, then its conversion.
inline PointLanes cornerLanes(IntLanes ix, IntLanes iy, IntLanes iz, IntLanes ox, IntLanes oy, IntLanes oz)
{
    return {toFloat(wrappingSum(ix, ox)), toFloat(wrappingSum(iy, oy)), toFloat(wrappingSum(iz, oz))};
}

// offsetFrom per lane.
inline PointLanes offsetLanes(const PointLanes& p, IntLanes cx, IntLanes cy, IntLanes cz, float shift)
{
    return {p.x - toFloat(cx) + shift, p.y - toFloat(cy) + shift, p.z - toFloat(cz) + shift};
}

// simplex3D per lane; the simplex's corners come from the same comparisons
// of the offset's components as the scalar code's branches make.
template <typename Floor>
inline FloatLanes simplexLanes(const PointLanes& p)
{
    const float F3 = 0.3333333f;
    const float G3 = 0.1666667f;

    const FloatLanes skew = (p.x + p.y + p.z) * F3;
    const IntLanes ix = floorToIntLanes(p.x + skew);
    const IntLanes iy = floorToIntLanes(p.y + skew);
    const IntLanes iz = floorToIntLanes(p.z + skew);
    const FloatLanes unskew = toFloat(wrappingSum(wrappingSum(ix, iy), iz)) * G3;
    const PointLanes x0{p.x - (toFloat(ix) - unskew), p.y - (toFloat(iy) - unskew), p.z - (toFloat(iz) - unskew)};

    const IntLanes one = splatInt(1);
    const IntLanes none = splatInt(0);
    const IntLanes xy = x0.x >= x0.y;
    const IntLanes yz = x0.y >= x0.z;
    const IntLanes xz = x0.x >= x0.z;
    const IntLanes yBelowZ = x0.y < x0.z;
    const IntLanes xBelowZ = x0.x < x0.z;
    const IntLanes i1x = xy ? (yz ? one : (xz ? one : none)) : none;
    const IntLanes i1y = xy ? none : (yBelowZ ? none : one);
    const IntLanes i1z = xy ? (yz ? none : (xz ? none : one)) : (yBelowZ ? one : none);
    const IntLanes i2x = xy ? one : (yBelowZ ? none : (xBelowZ ? none : one));
    const IntLanes i2y = xy ? (yz ? one : none) : one;
    const IntLanes i2z = xy ? (yz ? none : one) : (yBelowZ ? one : (xBelowZ ? one : none));

    const PointLanes x1 = offsetLanes(x0, i1x, i1y, i1z, G3);
    const PointLanes x2 = offsetLanes(x0, i2x, i2y, i2z, 0.3333334f);
    const double last = 3.0 * static_cast<double>(G3);
    const PointLanes x3{toFloat(toDouble(x0.x) - 1.0 + last), toFloat(toDouble(x0.y) - 1.0 + last),
                        toFloat(toDouble(x0.z) - 1.0 + last)};

    FloatLanes sum = cornerContributionLanes<Floor>(cornerLanes(ix, iy, iz, none, none, none), x0);
    sum = sum + cornerContributionLanes<Floor>(cornerLanes(ix, iy, iz, i1x, i1y, i1z), x1);
    sum = sum + cornerContributionLanes<Floor>(cornerLanes(ix, iy, iz, i2x, i2y, i2z), x2);
    sum = sum + cornerContributionLanes<Floor>(cornerLanes(ix, iy, iz, one, one, one), x3);
    return 96.0f * sum;
}

// fbm per lane, at (x, y) of each lane and the common z.
template <typename Floor>
inline FloatLanes fbmLanes(FloatLanes x, FloatLanes y, float z, int octaves, float lacunarity)
{
    PointLanes p{x, y, splat(z)};
    float amplitude = 0.5f;
    FloatLanes sum = splat(0.0f);
    for (int octave = 0; octave < octaves; ++octave) {
        sum = sum + amplitude * simplexLanes<Floor>(p);
        p = PointLanes{lacunarity * p.x, lacunarity * p.y, lacunarity * p.z};
        amplitude = 0.5f * amplitude;
    }
    return toFloat(0.5 * toDouble(sum) + 0.5);
}

}  // namespace glass_cpu
