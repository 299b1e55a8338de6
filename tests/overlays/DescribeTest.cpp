// Which hosts get the document's overlays: only those that support
// overlays and offer the Draw Suite. The others describe, instantiate and
// render exactly as well, with no overlay and no interact error.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OverlayBench.h"

namespace vitrel_test {
namespace {

// Each test points the log here before building its bench, so logOf reads that bench's describe
// lines.
const char* const kDescribeLog = "vitrel_overlay_describe_test";

host::RenderResult renderOnce(OverlayBench& bench)
{
    // Output gets a 2 by 2 image so that render has somewhere to write.
    bench.instance.clip(kOfxImageEffectOutputClipName)->setImage(std::make_shared<host::Image>(OfxRectI{0, 0, 2, 2}));
    return bench.instance.render(host::RenderRequest());
}

TEST(OverlayDescribeTest, HostWithOverlaysAndTheDrawSuiteGetsTheDocumentsOverlays)
{
    logTo(kDescribeLog);
    OverlayBench bench;
    EXPECT_TRUE(containsInOrder(
        logOf(kDescribeLog),
        {
            "[INFO] GenericEffectFactory::describe for '" VITREL_OVERLAY_EFFECT
            "': hasXmlOverlays=1, hasCenterParam=0, supportsOverlays=1",
            "[INFO] Registered 8 overlays for effect '" VITREL_OVERLAY_EFFECT "' (coordSystem=0)",
            "[INFO] XML overlay interact registered for effect '" VITREL_OVERLAY_EFFECT "' with 8 overlays",
        }));
    ASSERT_NE(bench.instance.overlay(), nullptr);
    EXPECT_TRUE(bench.overlay().usesDrawSuite());
}

TEST(OverlayDescribeTest, HostsThatCannotDrawOverlaysGetNoneAndNoErrors)
{
    // The reference status comes from a host with every feature. It is built in its own scope, so
    // that bench is gone before the others are built.
    OfxStatus fullRender;
    {
        OverlayBench full;
        fullRender = renderOnce(full).status;
    }
    host::HostConfig noDrawSuite;
    noDrawSuite.omittedSuites.insert(host::OptionalSuite::Draw);
    host::HostConfig noOverlays;
    noOverlays.supportsOverlays = false;
    for (const host::HostConfig& config : {noDrawSuite, noOverlays}) {
        // noDrawSuite keeps supportsOverlays on, and that flag is how the trace tells the two
        // configurations apart.
        SCOPED_TRACE(config.supportsOverlays ? "no Draw Suite" : "no overlays");
        logTo(kDescribeLog);
        OverlayBench bench(config);
        const std::vector<std::string> log = logOf(kDescribeLog);
        EXPECT_TRUE(hasLineStartingWith(log, "[INFO] GenericEffectFactory::describe for '" VITREL_OVERLAY_EFFECT
                                             "': hasXmlOverlays=1, hasCenterParam=0, supportsOverlays=" +
                                                 std::string(config.supportsOverlays ? "1" : "0")));
        EXPECT_FALSE(hasLineStartingWith(log, "[INFO] Registered "));
        EXPECT_FALSE(hasLineStartingWith(log, "[INFO] XML overlay interact registered"));
        // The overlay interact property must never be set by the plug-in, not merely be left
        // empty.
        EXPECT_FALSE(bench.plugin.descriptor().props().find(kOfxImageEffectPluginPropOverlayInteractV1)->setByPlugin);
        EXPECT_EQ(bench.instance.overlay(), nullptr);
        EXPECT_EQ(renderOnce(bench).status, fullRender);
        // The instance is destroyed before violations are read, so its teardown is checked as
        // well; front() is only evaluated for the failure message, when the list is non-empty.
        bench.plugin.destroyInstance(bench.instance);
        EXPECT_TRUE(bench.host.violations().empty()) << bench.host.violations().front();
    }
}

}  // namespace
}  // namespace vitrel_test
