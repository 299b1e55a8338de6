// The host drives a plug-in linked into its own process just like one from a bundle.

#include <gtest/gtest.h>

#include "host/Host.h"
#include "ofx/api/ofx_api.h"

extern "C" {
int OfxGetNumberOfPlugins(void);
OfxPlugin* OfxGetPlugin(int nth);
OfxStatus OfxSetHost(const OfxHost* host);
}

namespace vitrel {
namespace host {
namespace {

TEST(LinkedPlugin, LoadsRendersAndUnloadsInProcessForEachHost)
{
    // Two hosts one after the other: the second must not see the first's suites.
    for (int round = 0; round < 2; ++round) {
        Host host;
        PluginBinary& binary = host.openLinked("sample", &OfxGetNumberOfPlugins, &OfxGetPlugin, &OfxSetHost);
        Plugin& plugin = host.loadPlugin(binary, "com.quorvel.vitrel_sample");
        EffectInstance& instance = plugin.createInstance(kOfxImageEffectContextGeneral);
        auto source = std::make_shared<Image>(OfxRectI{-2, -2, 2, 2});
        source->fill({0.25f, 0.5f, 1.0f, 1.0f});
        auto output = std::make_shared<Image>(OfxRectI{-2, -2, 2, 2});
        instance.clip(kOfxImageEffectSimpleSourceClipName)->setImage(source);
        instance.clip(kOfxImageEffectOutputClipName)->setImage(output);
        ASSERT_EQ(instance.render(RenderRequest()).status, kOfxStatOK) << round;
        EXPECT_FLOAT_EQ(output->pixel(1, 1)[0], 0.75f) << round;
        host.unloadPlugin(plugin);
        EXPECT_EQ(host.actionNames().back(), kOfxActionUnload);
        EXPECT_TRUE(host.violations().empty()) << host.violations().front();
    }
}

}  // namespace
}  // namespace host
}  // namespace vitrel
