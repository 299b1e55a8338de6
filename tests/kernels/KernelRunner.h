#pragma once
// The glass passes for the kernel tests: every failing runtime call fails the test.

#include <gtest/gtest.h>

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
                                                 {2, 8193, 2, 8193},  {37, 23, 36, 23},  {37, 23, 37, 23}};

// Renders with fast sampling on and off, where the CPU forms of the kernels
// read texels directly, and expects the same bits from both.
inline void expectSamplingPathsAgree(const std::function<Image(KernelRunner&)>& render)
{
    std::vector<Image> images;
    for (const bool fastSampling : {true, false}) {
        KernelRunner runner;
        runner.runtime.setFastSampling(fastSampling);
        images.push_back(render(runner));
    }
    int mismatches = 0;
    for (size_t i = 0; i < images[0].pixels.size() && mismatches < 5; ++i) {
        if (sameBits(images[0].pixels[i], images[1].pixels[i])) continue;
        ++mismatches;
        const float4 fast = images[0].pixels[i], general = images[1].pixels[i];
        ADD_FAILURE() << "pixel " << i % images[0].width << "," << i / images[0].width << ": " << fast.x << " "
                      << fast.y << " " << fast.z << " " << fast.w << " with fast sampling, " << general.x << " "
                      << general.y << " " << general.z << " " << general.w << " without";
    }
}

}  // namespace glass_test
