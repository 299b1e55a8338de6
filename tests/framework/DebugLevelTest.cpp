// The document's debug_level as the factory and then an effect instance apply
// it, and which lines reach the log. Built once per case from
// fixtures/debug_level.xml.in, with the case's expectations as definitions:
//   DEBUG_LEVEL_CASE        the case's name, part of the effect name
//   FACTORY_LEVEL           the log level once the factory is built
//   FACTORY_SETS_LEVEL      whether the factory logs "Debug level set from XML"
//   INSTANCE_LEVEL          the log level once an instance is built
#include "LinkedEffect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace vitrel;

namespace {

using vitrel_test::hasLineStartingWith;
using vitrel_test::logOf;

const std::string kCase = DEBUG_LEVEL_CASE;
const std::string kBundle = "vitrel_fixture_debug_" + kCase;
const std::string kEffect = "Debug Level " + kCase;

TEST(DebugLevelTest, FactoryThenInstanceApplyTheDocumentLevel)
{
    for (const std::string& name : {kBundle, kEffect}) {
        std::remove(("/tmp/" + name + "_plugin_log.txt").c_str());
        std::remove(("/tmp/" + name + "_plugin_log.old").c_str());
    }

    vitrel_test::LinkedEffect linked;
    Logger& log = Logger::getInstance();
    EXPECT_EQ(log.getDebugLevel(), static_cast<LogLevel>(FACTORY_LEVEL));
    const std::vector<std::string> entryLog = logOf(kBundle);
    EXPECT_EQ(hasLineStartingWith(entryLog, "[INFO] Debug level set from XML: "), FACTORY_SETS_LEVEL != 0);
    EXPECT_EQ(hasLineStartingWith(entryLog, "[DEBUG] GenericEffectFactory::constructor finishing"), FACTORY_LEVEL == 2);
    EXPECT_EQ(hasLineStartingWith(entryLog, "[INFO] GenericEffectFactory::describe completed successfully"),
              FACTORY_LEVEL >= 1);

    host::EffectInstance& instance = linked.createInstance();
    EXPECT_EQ(log.getDebugLevel(), static_cast<LogLevel>(INSTANCE_LEVEL));
    linked.plugin.destroyInstance(instance);
    const std::vector<std::string> effectLog = logOf(kEffect);
    const char* const levelNames[] = {"ERROR", "INFO", "DEBUG"};
    ASSERT_GE(effectLog.size(), 4u);
    EXPECT_EQ(effectLog[3], std::string("Debug level: ") + levelNames[INSTANCE_LEVEL]);
    EXPECT_EQ(hasLineStartingWith(effectLog, "[DEBUG] XML debug level: "), INSTANCE_LEVEL == 2);
    EXPECT_EQ(hasLineStartingWith(effectLog, "[DEBUG] GenericEffect constructor completed"), INSTANCE_LEVEL == 2);
    // Errors reach the log at every level.
    EXPECT_TRUE(hasLineStartingWith(effectLog, "[ERROR] 🔴 GenericEffect destroyed"));
}

}  // namespace
