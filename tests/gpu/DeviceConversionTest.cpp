// The CPU side of the device's float-to-int conversions: rounding toward
// zero, down and up, saturating at the int range and mapping NaN to 0 as the
// GPU does, for the values where that is decided and a spread of others.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "gpu/Device.h"

namespace {

// Turns a double that is already rounded into the int the device returns. NaN becomes 0, and
// anything at or beyond the int range clamps to that end. The checks run in double so that a value
// such as 2147483648.0 (2^31, exact in float) ends at INT_MAX rather than overflowing the cast.
int saturated(double rounded)
{
    if (std::isnan(rounded)) return 0;
    if (rounded >= 2147483647.0) return std::numeric_limits<int>::max();
    if (rounded <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

TEST(DeviceConversionTest, DirectedRoundingsSaturateAndMapNaNToZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Signed zeros, halves, the smallest denormal, fractions just below 2^23, and floats at and
    // just past both int limits (-2147483904.0f is the next float below -2^31). These are the
    // values where rounding direction or saturation decides the answer.
    std::vector<float> values = {0.0f,           -0.0f,
                                 0.5f,           -0.5f,
                                 1.0f,           -1.0f,
                                 1.5f,           -1.5f,
                                 2.999999f,      -2.999999f,
                                 1e-45f,         -1e-45f,
                                 8388607.5f,     -8388607.5f,
                                 16777217.0f,    2147483520.0f,
                                 2147483648.0f,  -2147483648.0f,
                                 -2147483904.0f, 3e38f,
                                 -3e38f,         inf,
                                 -inf,           std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_real_distribution<float> nearInts(-3e9f, 3e9f);
    std::uniform_real_distribution<float> small(-20.0f, 20.0f);
    // Each round adds three values: a raw bit pattern, which reaches NaNs, infinities and
    // denormals; a value spread beyond the int range; and a small value with a fraction.
    for (int i = 0; i < 50000; ++i) {
        const std::uint32_t pattern = bits(random);
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        values.insert(values.end(), {value, nearInts(random), small(random)});
    }
    for (float a : values) {
        SCOPED_TRACE(a);
        // Widening to double is exact for every float, so trunc, floor and ceil give the exact
        // integer. For example, -1.5 gives -1, -2 and -1 before saturation.
        EXPECT_EQ(__float2int_rz(a), saturated(std::trunc(static_cast<double>(a))));
        EXPECT_EQ(__float2int_rd(a), saturated(std::floor(static_cast<double>(a))));
        EXPECT_EQ(__float2int_ru(a), saturated(std::ceil(static_cast<double>(a))));
    }
}

}  // namespace
