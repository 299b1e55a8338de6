// A host without an optional suite hands out NULL for it; the sample must
// still load, render and draw as far as it can.

#include <gtest/gtest.h>

#include "SampleHost.h"

namespace vitrel {
namespace host {
namespace {

using testing::SampleHost;

TEST(OptionalSuites, FetchSuiteAnswersByNameAndVersion)
{
    Host host;
    EXPECT_EQ(host.fetchSuite(kOfxPropertySuite, 1), host.fetchSuite(kOfxPropertySuite, 1));
    EXPECT_EQ(host.fetchSuite(kOfxMessageSuite, 1), host.fetchSuite(kOfxMessageSuite, 2));
    EXPECT_EQ(host.fetchSuite(kOfxPropertySuite, 2), nullptr);
    EXPECT_EQ(host.fetchSuite("OfxProgressSuite", 1), nullptr);
    EXPECT_EQ(host.fetchSuite(nullptr, 1), nullptr);
    OfxHost* ofx = host.ofxHost();
    EXPECT_EQ(ofx->fetchSuite(ofx->host, kOfxDrawSuite, 1), host.fetchSuite(kOfxDrawSuite, 1));
    EXPECT_EQ(ofx->fetchSuite(nullptr, kOfxDrawSuite, 1), nullptr);
}

TEST(OptionalSuites, EachMissingSuiteDegradesWithoutFailing)
{
    const struct {
        OptionalSuite suite;
        const char* name;
        int version;
    } cases[] = {
        {OptionalSuite::Draw, kOfxDrawSuite, 1},
        {OptionalSuite::MultiThread, kOfxMultiThreadSuite, 1},
        {OptionalSuite::Message, kOfxMessageSuite, 2},
        {OptionalSuite::Parametric, kOfxParametricParameterSuite, 1},
    };
    for (const auto& c : cases) {
        HostConfig config;
        config.omittedSuites = {c.suite};
        SampleHost sample(config);
        EXPECT_EQ(sample.host.fetchSuite(c.name, c.version), nullptr) << c.name;

        EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
        auto source = testing::filledImage({0, 0, 8, 8});
        auto output = std::make_shared<Image>(OfxRectI{0, 0, 8, 8});
        instance.clip(kOfxImageEffectSimpleSourceClipName)->setImage(source);
        instance.clip(kOfxImageEffectOutputClipName)->setImage(output);
        ASSERT_EQ(instance.render(RenderRequest()).status, kOfxStatOK) << c.name;
        EXPECT_FLOAT_EQ(output->pixel(7, 7)[0], 1.0f - source->pixel(7, 7)[0]) << c.name;
        EXPECT_EQ(instance.pressButton("bump"), kOfxStatOK) << c.name;

        Overlay* overlay = instance.overlay();
        ASSERT_NE(overlay, nullptr) << c.name;
        const OfxStatus drawn = overlay->draw();
        if (c.suite == OptionalSuite::Draw) {
            // Without the Draw Suite the host uses the OpenGL entry and passes no draw context.
            EXPECT_FALSE(overlay->usesDrawSuite());
            EXPECT_EQ(drawn, kOfxStatReplyDefault);
            EXPECT_TRUE(overlay->drawCalls().empty());
        } else {
            EXPECT_EQ(drawn, kOfxStatOK) << c.name;
        }
        // Without parametric parameters the sample defines everything but its curve.
        EXPECT_EQ(instance.param("curve") == nullptr, c.suite == OptionalSuite::Parametric) << c.name;
        EXPECT_TRUE(sample.host.violations().empty()) << c.name << ": " << sample.host.violations().front();
    }
}

}  // namespace
}  // namespace host
}  // namespace vitrel
