/*
 * Three independent tests of framework pieces, each feeding fixed inputs and checking the results:
 * the definition registry, through its lookups and the lines it writes to a log file of its own;
 * the factory's plugin identifier built from a definition path; and the unquoting of an effect
 * name constant. The registry test points the shared Logger at a name of its own before acting and
 * at a second name afterwards, then removes the files of both names.
 */
#include "definition/XMLEffectDefinition.h"
#include "framework/EffectDefinitionRegistry.h"
#include "framework/GenericEffectFactory.h"
#include "framework/PluginEntry.h"
#include "log/Logger.h"
#include "LogLines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace vitrel;

namespace {

TEST(EffectDefinitionRegistryTest, KeepsTheLatestDefinitionPerNameUntilCleared)
{
    // The process id in the name gives each process its own /tmp log file, so concurrent runs
    // neither mix their lines nor delete each other's file.
    const std::string logName = "EffectDefinitionRegistryTest " + std::to_string(::getpid());
    // The four registration lines checked below are tagged [DEBUG], so the logger is raised to
    // DEBUG before any registration.
    Logger::getInstance().setDebugLevel(LogLevel::DEBUG);
    Logger::getInstance().setEffectName(logName);
    // The registry is handed the addresses of these locals and returns those same pointers, so
    // they must outlive every lookup up to clear().
    const XMLEffectDefinition first;
    const XMLEffectDefinition second;
    const XMLEffectDefinition other;
    EffectDefinitionRegistry::registerDefinition("registry glass", &first);
    // Registering a name again replaces the earlier entry: the lookup then returns &second, not
    // &first.
    EffectDefinitionRegistry::registerDefinition("registry glass", &second);
    EffectDefinitionRegistry::registerDefinition("registry other", &other);
    // A null definition is refused with an ERROR line and leaves the earlier &other registered
    // under the name.
    EffectDefinitionRegistry::registerDefinition("registry other", nullptr);

    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("registry glass"), &second);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("registry other"), &other);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("registry unknown"), nullptr);

    // After clear() every name looks up as nullptr, the same as a name that was never registered.
    EffectDefinitionRegistry::clear();
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("registry glass"), nullptr);
    EXPECT_EQ(EffectDefinitionRegistry::getDefinition("registry other"), nullptr);

    // Flushing writes the buffered lines to the file before it is read back.
    Logger::getInstance().flush();
    const std::string logPath = "/tmp/" + logName + "_plugin_log.txt";
    EXPECT_TRUE(vitrel_test::containsWholeLinesInOrder(
        vitrel_test::readLines(logPath),
        {
            "[DEBUG] EffectDefinitionRegistry registered definition for 'registry glass'",
            "[DEBUG] EffectDefinitionRegistry registered definition for 'registry glass'",
            "[DEBUG] EffectDefinitionRegistry registered definition for 'registry other'",
            "[ERROR] EffectDefinitionRegistry::registerDefinition called with null definition for registry other",
        }));
    // Moving the logger to a second name stops it writing to the file that is removed next; the
    // second name's files are removed as well.
    Logger::getInstance().setEffectName(logName + " done");
    for (const std::string& name : {logName, logName + " done"}) {
        std::remove(("/tmp/" + name + "_plugin_log.txt").c_str());
        std::remove(("/tmp/" + name + "_plugin_log.old").c_str());
    }
}

TEST(GenericEffectFactoryTest, IdentifierIsTheDefinitionFileNameWithoutExtension)
{
    // The identifier is "com.quorvel." plus the last path part after either '/' or '\\', with only
    // its final extension dropped: "glass.v2.xml" gives "glass.v2", and "effects.d/glass" shows
    // that a dot in a directory name is not treated as an extension.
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
    // Quotes are removed only when one opens the string and another closes it, so a lone quote at
    // either end stays, a single quote character stays, and two quotes give the empty name.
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
