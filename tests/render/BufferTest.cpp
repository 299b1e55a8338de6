// The buffer pool, the ping-pong managers and the result buffers on the CPU
// backend, where every allocation and copy follows CUDA's rules.

#include <gtest/gtest.h>

#include "gpu/Backends.h"
#include "render/BufferPool.h"
#include "render/RenderBufferManager.h"
#include "render/ResultBuffers.h"

namespace {

using namespace vitrel;

gpu::Runtime& cpu()
{
    return gpu::cpuRuntime();
}

const void* address(int n)
{
    static char addresses[64];
    return &addresses[n];
}

TEST(BufferPoolTest, CapacityFollowsTheBudget)
{
    const struct {
        int width, height;
        std::size_t pipelines, expected;
    } cases[] = {
        {1920, 1080, 3, 16},  // 31 MB ping-pong, 124 MB an entry
        {3840, 2160, 3, 4},   // 504 MB an entry: 3, raised to the minimum
        {100, 100, 3, 16},    // under 1 MB
        {1920, 1080, 0, 16},  // an instance's first render, before its result buffers
        {8192, 8192, 1, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BufferPool::calculateMaxPoolSize(c.width, c.height, c.pipelines), c.expected)
            << c.width << "x" << c.height << " with " << c.pipelines << " pipelines";
    }
}

TEST(BufferPoolTest, HitsReuseAManagerAndAFullPoolEvictsTheLeastRecentlyUsed)
{
    BufferPool pool;
    // 3840 x 2160 with three result buffers: capacity 4.
    const auto request = [&](int n) { return pool.getOrCreateBufferMgr(cpu(), address(n), 3840, 2160, 3); };
    RenderBufferManager* first = request(1);
    request(2);
    EXPECT_EQ(request(1), first);
    request(3);
    EXPECT_EQ(pool.size(), 3u);

    // A kept manager keeps its images; a recreated one starts uninitialised.
    for (int n = 1; n <= 4; ++n) ASSERT_TRUE(request(n)->initializeCUDA(4, 4, address(n), 1));
    request(1);  // P2 is now the least recently used
    request(5);
    EXPECT_EQ(pool.size(), 4u);
    EXPECT_TRUE(request(1)->isInitialized());
    EXPECT_TRUE(request(3)->isInitialized());
    EXPECT_TRUE(request(4)->isInitialized());
    EXPECT_FALSE(request(2)->isInitialized());
    EXPECT_EQ(pool.size(), 4u);
}

TEST(RenderBufferManagerTest, PassesAlternateBetweenTheTwoImages)
{
    RenderBufferManager manager(cpu());
    EXPECT_EQ(manager.getInputTexture(1), 0u);  // not initialised
    ASSERT_TRUE(manager.initializeCUDA(17, 3, address(0), 4));
    EXPECT_EQ(manager.getInputTexture(0), 0u);
    const TextureHandle a = manager.getInputTexture(1);
    const TextureHandle b = manager.getInputTexture(2);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(manager.getInputTexture(3), a);
    EXPECT_EQ(manager.getOutputSurface(0), manager.getOutputSurface(2));
    EXPECT_EQ(manager.getOutputSurface(3), manager.getOutputSurface(1));
    EXPECT_NE(manager.getOutputSurface(0), manager.getOutputSurface(1));

    // Same size, other pass count: the same images.
    ASSERT_TRUE(manager.initializeCUDA(17, 3, address(0), 13));
    EXPECT_EQ(manager.getInputTexture(1), a);
    // Another size: new images.
    ASSERT_TRUE(manager.initializeCUDA(18, 3, address(0), 13));
    EXPECT_NE(manager.getInputTexture(1), a);
    EXPECT_EQ(manager.getWidth(), 18);
}

TEST(ResultBuffersTest, ReusedWhileSizeAndCountStayReallocatedOtherwise)
{
    ResultBuffers results;
    results.ensure(cpu(), 64, 32, 3);
    EXPECT_EQ(results.pipelineCount(), 3u);
    std::map<std::string, TextureHandle> first;
    results.addTextures(first);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_TRUE(first.count("effectOutput") && first.count("pipelineOutput_2"));

    results.ensure(cpu(), 64, 32, 3);
    std::map<std::string, TextureHandle> again;
    results.addTextures(again);
    EXPECT_EQ(again, first);

    results.ensure(cpu(), 64, 32, 2);
    std::map<std::string, TextureHandle> fewer;
    results.addTextures(fewer);
    EXPECT_EQ(fewer.size(), 3u);
    EXPECT_NE(fewer["effectOutput"], first["effectOutput"]);

    results.ensure(cpu(), 65, 32, 2);
    std::map<std::string, TextureHandle> wider;
    results.addTextures(wider);
    EXPECT_NE(wider["pipelineOutput_0"], fewer["pipelineOutput_0"]);
    EXPECT_EQ(results.pipelineBuffer(1).width(), 65);
    EXPECT_EQ(results.pipelineBuffer(2).data, nullptr);
}

TEST(ResultBuffersTest, FeedbackNeedsAnExistingProcessResult)
{
    ResultBuffers results;
    EXPECT_FALSE(results.copyPipelineToEffectOutput(0, nullptr));
    results.ensure(cpu(), 4, 2, 2);
    EXPECT_TRUE(results.copyPipelineToEffectOutput(1, nullptr));
    EXPECT_FALSE(results.copyPipelineToEffectOutput(2, nullptr));
    EXPECT_FALSE(results.copyPipelineToEffectOutput(-1, nullptr));
}

}  // namespace
