// The glass kernels' device helpers, compiled as the CPU backend compiles them,
// against the numbers the kernels rely on.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CpuTestSupport.h"
#include "kernels/GlassBlur.h"

// Declares the probe kernels that the blur and gradient tests below launch through VITREL_KERNEL.
VITREL_DECLARE_KERNEL(blurProbeKernel)
VITREL_DECLARE_KERNEL(gradientProbeKernel)

namespace {

using gpu::cudaSuccess;
using gpu::testing::ImagePair;
using gpu::testing::readArray;
using gpu::testing::sameBits;

TEST(GaussianTableTest, HoldsTheRoundedExponentials)
{
    // Index i stands for t = i / 42.5, so entry 85 is exp(-4) = 0.01831564 and entry 255 reaches t
    // = 6.
    EXPECT_EQ(GAUSSIAN_LUT[0], 1.0f);
    EXPECT_EQ(GAUSSIAN_LUT[42], 0.37658593f);
    EXPECT_EQ(GAUSSIAN_LUT[85], 0.01831564f);
    EXPECT_EQ(GAUSSIAN_LUT[127], 0.00013242f);
    EXPECT_EQ(GAUSSIAN_LUT[185], 0.00000001f);
    // Past entry 185 the exponential falls below half of 1e-8. At i = 186, t = 4.376 and exp(-t^2)
    // is about 4.8e-9, which rounds to 0. At i = 185 it is about 5.9e-9, which keeps 1e-8.
    for (int i = 186; i < 256; ++i) EXPECT_EQ(GAUSSIAN_LUT[i], 0.0f) << i;
    for (int i = 0; i < 256; ++i) {
        // Rounding to eight decimals happens in double before the narrowing to float, and the
        // comparison is exact, so the table must hold exactly those float bits.
        const double rounded = std::round(std::exp(-std::pow(i / 42.5, 2.0)) * 1e8) / 1e8;
        EXPECT_EQ(GAUSSIAN_LUT[i], static_cast<float>(rounded)) << i;
    }
}

TEST(GaussianTableTest, WeightsInterpolateTheTableAndEndAtSix)
{
    const struct {
        float t;
        float weight;
    } cases[] = {{0.0f, 1.0f}, {2.0f, 0.01831564f}, {5.99f, 0.0f}, {6.0f, 0.0f}, {100.0f, 0.0f}};
    // gaussianWeight scales t by 42.5 to find its place in the table. t = 2 lands exactly on entry
    // 85, and t = 5.99 lands at 254.6, between two zero entries. From t = 6 on, 100 included, the
    // weight is 0.
    for (const auto& c : cases) EXPECT_EQ(gaussianWeight(c.t), c.weight) << c.t;

    // Between entries the weight follows exp(-t^2) to within the table's step.
    for (float t = 0.0f; t < 6.0f; t += 0.0137f) EXPECT_NEAR(gaussianWeight(t), std::exp(-t * t), 2e-4) << t;
    // Half way between entries 0 and 1.
    EXPECT_EQ(gaussianWeight(0.5f / 42.5f), 1.0f + 0.5f * (GAUSSIAN_LUT[1] - 1.0f));
}

TEST(FrameGeometryTest, MirrorFoldsCoordinatesBackIntoTheFrame)
{
    const struct {
        float in;
        float out;
    } cases[] = {{1.2f, 0.8f}, {-0.2f, 0.2f}, {2.3f, 0.3f}, {0.0f, 0.0f}, {0.37f, 0.37f}, {1.0f, 1.0f}, {-1.5f, 0.5f}};
    // The fold has period 2 and reflects at 0 and 1. So 1.2 becomes 2 - 1.2 = 0.8, and 2.3 becomes
    // 2.3 - 2 = 0.3. -1.5 reflects to 1.5 and then to 0.5, while 0 and 1 stay put.
    for (const auto& c : cases) EXPECT_NEAR(mirrorCoord(c.in), c.out, 1e-6f) << c.in;
}

TEST(FrameGeometryTest, JumpFloodingStepsHalveTheDiagonalDownToOne)
{
    const struct {
        int width, height;
        std::vector<int> steps;  // executions 0 to 12
    } cases[] = {
        {1920, 1080, {0, 2202, 1101, 550, 275, 137, 68, 34, 17, 8, 4, 2, 1}},
        // A diagonal of 4096 or more never reaches step 1 in 13 executions.
        {3840, 2160, {0, 4405, 2202, 1101, 550, 275, 137, 68, 34, 17, 8, 4, 2}},
        {4096, 1, {0, 4096, 2048, 1024, 512, 256, 128, 64, 32, 16, 8, 4, 2}},
        {1, 1, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {7, 3, {0, 7, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // The squares wrap to a negative int: no diagonal, step 1.
        {46341, 1, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    // Execution 0 always yields 0. Each later execution halves the truncated diagonal by integer
    // division and never goes below 1. For 1920 x 1080 the diagonal 2202.9 gives 2202, 1101, 550
    // and so on, down to 1 at execution 12. For 7 x 3, sqrt(58) = 7.6 gives 7, 3, 1 and then 1
    // again.
    for (const auto& c : cases) {
        std::vector<int> steps;
        for (int execution = 0; execution < 13; ++execution)
            steps.push_back(getJFAStepSize(execution, c.width, c.height));
        EXPECT_EQ(steps, c.steps) << c.width << "x" << c.height;
    }
}

TEST(FrameGeometryTest, BevelRampReachesTwiceTheSquaredDistanceOfTheDiagonal)
{
    EXPECT_NEAR(getDiagonal(1920, 1080), 2202.907f, 1e-3f);
    // The ramp is 2 * d^2 * diagonal. d = 0.4 gives 2 * 0.16 * 2202.907 = 704.93, d = 0.5 gives
    // exactly half the diagonal, and d = 0.001 gives 2e-6 of it.
    EXPECT_NEAR(bevelRampLength(1920, 1080, 0.4f), 704.93f, 1e-2f);
    EXPECT_NEAR(bevelRampLength(1920, 1080, 0.5f), 2202.907f / 2.0f, 1e-2f);
    EXPECT_NEAR(bevelRampLength(1920, 1080, 0.001f), 2202.907f * 0.000002f, 1e-6f);
}

TEST(GaussianBlurTest, TapCountsFollowTheRadius)
{
    const struct {
        float radius;
        int reach;
    } cases[] = {{0.5f, 1}, {1.0f, 2}, {1.2f, 3}, {8.0f, 16}, {50.0f, 100}, {150.0f, 300}, {1e9f, 300}};
    // The reach is ceil(2r) capped at 300. So 1.2 gives ceil(2.4) = 3, 150 gives 300, and 1e9
    // stays at 300.
    for (const auto& c : cases) EXPECT_EQ(blurReach(c.radius), c.reach) << c.radius;
    EXPECT_FALSE(blurApplies(0.49f));
    // Any comparison with NaN is false, so a NaN radius passes the image through, as a radius
    // below 0.5 does.
    EXPECT_FALSE(blurApplies(NAN));
    EXPECT_TRUE(blurApplies(0.5f));
}

// A blur through the probe kernel, by the CPU backend's fast paths or by its
// general sampler alone.
std::vector<float4> blurred(const std::vector<float4>& image, int width, int height, float radius, bool vertical,
                            bool fastSampling)
{
    // A fresh runtime for each call keeps the fast and general runs from sharing anything a
    // sampler keeps between launches.
    gpu::CpuRuntime runtime;
    runtime.setFastSampling(fastSampling);
    ImagePair images(runtime, width, height, image);
    EXPECT_EQ(images.status(), cudaSuccess);
    EXPECT_EQ(runtime.launch(VITREL_KERNEL(blurProbeKernel), gpu::gridFor(width, height), gpu::imageBlock(), nullptr,
                             images.texture, images.surface, width, height, radius, vertical ? 1 : 0),
              cudaSuccess);
    return readArray(runtime, images.destination, width, height);
}

// Texels that differ from their neighbours; with `specials`, NaNs, infinities,
// subnormals and negative zeros among them.
std::vector<float4> blurTestImage(int width, int height, bool specials)
{
    // The specials are cycled in this order: NaN, both infinities, three times the smallest
    // subnormal, and negative zero.
    const float special[] = {NAN, INFINITY, -INFINITY, 3.0f * std::numeric_limits<float>::denorm_min(), -0.0f};
    std::vector<float4> image(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < image.size(); ++i) {
        const auto n = static_cast<long long>(i);
        // Each channel comes from the index through its own modulus. w runs from 1 down to 0 in
        // sixteenths, and z counts 0 to 12 and repeats.
        image[i] = float4{float(n * 7919 % 1000) / 997.0f - 0.3f, float(n * 104729 % 883) / 881.0f, float(n % 13),
                          1.0f - float(n * 31 % 17) / 16.0f};
        // With specials on, y at every 53rd texel from 7 and w at every 89th texel from 11 take
        // the next special in the cycle, so the two channels carry them at different places.
        if (specials && n % 53 == 7) image[i].y = special[(n / 53) % 5];
        if (specials && n % 89 == 11) image[i].w = special[(n / 89) % 5];
    }
    return image;
}

TEST(GaussianBlurTest, FastPathsGiveTheGeneralSamplersBitsForEverySizeRadiusAndValue)
{
    const struct {
        int width, height;
        float radius;
        bool specials;
    } cases[] = {
        {1, 1, 3.0f, false},
        {17, 1, 0.5f, true},
        {1, 31, 12.0f, true},
        {37, 23, 2.6f, true},
        {37, 23, 2.6f, false},
        {64, 9, 150.0f, false},
        {9, 64, 1e9f, true},
        {33, 20, INFINITY, false},
        {40, 40, 0.75f, true},
        {300, 2, 75.0f, false},
        // Past 2^15 pixels some taps fall between texel centres: those pixels take the general blur.
        {40000, 1, 1.0f, false},
    };
    for (const auto& c : cases) {
        const std::vector<float4> image = blurTestImage(c.width, c.height, c.specials);
        for (const bool vertical : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", radius " << c.radius
                                            << (vertical ? " vertical" : " horizontal"));
            const std::vector<float4> fast = blurred(image, c.width, c.height, c.radius, vertical, true);
            const std::vector<float4> general = blurred(image, c.width, c.height, c.radius, vertical, false);
            int differing = 0;
            // sameBits compares raw bytes. NaN results must match payload for payload, and +0
            // against -0 counts as a difference, which == would miss.
            for (size_t i = 0; i < fast.size(); ++i) differing += sameBits(fast[i], general[i]) ? 0 : 1;
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(GaussianBlurTest, TextureRewrittenBetweenLaunchesBlursItsNewTexels)
{
    // The fast path keeps results between calls: none may outlive its launch,
    // not even in a frame so small that one run of pixels covers it.
    const int width = 6, height = 1;
    const std::vector<float4> before = blurTestImage(width, height, false);
    const std::vector<float4> after = [&] {
        std::vector<float4> image = before;
        // Adding 1 to every x makes each blurred result differ from the one before it, so a result
        // kept from the previous launch would fail the comparison.
        for (float4& texel : image) texel.x += 1.0f;
        return image;
    }();
    gpu::CpuRuntime runtime;
    ImagePair images(runtime, width, height, before);
    ASSERT_EQ(images.status(), cudaSuccess);
    const size_t rowBytes = width * sizeof(float4);
    for (const bool vertical : {false, true}) {
        for (const std::vector<float4>* image : {&before, &after}) {
            // The same source array is overwritten in place before each launch, so the kernel sees
            // new texels through the same texture object.
            ASSERT_EQ(runtime.memcpy2DToArray(images.source, 0, 0, image->data(), rowBytes, rowBytes, height,
                                              gpu::cudaMemcpyHostToDevice),
                      cudaSuccess);
            ASSERT_EQ(runtime.launch(VITREL_KERNEL(blurProbeKernel), gpu::gridFor(width, height), gpu::imageBlock(),
                                     nullptr, images.texture, images.surface, width, height, 2.0f, vertical ? 1 : 0),
                      cudaSuccess);
            const std::vector<float4> out = readArray(runtime, images.destination, width, height);
            // The reference is a general blur in its own runtime, which can hold nothing from the
            // earlier launches.
            const std::vector<float4> general = blurred(*image, width, height, 2.0f, vertical, false);
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_TRUE(sameBits(out[i], general[i])) << vertical << " at " << i;
        }
    }
}

TEST(GaussianBlurTest, TapTableTakesOnlyPixelCentresWhoseTapsAllLandOnTexelCentres)
{
    glass_cpu::CentredTapTable table;
    for (const int pixel : {0, 1, 960, 1919}) EXPECT_EQ(table.pixelAt(pixelCentre(pixel, 1920), 1920, 300), pixel);
    // A coordinate one float step past a centre, one below 0, exactly 1.0, or NaN all yield -1.
    for (const float coordinate : {std::nextafter(pixelCentre(5, 1920), 1.0f), -0.25f, 1.0f, NAN})
        EXPECT_EQ(table.pixelAt(coordinate, 1920, 2), -1) << coordinate;
    // Along 40000 pixels the coordinates of pixel 20002's taps round off the texel centres.
    EXPECT_EQ(table.pixelAt(pixelCentre(20001, 40000), 40000, 2), 20001);
    EXPECT_EQ(table.pixelAt(pixelCentre(20002, 40000), 40000, 2), -1);
    // With the last argument 0 the same centre is accepted, so the rejection above comes from the
    // neighbouring taps, not from the pixel's own centre.
    EXPECT_EQ(table.pixelAt(pixelCentre(20002, 40000), 40000, 0), 20002);
}

// A blur of one bright pixel in a dark row shows the kernel's weights.
std::vector<float4> blurImpulse(int width, int height, float radius, bool vertical)
{
    std::vector<float4> image(static_cast<size_t>(width) * height, float4{0, 0, 0, 0});
    // For a column the width is 1, so (height / 2) * width is the middle row: index 20 of 41.
    const int centre = vertical ? (height / 2) * width : width / 2;
    image[centre] = float4{1.0f, 2.0f, -1.0f, 1.0f};
    return blurred(image, width, height, radius, vertical, true);
}

TEST(GaussianBlurTest, ImpulseSpreadsAsTheNormalisedGaussianInEachDirection)
{
    for (const float radius : {1.0f, 2.5f, 6.0f}) {
        for (const bool vertical : {false, true}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << (vertical ? " vertical" : " horizontal"));
            const int length = 41;
            const std::vector<float4> out = blurImpulse(vertical ? 1 : length, vertical ? length : 1, radius, vertical);
            // The taps reach ceil(2r) pixels; their weights are exp(-(3k/r)^2).
            double sum = 0.0;
            // For radius 1 the reach is 2 and the weight at k = 1 is exp(-9), about 1.23e-4. The
            // sum is then about 1.000247, and almost all of the impulse stays in the centre pixel.
            for (int k = -blurReach(radius); k <= blurReach(radius); ++k)
                sum += std::exp(-std::pow(3.0 * k / radius, 2));
            for (int i = 0; i < length; ++i) {
                const int k = i - length / 2;
                const double expected = std::exp(-std::pow(3.0 * k / radius, 2)) / sum;
                EXPECT_NEAR(out[i].x, expected, 2e-4) << k;
                EXPECT_NEAR(out[i].y, 2.0 * expected, 4e-4) << k;  // every channel alike
                EXPECT_NEAR(out[i].z, -expected, 2e-4) << k;
                // No tap reaches beyond ceil(2r), so these pixels must be exactly zero, not just
                // near it.
                if (std::abs(k) > blurReach(radius)) {
                    EXPECT_EQ(out[i].x, 0.0f) << k;
                }
            }
        }
    }
}

TEST(GaussianBlurTest, HalfPixelRadiusKeepsTheCentreAndSmallerPassesThrough)
{
    // At radius 0.5 the reach is 1, and the tap at k = 1 has t = 3 * 1 / 0.5 = 6, where
    // gaussianWeight gives 0, so the centre keeps exactly 1. Radii 0.3 and NaN fail blurApplies
    // and pass the image through.
    for (const float radius : {0.5f, 0.3f, NAN}) {
        const std::vector<float4> out = blurImpulse(9, 1, radius, false);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i].x, i == 4 ? 1.0f : 0.0f) << radius << " at " << i;
    }
}

TEST(GaussianBlurTest, BordersRepeatTheEdgePixel)
{
    // A ramp blurred at its end: the clamped taps read the edge value, so a
    // constant run stays constant and the end pixel moves toward its neighbours only.
    const int width = 12;
    std::vector<float4> image(width);
    // Pixels 0 to 5 hold 3. From x = 6 the value climbs by one per pixel, reaching 9 at x = 11.
    for (int x = 0; x < width; ++x) image[x] = float4{x < 6 ? 3.0f : 3.0f + (x - 5), 0, 0, 0};
    gpu::CpuRuntime runtime;
    ImagePair images(runtime, width, 1, image);
    ASSERT_EQ(runtime.launch(VITREL_KERNEL(blurProbeKernel), gpu::gridFor(width, 1), gpu::imageBlock(), nullptr,
                             images.texture, images.surface, width, 1, 2.0f, 0),
              cudaSuccess);
    const std::vector<float4> out = readArray(runtime, images.destination, width, 1);
    // At radius 2 the reach is 4, so pixels 0 and 1 read only pixels 0 to 5 and clamped copies of
    // pixel 0, all equal to 3.
    EXPECT_NEAR(out[0].x, 3.0f, 1e-6f);
    EXPECT_NEAR(out[1].x, 3.0f, 1e-6f);
    // Pixel 11 (value 9) reads 9 on its right through the clamp and 8, 7, 6, 5 on its left. With
    // weight exp(-2.25), about 0.105, one step away, it lands near 8.91.
    EXPECT_LT(out[width - 1].x, image[width - 1].x);
    EXPECT_GT(out[width - 1].x, image[width - 2].x);
}

TEST(GradientTest, HalfTheCentralDifferenceWithClampedBorders)
{
    // Height z = x^2 + 10 y on a 5 x 4 image.
    const int width = 5, height = 4;
    std::vector<float4> image;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.push_back(float4{0, 0, float(x * x + 10 * y), 0});
    gpu::CpuRuntime runtime;
    ImagePair images(runtime, width, height, image);
    ASSERT_EQ(runtime.launch(VITREL_KERNEL(gradientProbeKernel), gpu::gridFor(width, height), gpu::imageBlock(),
                             nullptr, images.texture, images.surface, width, height),
              cudaSuccess);
    const std::vector<float4> out = readArray(runtime, images.destination, width, height);
    auto z = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return float(x * x + 10 * y);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At x = 2 the result is (9 - 1) / 2 = 4. At x = 0 the left tap clamps to x = 0,
            // giving (1 - 0) / 2 = 0.5. In y, interior rows give 10 and the first and last rows 5.
            // The heights are small integers, so every value is exact and EXPECT_EQ holds.
            EXPECT_EQ(out[y * width + x].x, (z(x + 1, y) - z(x - 1, y)) * 0.5f) << x << "," << y;
            EXPECT_EQ(out[y * width + x].y, (z(x, y + 1) - z(x, y - 1)) * 0.5f) << x << "," << y;
        }
    }
}

TEST(NoiseTest, SimplexVanishesOnTheLatticeAndStaysBounded)
{
    // The simplex vertices lie where the coordinates are integers summing to 0.
    for (int i = -3; i <= 3; ++i) EXPECT_EQ(simplex3D(make_float3(float(i), float(2 * i), float(-3 * i))), 0.0f) << i;

    float lowest = 0.0f, highest = 0.0f;
    double mean = 0.0;
    int count = 0;
    for (float x = -4.0f; x < 4.0f; x += 0.173f) {
        for (float y = -4.0f; y < 4.0f; y += 0.131f) {
            const float n = simplex3D(make_float3(x, y, 0.37f * x - y));
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            mean += n;
            ++count;
        }
    }
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, -0.5f);  // it does vary
    EXPECT_GT(highest, 0.5f);
    EXPECT_NEAR(mean / count, 0.0, 0.1);
}

TEST(NoiseTest, NoiseIsContinuousAcrossSimplexBoundaries)
{
    // Steps of 1e-3 change the noise by little everywhere, including where the
    // simplex and its corner ordering change.
    const float step = 1e-3f;
    float largestJump = 0.0f;
    for (float x = -2.0f; x < 2.0f; x += step) {
        const float3 p = make_float3(x, 0.61f * x + 0.2f, 0.5f - 0.3f * x);
        const float3 q = make_float3(x + step, 0.61f * (x + step) + 0.2f, 0.5f - 0.3f * (x + step));
        // Both points move along one line, so the largest difference bounds how fast the noise
        // changes along it: under 0.02 for each 1e-3 step.
        largestJump = std::max(largestJump, std::fabs(simplex3D(q) - simplex3D(p)));
    }
    EXPECT_LT(largestJump, 0.02f);
}

TEST(NoiseTest, FbmAddsOctavesOfHalvingAmplitude)
{
    const float2 position = make_float2(1.37f, -0.42f);
    const float z = 0.25f;
    // With no octaves the sum is 0, which 0.5 * sum + 0.5 maps to the midpoint.
    EXPECT_EQ(fbm(position, 0, 2.0f, z), 0.5f);
    const float one = simplex3D(make_float3(position.x, position.y, z));
    EXPECT_EQ(fbm(position, 1, 2.0f, z), static_cast<float>(0.5 * (0.5f * one) + 0.5));
    const float two = simplex3D(make_float3(3.0f * position.x, 3.0f * position.y, 3.0f * z));
    // The second octave multiplies position and z by the lacunarity, 3 here, and halves the
    // amplitude to 0.25.
    EXPECT_EQ(fbm(position, 2, 3.0f, z), static_cast<float>(0.5 * (0.5f * one + 0.25f * two) + 0.5));
    // The amplitudes 0.5, 0.25 and so on add to less than 1, so with simplex noise in [-1, 1] the
    // mapped sum stays within [0, 1].
    for (int octaves = 1; octaves <= 8; ++octaves) {
        const float n = fbm(position, octaves, 2.0f, z);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
    }
}

TEST(NoiseTest, HashIsAFractionThatDependsOnEveryCoordinate)
{
    const float base = noise3D(make_float3(3.0f, 5.0f, 7.0f));
    EXPECT_GE(base, 0.0f);
    EXPECT_LT(base, 1.0f);
    // Moving any one coordinate by 1 changes the hash, and the same point hashes to the same value
    // again.
    EXPECT_NE(noise3D(make_float3(4.0f, 5.0f, 7.0f)), base);
    EXPECT_NE(noise3D(make_float3(3.0f, 6.0f, 7.0f)), base);
    EXPECT_NE(noise3D(make_float3(3.0f, 5.0f, 8.0f)), base);
    EXPECT_EQ(noise3D(make_float3(3.0f, 5.0f, 7.0f)), base);
}

}  // namespace
