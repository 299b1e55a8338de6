// tests/render/fixtures/many_resources.xml: seventeen bundled textures that
// all load, one more than the kernel block holds.
#include "LinkedEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gpu/Backends.h"
#include "render/KernelArguments.h"

namespace {

using namespace vitrel;

TEST(ManyBundledResourcesTest, TheBlockCarriesTheFirstSixteenAndWarnsAtEveryRun)
{
    vitrel_test::LinkedEffect linked;
    GenericEffect& effect = vitrel_test::genericEffectOf(linked.createInstance());
    // Loads all seventeen fixture textures onto the CPU runtime. The test stops here if loading
    // fails, since every later check needs them.
    ASSERT_TRUE(effect.loadBundledResources(gpu::cpuRuntime(), nullptr));
    BundledResources block{};
    effect.populateBundledResources(block);
    // Populating twice into a reset block shows that each run warns again and that the second run
    // does not append to what the first left.
    block = BundledResources{};
    effect.populateBundledResources(block);

    // The block stops at its capacity of 16, so ramp0 to ramp15 are carried in order and ramp16 is
    // dropped.
    ASSERT_EQ(block.resourceCount, MAX_BUNDLED_RESOURCES);
    for (int i = 0; i < MAX_BUNDLED_RESOURCES; ++i) {
        EXPECT_EQ(block.resources[i].name, "ramp" + std::to_string(i));
        EXPECT_NE(block.resources[i].textureObject, 0u);
    }
    const std::vector<std::string> log = vitrel_test::logOf("Many Resources Fixture");
    // Counts log lines that start with the prefix; rfind at position 0 is a starts-with test.
    const auto count = [&](const std::string& prefix) {
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    // Loading ran once, so its summary appears once, while the two lines below each appear once
    // per populate call.
    EXPECT_EQ(count("[INFO] Loaded 17/17 bundled resources successfully"), 1);
    EXPECT_EQ(count("[ERROR] Populating bundled resource 'ramp15'"), 2);
    EXPECT_EQ(count("[ERROR] Populating bundled resource 'ramp16'"), 0);
    EXPECT_EQ(count("[ERROR] WARNING: 17 bundled resources exceed MAX_BUNDLED_RESOURCES (16), truncated"), 2);
}

}  // namespace
