// Frost: the variable-radius blur inside the glass.

#include "KernelRunner.h"

namespace glass_test {
namespace {

const gpu::Kernel frost = VITREL_KERNEL(frostKernel);

// Dots on a dark ground; glass (mask 1) on the left half, none on the right.
struct Scene {
    Scene(int width, int height)
        : picture(width, height,
                  [](int x, int y) {
                      const bool dot = x % 8 == 3 && y % 8 == 3;
                      return float4{dot ? 1.0f : 0.0f, dot ? 0.5f : 0.1f, 0.2f, dot ? 1.0f : 0.8f};
                  }),
          surface(width, height, [width](int x, int) {
              return float4{0, 0, 0, x < width / 2 ? 1.0f : 0.0f};
          })
    {}
    Image picture;
    Image surface;
};

Image frosted(const Scene& scene, float amount, int executions = 2, bool fastSampling = true)
{
    KernelRunner runner;
    runner.runtime.setFastSampling(fastSampling);
    AnimatedParameters params = documentDefaults();
    params.floatValues[GLASS_FROSTED_PREBLUR] = amount;
    const SourceConnections sources = KernelRunner::sources({0, 0, 0, 0, runner.upload(scene.surface)});
    return runner.process(frost, scene.picture.width, scene.picture.height, executions, runner.upload(scene.picture),
                          sources, params);
}

TEST(FrostKernelTest, RadiusBelowHalfAPixelPassesThrough)
{
    const Scene scene(32, 24);
    for (const float amount : {0.0f, 0.45f}) {
        const Image out = frosted(scene, amount);
        for (size_t i = 0; i < out.pixels.size(); ++i)
            EXPECT_TRUE(sameBits(out.pixels[i], scene.picture.pixels[i])) << amount << " at " << i;
    }
}

TEST(FrostKernelTest, BlursAllChannelsInsideTheGlassOnly)
{
    const int width = 32, height = 24;
    const Scene scene(width, height);
    const Image out = frosted(scene, 2.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float4 before = scene.picture.at(x, y), after = out.at(x, y);
            if (x >= width / 2) {
                EXPECT_TRUE(sameBits(after, before)) << x << "," << y;  // no glass, no frost
            } else if (x % 8 == 3 && y % 8 == 3) {
                EXPECT_LT(after.x, 0.9f);  // a dot spreads out
                EXPECT_LT(after.w, 1.0f);  // and so does its alpha
            } else if (std::abs(x % 8 - 3) <= 1 && std::abs(y % 8 - 3) <= 1) {
                EXPECT_GT(after.x, 0.0f);  // over both axes: the vertical pass follows the horizontal
                EXPECT_GT(after.w, 0.8f);
            }
        }
    }
    // A third execution writes nothing.
    KernelRunner runner;
    AnimatedParameters params = documentDefaults();
    params.floatValues[GLASS_FROSTED_PREBLUR] = 2.0f;
    const Image third = runner.pass(frost, width, height, 2, runner.upload(scene.picture),
                                    KernelRunner::sources({0, 0, 0, 0, runner.upload(scene.surface)}), params);
    for (const float4& p : third.pixels) EXPECT_EQ(p.x, -7.0f);
}

TEST(FrostKernelTest, DirectReadsGiveTheSamplersBitsUpToTheirSizeLimitAndBeyondIt)
{
    // Masks from 0 to 1 make radii that pass pixels through, blur a little and
    // change from pixel to pixel; the sizes lie at and past the width and
    // height up to which the CPU reads a pixel's own texel directly.
    const struct {
        int width, height;
    } sizes[] = {
        {37, 23}, {GLASS_DIRECT_READ_LIMIT, 1}, {GLASS_DIRECT_READ_LIMIT + 1, 1}, {1, GLASS_DIRECT_READ_LIMIT + 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        Scene scene(size.width, size.height);
        scene.surface = Image(size.width, size.height, [](int x, int y) {
            return float4{0, 0, 0, static_cast<float>((x * 7 + y * 3) % 5) / 4.0f};
        });
        const Image fast = frosted(scene, 2.0f, 2, true);
        const Image general = frosted(scene, 2.0f, 2, false);
        int differing = 0;
        for (size_t i = 0; i < fast.pixels.size(); ++i)
            differing += sameBits(fast.pixels[i], general.pixels[i]) ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace glass_test
