// The jump-flooding distance field against a brute-force search for the
// nearest edge pixel.

#include <cmath>
#include <limits>

#include "KernelRunner.h"

namespace glass_test {
namespace {

constexpr int jfaExecutions = 13;

// Alpha 1 inside a disc and a bar, 0 elsewhere; one NaN pixel counts as outside.
Image shapes(int width, int height)
{
    return Image(width, height, [](int x, int y) {
        const bool disc = std::hypot(x - 14.5, y - 15.0) < 9.0;
        const bool bar = x >= 30 && x < 44 && y >= 24 && y < 29;
        const float a = disc || bar ? 1.0f : 0.0f;
        return float4{0.2f, 0.4f, 0.6f, x == 40 && y == 5 ? NAN : a};
    });
}

bool inside(const Image& heightMap, int x, int y, float threshold)
{
    return heightMap.at(x, y).w >= threshold;
}

// Edge pixels: a neighbour inside the frame lies on the other side of the threshold.
std::vector<std::pair<int, int>> edgePixels(const Image& heightMap, float threshold)
{
    std::vector<std::pair<int, int>> edges;
    for (int y = 0; y < heightMap.height; ++y) {
        for (int x = 0; x < heightMap.width; ++x) {
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < heightMap.width && ny < heightMap.height)
                        edge |= inside(heightMap, nx, ny, threshold) != inside(heightMap, x, y, threshold);
                }
            if (edge) edges.emplace_back(x, y);
        }
    }
    return edges;
}

struct Field {
    Image result;
    Image heightMap;
    Image source;
};

Field distanceField(const Image& heightMap, AnimatedParameters params)
{
    KernelRunner runner;
    const Image source(heightMap.width, heightMap.height, [](int x, int y) {
        return float4{float(x), float(y), 0.5f, 0.25f + 0.01f * x};
    });
    const SourceConnections sources = KernelRunner::sources({runner.upload(source), runner.upload(heightMap)});
    params.boolValues[GLASS_BEVEL_ENABLE] = 1;
    Image result = runner.process(VITREL_KERNEL(jfa_coreKernel), heightMap.width, heightMap.height, jfaExecutions, 0,
                                  sources, params);
    return {result, heightMap, source};
}

TEST(JfaCoreKernelTest, DistancesMatchTheNearestEdgePixelWithinWhatFloodingMisses)
{
    const int width = 48, height = 40;
    const float threshold = 0.5f;
    const Field field = distanceField(shapes(width, height), documentDefaults());
    const auto edges = edgePixels(field.heightMap, threshold);
    ASSERT_GT(edges.size(), 40u);

    int exact = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            double nearest = std::numeric_limits<double>::max();
            for (const auto& [ex, ey] : edges) nearest = std::min(nearest, std::hypot(double(x - ex), double(y - ey)));
            const float4 p = field.result.at(x, y);
            const double distance = std::fabs(p.z);
            // The seed is an edge pixel's centre, and the distance is measured to it.
            const int seedX = int(std::lround(p.x * width - 0.5)), seedY = int(std::lround(p.y * height - 0.5));
            const bool seedIsEdge = std::find(edges.begin(), edges.end(), std::make_pair(seedX, seedY)) != edges.end();
            EXPECT_TRUE(seedIsEdge);
            const double toSeed = std::hypot(double(x - seedX), double(y - seedY));
            // An edge pixel keeps 0.001 from seeding, or 0 once a neighbour hands its seed back.
            if (toSeed == 0.0) {
                EXPECT_TRUE(distance == 0.0 || distance == 0.001f) << distance;
            } else {
                EXPECT_NEAR(distance, toSeed, 1e-3);
            }
            EXPECT_GE(distance, nearest - 1e-3);
            EXPECT_LE(distance, nearest + 1.5);
            exact += distance <= nearest + 1e-3;
            EXPECT_EQ(std::signbit(p.z), inside(field.heightMap, x, y, threshold));
            EXPECT_EQ(p.w, field.source.at(x, y).w);  // the Source alpha rides along
        }
    }
    EXPECT_GT(exact, width * height * 95 / 100);
}

