// The box-blur kernel, compiled from the same source as its CUDA form, runs on
// the CPU backend and matches a plain C++ blur bit for bit, serially and
// spread over threads.

#include <random>
#include <thread>

#include "CpuTestSupport.h"
#include "ThreadParallelFor.h"

namespace gpu::testing {
namespace {

// The reference averages each pixel's 3 x 3 neighbourhood, clamping coordinates to the image so
// border pixels reuse edge texels: at (0, 0) the neighbour (-1, -1) reads (0, 0).
std::vector<float4> referenceBlur(const std::vector<float4>& image, int width, int height)
{
    auto at = [&](int x, int y) {
        x = x < 0 ? 0 : (x >= width ? width - 1 : x);
        y = y < 0 ? 0 : (y >= height ? height - 1 : y);
        return image[y * width + x];
    };
    std::vector<float4> out(image.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float4 sum{0, 0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const float4 v = at(x + dx, y + dy);
                    // Each term is weighted by the float 1/9 and added in a fixed order; a bitwise
                    // match requires the kernel's rounding to agree, and dividing the summed
                    // channels once could round differently.
                    const float w = 1.0f / 9.0f;
                    sum = {sum.x + v.x * w, sum.y + v.y * w, sum.z + v.z * w, sum.w + v.w * w};
                }
            }
            out[y * width + x] = sum;
        }
    }
    return out;
}

TEST(BoxBlurKernelTest, MatchesThePlainReferenceExactly)
{
    // 37 x 23: partial blocks on both axes and sizes whose texel centres are
    // inexact in float.
    const int width = 37, height = 23;
    // A fixed seed gives the same input on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::vector<float4> image(width * height);
    for (float4& p : image) p = {value(random), value(random), value(random), value(random)};
    const std::vector<float4> expected = referenceBlur(image, width, height);

    // One and three threads must give the same bits, so splitting the work over threads may not
    // change any pixel's arithmetic.
    for (unsigned int threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        CpuRuntime runtime;
        ThreadParallelFor parallel(threads);
        runtime.setParallelFor(&parallel);
        ImagePair images(runtime, width, height, image);
        ASSERT_EQ(images.status(), cudaSuccess);

        ASSERT_EQ(runtime.launch(VITREL_KERNEL(boxBlurKernel), gridFor(width, height), imageBlock(), nullptr,
                                 images.texture, images.surface, width, height),
                  cudaSuccess);
        ASSERT_EQ(runtime.streamSynchronize(nullptr), cudaSuccess);
        const std::vector<float4> blurred = readArray(runtime, images.destination, width, height);
        // Failures name the pixel's index, y * 37 + x, out of 851.
        for (int i = 0; i < width * height; ++i) EXPECT_TRUE(sameBits(blurred[i], expected[i])) << "pixel " << i;
    }
}

TEST(BoxBlurKernelTest, RendersOfSeveralThreadsShareOneRuntime)
{
    // Effect instances render concurrently on the process-wide backend: each
    // thread makes, uses and releases its own objects while others launch.
    const int width = 21, height = 18;
    CpuRuntime runtime;
    ThreadParallelFor parallel(2);
    runtime.setParallelFor(&parallel);
    std::vector<std::thread> renders;
    // Each render thread counts into its own slot, so no lock is needed and the final vector shows
    // which thread saw errors.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        renders.emplace_back([&, t] {
            std::vector<float4> image(width * height);
            // The x channel carries the thread number, so a result taken from another thread's
            // images would differ and count as a mismatch.
            for (int i = 0; i < width * height; ++i) image[i] = {float(t), float(i % 7), float(i % 5), 1.0f};
            const std::vector<float4> expected = referenceBlur(image, width, height);
            // Twenty-five rounds per thread of create, launch, read back and release overlap with
            // the other threads' launches on the same runtime.
            for (int iteration = 0; iteration < 25; ++iteration) {
                ImagePair images(runtime, width, height, image);
                runtime.launch(VITREL_KERNEL(boxBlurKernel), gridFor(width, height), imageBlock(), nullptr,
                               images.texture, images.surface, width, height);
                const std::vector<float4> blurred = readArray(runtime, images.destination, width, height);
                for (int i = 0; i < width * height; ++i) mismatches[t] += !sameBits(blurred[i], expected[i]);
            }
        });
    }
    for (std::thread& render : renders) render.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
    // Once every thread has joined, the shared runtime must hold no pending error.
    EXPECT_EQ(runtime.deviceSynchronize(), cudaSuccess);
}

}  // namespace
}  // namespace gpu::testing
