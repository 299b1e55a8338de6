// A plug-in built from a document that does not parse
// (tests/framework/fixtures/unparsable.xml), linked into this executable.
#include "log/Logger.h"
#include "LogLines.h"
#include "ofx/api/ofx_api.h"

#include <gtest/gtest.h>

#include <string>

using namespace vitrel;

// The entry points are declared with C linkage so the test calls the ones linked into this
// executable.
extern "C" int OfxGetNumberOfPlugins(void);
extern "C" OfxPlugin* OfxGetPlugin(int nth);

namespace {

TEST(PluginEntryFailureTest, AnUnparsableDocumentOffersNoPluginAndSaysWhy)
{
    EXPECT_EQ(OfxGetNumberOfPlugins(), 0);
    EXPECT_EQ(OfxGetPlugin(0), nullptr);

    // Flushing first makes buffered log lines reach the file the test then opens.
    Logger::getInstance().flush();
    const std::string log = vitrel_test::readText("/tmp/vitrel_fixture_unparsable_plugin_log.txt");
    EXPECT_NE(log.find("[ERROR] Failed to parse embedded XML: Effect must have a <pipeline> section"),
              std::string::npos)
        << log;
    // Both errors must appear: the parser's reason and the factory error that carries the parse
    // failure's message.
    EXPECT_NE(log.find("[ERROR] Failed to create the effect factory, no plug-in offered: "
                       "Failed to parse embedded XML"),
              std::string::npos)
        << log;
}

}  // namespace