TEST(JfaCoreKernelTest, FrameWithoutEdgeFindsNoSeed)
{
    // An unconnected HeightMap reads as opaque black: all glass, no edge.
    const Field field = distanceField(Image(20, 12, float4{0, 0, 0, 1}), documentDefaults());
    for (const float4& p : field.result.pixels) {
        EXPECT_EQ(p.x, -2.0f);
        EXPECT_EQ(p.y, -2.0f);
        EXPECT_EQ(p.z, -1e10f);
    }
}

TEST(JfaCoreKernelTest, EdgePixelsSeedThemselvesAtBothSidesOfTheBoundary)
{
    // After seeding alone, the columns either side of a vertical boundary hold
    // their own centres at +-0.001; pixels further away hold no seed yet.
    const int width = 8, height = 3;
    const Image heightMap(width, height, [](int x, int) { return float4{0, 0, 0, x < 4 ? 1.0f : 0.0f}; });
    KernelRunner runner;
    AnimatedParameters params = documentDefaults();
    params.boolValues[GLASS_BEVEL_ENABLE] = 1;
    const Image seeded =
        runner.pass(VITREL_KERNEL(jfa_coreKernel), width, height, 0, 0,
                    KernelRunner::sources({runner.upload(heightMap), runner.upload(heightMap)}), params);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float4 p = seeded.at(x, y);
            if (x == 3 || x == 4) {
                EXPECT_EQ(p.x, (x + 0.5f) / width);
                EXPECT_EQ(p.z, x == 3 ? -0.001f : 0.001f);
            } else {
                EXPECT_EQ(p.x, -2.0f);
                EXPECT_EQ(p.z, x < 4 ? -1e10f : 1e10f);
            }
        }
    }
}

// The CPU reads neighbours straight from the texels when it can tell which
// texel a read lands on, and computes runs of pixels of a row together; the
// results must be the texture reads' bit for bit, at the frame sizes where
// that stops, with a HeightMap of another size and where rows end inside a
// run. NaN alphas (a signalling one in the Source, which reads return quiet)
// count as outside and ride along.
TEST(JfaCoreKernelTest, DirectNeighbourReadsMatchTextureReads)
{
    for (const DirectReadCase& c : directReadCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Image heightMap(c.imageWidth, c.imageHeight, [](int x, int y) {
            const float alpha = (x / 700 + y / 700 + x % 5 + y) % 3 == 0 ? 1.0f : 0.0f;
            return float4{0, 0, 0, (x + 2 * y) % 13 == 0 ? NAN : alpha};
        });
        const Image source(c.width, c.height, [](int x, int y) {
            return float4{0, 0, 0, (x + y) % 11 == 0 ? std::numeric_limits<float>::signaling_NaN() : 0.001f * (x + y)};
        });
        expectSamplingPathsAgree([&](KernelRunner& runner) {
            AnimatedParameters params = documentDefaults();
            params.boolValues[GLASS_BEVEL_ENABLE] = 1;
            return runner.process(VITREL_KERNEL(jfa_coreKernel), c.width, c.height, jfaExecutions, 0,
                                  KernelRunner::sources({runner.upload(source), runner.upload(heightMap)}), params);
        });
    }
}

TEST(JfaCoreKernelTest, WithoutBevelEveryExecutionCopiesTheSource)
{
    const int width = 19, height = 7;
    KernelRunner runner;
    const Image source(width, height, [](int x, int y) { return float4{x * 0.1f, y * 0.3f, -1.0f, 0.5f}; });
    const SourceConnections sources =
        KernelRunner::sources({runner.upload(source), runner.upload(shapes(width, height))});
    const Image result =
        runner.process(VITREL_KERNEL(jfa_coreKernel), width, height, jfaExecutions, 0, sources, documentDefaults());
    for (size_t i = 0; i < source.pixels.size(); ++i) EXPECT_TRUE(sameBits(result.pixels[i], source.pixels[i])) << i;
}

}  // namespace
}  // namespace glass_test
