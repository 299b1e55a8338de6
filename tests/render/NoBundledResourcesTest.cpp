// tests/render/fixtures/parameters.xml declares no bundled textures.
#include "LinkedEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gpu/Backends.h"
#include "render/KernelArguments.h"

namespace {

using namespace vitrel;

TEST(NoBundledResourcesTest, LoadingFindsNothingOnceAndTheBlockCarriesNone)
{
    vitrel_test::LinkedEffect linked;
    GenericEffect& effect = vitrel_test::genericEffectOf(linked.createInstance());
    // Loading with nothing declared succeeds, and so does a second call, which does not log again.
    EXPECT_TRUE(effect.loadBundledResources(gpu::cpuRuntime(), nullptr));
    EXPECT_TRUE(effect.loadBundledResources(gpu::cpuRuntime(), nullptr));
    BundledResources block{};
    // A nonzero count shows that populating resets the block instead of leaving stale entries.
    block.resourceCount = 5;  // whatever a previous run left
    effect.populateBundledResources(block);
    EXPECT_EQ(block.resourceCount, 0);

    const std::vector<std::string> log = vitrel_test::logOf("Parameters Fixture");
    // std::count matches whole lines exactly. One match proves the second load stayed silent.
    EXPECT_EQ(std::count(log.begin(), log.end(), "[DEBUG] No bundled resources to load"), 1);
}

}  // namespace
