#pragma once
// The glass passes for the kernel tests: every failing runtime call fails the test.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "GlassPasses.h"

namespace glass_test {

class KernelRunner final : public GlassPasses {
protected:
    void failed(const char* what, gpu::cudaError_t error) override
    {
        ADD_FAILURE() << what << " failed with error " << static_cast<int>(error);
    }
};

// Frames at and past the largest size whose texels the CPU reads directly
// (8192 pixels a side), an image of another size than its frame, and an odd
// frame whose rows end part-way through a run of pixels the CPU computes
// together.
struct DirectReadCase {
    int width, height;
    int imageWidth, imageHeight;
};
inline const DirectReadCase directReadCases[] = {{8192, 3, 8192, 3}, {8193, 2, 8193, 2}, {3, 8192, 3, 8192},
                                                 {2, 8193, 2, 8193}, {37, 23, 36, 23},   {37, 23, 37, 23}};

// Which bits two renders must share: all, or all but those of a NaN, where
// the NaN that comes out of a sum of several depends on the order of each
// addition's operands, which the compiler may swap (and does differently at
// each optimisation level).
enum class NanBits { Same, Any };

inline bool sameOrBothNan(const float4& a, const float4& b)
{
    const auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0 || (x != x && y != y); };
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z) && same(a.w, b.w);
}

// Renders with fast sampling on and off, where the CPU forms of the kernels
// read texels directly, and expects the same bits from both.
inline void expectSamplingPathsAgree(const std::function<Image(KernelRunner&)>& render, NanBits nans = NanBits::Same)
{
    std::vector<Image> images;
    for (const bool fastSampling : {true, false}) {
        KernelRunner runner;
        runner.runtime.setFastSampling(fastSampling);
        images.push_back(render(runner));
    }
    int mismatches = 0;
    for (size_t i = 0; i < images[0].pixels.size() && mismatches < 5; ++i) {
        const float4 fast = images[0].pixels[i], general = images[1].pixels[i];
        if (nans == NanBits::Same ? sameBits(fast, general) : sameOrBothNan(fast, general)) continue;
        ++mismatches;
        ADD_FAILURE() << "pixel " << i % images[0].width << "," << i / images[0].width << ": " << fast.x << " "
                      << fast.y << " " << fast.z << " " << fast.w << " with fast sampling, " << general.x << " "
                      << general.y << " " << general.z << " " << general.w << " without";
    }
}

}  // namespace glass_test
