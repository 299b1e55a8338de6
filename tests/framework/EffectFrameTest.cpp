#include "definition/XMLEffectDefinition.h"
#include "framework/EffectDefinitionRegistry.h"
#include "framework/GenericEffectFactory.h"
#include "framework/PluginEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace vitrel;

namespace {

TEST(EffectDefinitionRegistryTest, KeepsTheLatestDefinitionPerNameUntilCleared)
{
    const XMLEffectDefinition first;
    const XMLEffectDefinition second;
    const XMLEffectDefinition other;
    EffectDefinitionRegistry::registerDefinition("registry glass", &first);
    EffectDefinitionRegistry::registerDefinition("registry glass", &second);
    EffectDefinitionRegistry::registerDefinition("registry other", &other);
    EffectDefinitionRegistry::registerDefinition("registry other", nullptr);

    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("registry glass"), &second);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("registry other"), &other);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("registry unknown"), nullptr);

    EffectDefinitionRegistry::clear();
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("registry glass"), nullptr);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("registry other"), nullptr);
}

TEST(GenericEffectFactoryTest, IdentifierIsTheDefinitionFileNameWithoutExtension)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/OFX/Plugins/vitrel_v4.ofx.bundle/Contents/effects/vitrel_v4.xml", "com.quorvel.vitrel_v4"},
        {"glass", "com.quorvel.glass"},
        {"effects/glass.v2.xml", "com.quorvel.glass.v2"},
        {"C:\\Plugins\\effects\\glass.xml", "com.quorvel.glass"},
        {"a\\b/c\\glass.xml", "com.quorvel.glass"},
        {"effects.d/glass", "com.quorvel.glass"},
    };
    for (const auto& [path, identifier] : cases) {
        EXPECT_EQ(GenericEffectFactory::generatePluginIdentifier(path), identifier) << path;
    }
}

TEST(PluginEntryTest, EffectNameLosesOnlyAPairOfEnclosingQuotes)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"vitrel_v4\"", "vitrel_v4"},
        {"vitrel_v4", "vitrel_v4"},
        {"\"vitrel_v4", "\"vitrel_v4"},
        {"vitrel_v4\"", "vitrel_v4\""},
        {"\"", "\""},
        {"\"\"", ""},
    };
    for (const auto& [constant, name] : cases) {
        EXPECT_EQ(unquoteEffectName(constant), name) << constant;
    }
}

}  // namespace
