// Hosts lacking an optional suite, or predating newer properties, still
// load, describe, render and drive the overlay; only the dependent feature
// is missing.

#include <gtest/gtest.h>

#include "SampleSession.h"
#include "host/Overlay.h"

namespace vitrel {
namespace ofxtest {
namespace {

using host::OptionalSuite;

// Runs the sample against hosts that each lack one optional feature and checks that everything not
// depending on it still works. without() builds a default config with one optional suite removed,
// and predatingNewerProperties() builds one that lists newer property names as unknown. Each
// Shortcoming pairs such a config with a name for the trace. The first test drives rendering, both
// buttons and the overlay under every config, and the second checks the filter context's
// parameters when the parametric suite is absent.
struct Shortcoming {
    const char* name;
    host::HostConfig config;
};

// Starts from a default config so that exactly one suite is taken away.
host::HostConfig without(OptionalSuite suite)
{
    host::HostConfig config;
    config.omittedSuites.insert(suite);
    return config;
}

// Apart from the listed names in unknownProperties, the config is the default, so every suite is
// still offered.
host::HostConfig predatingNewerProperties()
{
    host::HostConfig config;
    config.unknownProperties = {"OfxImageEffectPropNoSpatialAwareness",
                                "OfxImageEffectPropCudaRenderSupported",
                                "OfxImageEffectPropOpenCLRenderSupported",
                                "OfxImageEffectPluginPropOverlayInteractV2",
                                "OfxParamPropDefaultCoordinateSystem",
                                "OfxParamPropGroupOpen",
                                "OfxPropPluginDescription"};
    return config;
}

TEST(MissingSuitesTest, PluginWorksWithoutEachOptionalFeature)
{
    const Shortcoming shortcomings[] = {
        {"no Draw Suite", without(OptionalSuite::Draw)},
        {"no multithread suite", without(OptionalSuite::MultiThread)},
        {"no message suite", without(OptionalSuite::Message)},
        {"no parametric suite", without(OptionalSuite::Parametric)},
        {"newer properties unknown", predatingNewerProperties()},
    };
    for (const Shortcoming& s : shortcomings) {
        SCOPED_TRACE(s.name);
        // A fresh session per config, so that nothing described or loaded under one host carries
        // over to the next.
        SampleSession session(s.config);
        host::EffectInstance& instance = session.instance();

        // With bounds 5 by 3, pixel (4, 2) is the last one in both directions.
        const ConnectedImages images = connectImages(instance, {0, 0, 5, 3});
        ASSERT_EQ(instance.render(host::RenderRequest()).status, kOfxStatOK);
        // With amount 1.0, each colour channel becomes 1 - c, and alpha is kept.
        EXPECT_EQ(images.output->pixel(4, 2), inverted(images.source->pixel(4, 2), 1.0f));

        EXPECT_EQ(instance.pressButton("bump"), kOfxStatOK);
        // Pressing "bump" raises count by one, here from its default of 3 to 4.
        EXPECT_EQ(instance.value("count"), host::ParamValue::of({4.0}));
        EXPECT_EQ(instance.pressButton("refresh"), kOfxStatOK);
        // After "refresh", mode holds index 2.
        EXPECT_EQ(instance.value("mode"), host::ParamValue::of({2.0}));
        // Every one of these hosts still offers an overlay; only one drawing with the Draw Suite has it draw.
        host::Overlay* overlay = instance.overlay();
        ASSERT_NE(overlay, nullptr);
        // kOfxStatReplyDefault is the not-handled answer that a host without a Draw Suite context
        // receives.
        EXPECT_EQ(overlay->draw(), overlay->usesDrawSuite() ? kOfxStatOK : kOfxStatReplyDefault);
    }
}

TEST(MissingSuitesTest, WithoutParametricSuiteTheCurveIsLeftOut)
{
    SampleSession session(without(OptionalSuite::Parametric));
    // The pointer is not checked, so this relies on the filter context being described.
    host::Effect* context = session.plugin().contextDescriptor("OfxImageEffectContextFilter");
    EXPECT_EQ(context->param("curve"), nullptr);
    const std::vector<std::string> children = context->param("Main")->props().getStrings("OfxParamPropPageChild");
    // Without the curve, the page lists 12 children, and "refresh" is the last.
    EXPECT_EQ(children.size(), 12u);
    EXPECT_EQ(children.back(), "refresh");
}

}  // namespace
}  // namespace ofxtest
}  // namespace vitrel
