// Start-up of a plug-in built from tests/framework/fixtures/entry.xml and
// linked into this executable. Each test runs in a fresh process (CTest),
// so the first entry-point call below is the process's first.
#include "definition/XMLEffectDefinition.h"
#include "framework/EffectDefinitionRegistry.h"
#include "log/Logger.h"
#include "LogLines.h"
#include "ofx/api/ofx_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace vitrel;

extern "C" int OfxGetNumberOfPlugins(void);
extern "C" OfxPlugin* OfxGetPlugin(int nth);

namespace {

using vitrel_test::containsInOrder;
using vitrel_test::readLines;

const std::string kLogPath = "/tmp/vitrel_fixture_entry_plugin_log.txt";
// The test expects the logger to keep the previous session's log under this name once logging
// starts.
const std::string kOldPath = "/tmp/vitrel_fixture_entry_plugin_log.old";

TEST(PluginEntryTest, FirstCallLogsTheStartUpAndOffersOnePlugin)
{
    // The stale copy is removed and the log seeded with one line, so finding exactly that line
    // under kOldPath shows the old log was moved aside at start-up.
    std::remove(kOldPath.c_str());
    std::ofstream(kLogPath) << "previous session\n";

    // The first call starts up the plug-in; the repeated call must give the same count without
    // building a second factory, as the last check confirms.
    ASSERT_EQ(OfxGetNumberOfPlugins(), 1);
    EXPECT_EQ(OfxGetNumberOfPlugins(), 1);
    const OfxPlugin* plugin = OfxGetPlugin(0);
    ASSERT_NE(plugin, nullptr);
    EXPECT_STREQ(plugin->pluginApi, "OfxImageEffectPluginAPI");
    EXPECT_EQ(plugin->apiVersion, 1);
    EXPECT_STREQ(plugin->pluginIdentifier, "com.quorvel.vitrel_fixture_entry");
    EXPECT_EQ(plugin->pluginVersionMajor, 1u);
    EXPECT_EQ(plugin->pluginVersionMinor, 0u);
    // Index 1 is past the single plug-in and yields null.
    EXPECT_EQ(OfxGetPlugin(1), nullptr);

    // The definition is registered under the effect's display name, which differs from the
    // identifier used in the log and the plug-in record.
    const XMLEffectDefinition* registered = EffectDefinitionRegistry::getDefinition("Entry Fixture");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->getCategory(), "Vitrel Tests");

    Logger::getInstance().flush();
    EXPECT_EQ(readLines(kOldPath), std::vector<std::string>{"previous session"});
    const std::vector<std::string> lines = readLines(kLogPath);
    // Only line starts are matched and other lines may come between them, so the session time
    // after its label is left unchecked.
    EXPECT_TRUE(containsInOrder(
        lines, {
                   "=== vitrel_fixture_entry Plugin Session Started ===",
                   "Session time: ",
                   "Log file: /tmp/vitrel_fixture_entry_plugin_log.txt",
                   "Debug level: INFO",
                   "[INFO] Creating factory for effect: vitrel_fixture_entry",
                   "[INFO] XML path: "
                   "/usr/OFX/Plugins/vitrel_fixture_entry.ofx.bundle/Contents/effects/vitrel_fixture_entry.xml",
                   "[INFO] Loaded XML from embedded binary (release build)",
                   "[INFO] Debug level set from XML: debug",
                   "[DEBUG] EffectDefinitionRegistry registered definition for 'Entry Fixture'",
                   "[DEBUG] Registered XML definition for 'Entry Fixture' with EffectDefinitionRegistry",
                   "[DEBUG] GenericEffectFactory::constructor finishing",
               }));
    // One factory for the whole process, however often the host asks.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[DEBUG] GenericEffectFactory::constructor finishing"), 1);
}

}  // namespace
