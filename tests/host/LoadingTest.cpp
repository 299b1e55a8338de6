// Loading a bundle through dlopen and the order of the actions a host sends.

#include <gtest/gtest.h>

#include "SampleHost.h"
#include "host/HostError.h"
#include "host/PluginBinary.h"

namespace vitrel {
namespace host {
namespace {

using testing::SampleHost;

// SampleHost's constructor has already opened the bundle and loaded the sample by this point. This
// test therefore only inspects what the load left behind: the single plug-in in the binary, its
// identifier, its version 1.2 and the actions recorded so far.
TEST(Loading, ScansTheBundleAndDescribesEveryContextItShares)
{
    SampleHost sample;
    ASSERT_EQ(sample.binary.plugins().size(), 1u);
    EXPECT_EQ(sample.plugin.identifier(), testing::kSampleId);
    EXPECT_EQ(sample.plugin.versionMajor(), 1u);
    EXPECT_EQ(sample.plugin.versionMinor(), 2u);
    // The order filter-then-general is compared exactly, so it matters as well as membership.
    EXPECT_EQ(sample.plugin.contexts(),
              (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
    // The expected sequence is one Load, Describe twice, then one DescribeInContext for each of
    // the two contexts shared with the default host.
    EXPECT_EQ(
        sample.host.actionNames(),
        (std::vector<std::string>{kOfxActionLoad, kOfxActionDescribe, kOfxActionDescribe,
                                  kOfxImageEffectActionDescribeInContext, kOfxImageEffectActionDescribeInContext}));
    // The second Describe must not have grown the lists.
    EXPECT_EQ(sample.plugin.descriptor().props().getStrings(kOfxImageEffectPropSupportedPixelDepths),
              std::vector<std::string>{kOfxBitDepthFloat});
    // gtest evaluates a streamed message only when the check fails, so front() is reached only on
    // a non-empty list.
    EXPECT_TRUE(sample.host.violations().empty()) << sample.host.violations().front();
}

// The host offers general and generator, while the sample describes filter and general. Only
// general is shared, so filter must never receive DescribeInContext.
TEST(Loading, ContextsTheHostLacksAreNotDescribed)
{
    HostConfig config;
    config.contexts = {kOfxImageEffectContextGeneral, kOfxImageEffectContextGenerator};
    SampleHost sample(config);
    EXPECT_EQ(sample.plugin.contexts(), std::vector<std::string>{kOfxImageEffectContextGeneral});
    // A count of zero means filter has no status entry at all, rather than a failed one.
    EXPECT_EQ(sample.plugin.describeInContextStatus().count(kOfxImageEffectContextFilter), 0u);
}

TEST(Loading, FullLifeCycleRunsInARealHostsOrder)
{
    std::vector<std::string> actions;
    {
        SampleHost sample;
        // Clearing drops the load and describe actions, so the list starts at CreateInstance.
        sample.host.clearActions();
        EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
        instance.clip(kOfxImageEffectSimpleSourceClipName)->setImage(testing::filledImage({0, 0, 4, 3}));
        instance.clip(kOfxImageEffectOutputClipName)->setImage(std::make_shared<Image>(OfxRectI{0, 0, 4, 3}));
        // A single parameter change is wrapped as Begin, InstanceChanged, End.
        EXPECT_EQ(instance.changeParam("amount", ParamValue::of({0.5})), kOfxStatOK);
        RenderRequest request;
        // One render call expands into the six render-related actions listed below, in that order.
        EXPECT_EQ(instance.render(request).status, kOfxStatOK);
        sample.plugin.destroyInstance(instance);
        // The names are copied while `sample` is still alive, because it is destroyed at the
        // closing brace.
        actions = sample.host.actionNames();
        EXPECT_TRUE(sample.host.violations().empty()) << sample.host.violations().front();
    }
    const std::vector<std::string> expected = {
        kOfxActionCreateInstance,
        kOfxActionBeginInstanceChanged,
        kOfxActionInstanceChanged,
        kOfxActionEndInstanceChanged,
        kOfxImageEffectActionGetClipPreferences,
        kOfxImageEffectActionGetRegionOfDefinition,
        kOfxImageEffectActionIsIdentity,
        kOfxImageEffectActionBeginSequenceRender,
        kOfxImageEffectActionRender,
        kOfxImageEffectActionEndSequenceRender,
        kOfxActionDestroyInstance,
    };
    EXPECT_EQ(actions, expected);
}

// The instance is created and never destroyed by the test. unloadPlugin must destroy it itself
// before sending Unload.
TEST(Loading, UnloadFollowsTheLastInstance)
{
    Host host;
    PluginBinary& binary = host.openBundle(VITREL_SAMPLE_BUNDLE);
    Plugin& plugin = host.loadPlugin(binary, testing::kSampleId);
    plugin.createInstance(kOfxImageEffectContextGeneral);
    host.clearActions();
    host.unloadPlugin(plugin);
    EXPECT_EQ(host.actionNames(), (std::vector<std::string>{kOfxActionDestroyInstance, kOfxActionUnload}));
}

// Each failure surfaces as a HostError exception rather than a status code.
TEST(Loading, BadBundlesAndUnknownPluginsAreReportedAsErrors)
{
    Host host;
    EXPECT_THROW(host.openBundle("/nonexistent/missing.ofx.bundle"), HostError);
    EXPECT_THROW(host.openBundle("/tmp/not-a-bundle"), HostError);
    PluginBinary& binary = host.openBundle(VITREL_SAMPLE_BUNDLE);
    EXPECT_THROW(host.loadPlugin(binary, "com.example.absent"), HostError);
    // The trailing slash is dropped before the layout is appended. The base name "x" comes from
    // "x.ofx.bundle", which gives ".../x.ofx.bundle/Contents/Linux-x86-64/x.ofx".
    EXPECT_EQ(PluginBinary::binaryPathOf("/a/b/x.ofx.bundle/"), "/a/b/x.ofx.bundle/Contents/Linux-x86-64/x.ofx");
}

}  // namespace
}  // namespace host
}  // namespace vitrel
