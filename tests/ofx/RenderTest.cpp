// The sample's invert render through OFX::ImageProcessor: image layouts the
// host may hand over, the host's threads or none, the identity condition,
// and images of a depth the plug-in does not render.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SampleSession.h"

namespace vitrel {
namespace ofxtest {
namespace {

using host::HostConfig;
using host::ImageLayout;
using host::OptionalSuite;

// Renders the sample's invert across several image layouts and host threading setups, and compares
// every output pixel with the expected result. A Layout gives bounds, an ImageLayout and a render
// window. Threading pairs a name with a HostConfig from withThreads() or
// withoutMultiThreadSuite(). The main test pre-fills the output with sentinel values and renders.
// It then requires inverted pixels inside the window, untouched pixels outside it, and intact
// guards. Further tests cover the identity shortcut, a byte-depth source, CUDA requests, images
// missing optional properties, and an unconnected source.
struct Layout {
    const char* name;
    OfxRectI bounds;
    ImageLayout layout;
    OfxRectI window;  // empty: the whole image
};

// A window of {0, 0, 0, 0} means the whole image. In the window case, only x 3..14 and y 4..10 of
// the 20 by 20 image are rendered, and the rest must keep the sentinel.
const Layout kLayouts[] = {
    {"packed at the origin", {0, 0, 17, 9}, {0, false}, {0, 0, 0, 0}},
    {"padded rows, bounds off the origin", {-3, 5, 12, 16}, {24, false}, {0, 0, 0, 0}},
    {"negative row bytes", {2, -4, 11, 7}, {0, true}, {0, 0, 0, 0}},
    {"padded rows stored top-down", {-8, -8, 5, 3}, {40, true}, {0, 0, 0, 0}},
    {"render window inside the image", {0, 0, 20, 20}, {8, true}, {3, 4, 15, 11}},
    {"single row", {0, 0, 33, 1}, {0, true}, {0, 0, 0, 0}},
};

struct Threading {
    const char* name;
    HostConfig config;
};

HostConfig withThreads(unsigned int count)
{
    // Only threadCount differs from the default config.
    HostConfig config;
    config.threadCount = count;
    return config;
}

HostConfig withoutMultiThreadSuite()
{
    HostConfig config;
    config.omittedSuites.insert(OptionalSuite::MultiThread);
    return config;
}

// Half-open on both axes: {3, 4, 15, 11} contains x = 3 but not x = 15.
bool inside(const OfxRectI& r, int x, int y)
{
    return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2;
}

TEST(RenderTest, InvertFillsTheRenderWindowForEveryLayoutAndThreading)
{
    const Threading threadings[] = {
        {"four host threads", withThreads(4)},
        {"one host thread running every band serially", withThreads(1)},
        {"no multithread suite", withoutMultiThreadSuite()},
    };
    const float amount = 0.75f;
    // Sentinel values for the output, so any pixel the render writes outside the window shows up
    // as a mismatch.
    const std::array<float, 4> untouched = {-1.0f, -2.0f, -3.0f, -4.0f};
    for (const Threading& threading : threadings) {
        // One session per threading. Its instance is reused across every layout, with both clip
        // images replaced each time.
        SampleSession session(threading.config);
        host::EffectInstance& instance = session.instance();
        instance.setValue("amount", host::ParamValue::of({amount}));
        for (const Layout& l : kLayouts) {
            SCOPED_TRACE(std::string(threading.name) + ", " + l.name);
            const auto source = patternImage(l.bounds, l.layout);
            auto output =
                std::make_shared<host::Image>(l.bounds, "OfxImageComponentRGBA", "OfxBitDepthFloat", l.layout);
            output->fill(untouched);
            instance.clip("Source")->setImage(source);
            instance.clip("Output")->setImage(output);

            host::RenderRequest request;
            request.window = l.window;
            const host::RenderResult result = instance.render(request);
            ASSERT_EQ(result.status, kOfxStatOK);
            EXPECT_FALSE(result.identity);

            // An empty window (x2 not above x1) stands for the image bounds, matching what the
            // render is asked to fill.
            const OfxRectI window = l.window.x2 > l.window.x1 ? l.window : l.bounds;
            int wrong = 0;
            for (int y = l.bounds.y1; y < l.bounds.y2; ++y) {
                for (int x = l.bounds.x1; x < l.bounds.x2; ++x) {
                    const auto want = inside(window, x, y) ? inverted(source->pixel(x, y), amount) : untouched;
                    const auto got = output->pixel(x, y);
                    // Counts components off by more than 1e-6. Each bool adds 0 or 1, so `wrong`
                    // is the number of mismatched components.
                    for (int c = 0; c < 4; ++c) wrong += std::fabs(got[c] - want[c]) > 1e-6f;
                }
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_TRUE(output->guardsIntact());
        }
        // Host violations are checked once per threading, after all its layouts.
        EXPECT_TRUE(session.host().violations().empty()) << session.host().violations().front();
    }
}

TEST(RenderTest, IdentityPassesTheSourceThroughWhileDisabled)
{
    SampleSession session;
    host::EffectInstance& instance = session.instance();
    connectImages(instance, {0, 0, 6, 4});

    host::RenderRequest request;
    // A non-zero time, so the identity answer's time can be told apart from a default.
    request.time = 7.0;
    EXPECT_FALSE(instance.isIdentity(request).identity);

    instance.setValue("enabled", host::ParamValue::of({0.0}));
    const host::IdentityResult identity = instance.isIdentity(request);
    EXPECT_EQ(identity.status, kOfxStatOK);
    EXPECT_TRUE(identity.identity);
    EXPECT_EQ(identity.clip, "Source");
    EXPECT_EQ(identity.time, 7.0);
    // The render is skipped: the host copies the source.
    session.host().clearActions();
    EXPECT_TRUE(instance.render(request).identity);
    const std::vector<std::string> actions = session.host().actionNames();
    EXPECT_NE(std::find(actions.begin(), actions.end(), kOfxImageEffectActionIsIdentity), actions.end());
    EXPECT_EQ(std::find(actions.begin(), actions.end(), kOfxImageEffectActionRender), actions.end());
}

TEST(RenderTest, ImagesOfAnotherDepthFailTheRenderInsteadOfBeingReadAsFloat)
{
    SampleSession session;
    host::EffectInstance& instance = session.instance();
    const OfxRectI bounds = {0, 0, 4, 4};
    // A byte-depth RGBA source, while the output below uses the default Image constructor.
    instance.clip("Source")->setImage(
        std::make_shared<host::Image>(bounds, "OfxImageComponentRGBA", "OfxBitDepthByte"));
    auto output = std::make_shared<host::Image>(bounds);
    // Pre-filled so that any write by the failed render would change pixel (1, 1).
    output->fill({0.5f, 0.5f, 0.5f, 0.5f});
    instance.clip("Output")->setImage(output);
    EXPECT_EQ(instance.render(host::RenderRequest()).status, kOfxStatErrUnsupported);
    EXPECT_EQ(output->pixel(1, 1)[0], 0.5f);
}

TEST(RenderTest, GpuRenderWithoutAGpuVariantFailsInsteadOfLeavingTheOutputUntouched)
{
    SampleSession session;
    host::EffectInstance& instance = session.instance();
    const ConnectedImages images = connectImages(instance, {0, 0, 4, 2});

    host::RenderRequest cuda;
    cuda.cudaEnabled = true;
    // Because the sample has no GPU path, a CUDA-enabled request must fail with this status and
    // leave the output unrendered.
    EXPECT_EQ(instance.render(cuda).status, kOfxStatGPURenderFailed);
    // A host that predates GPU rendering sends no enabled flags: the CPU path runs.
    host::RenderRequest old;
    old.sendGpuArguments = false;
    ASSERT_EQ(instance.render(old).status, kOfxStatOK);
    EXPECT_EQ(images.output->pixel(3, 1), inverted(images.source->pixel(3, 1), 1.0f));
}

// The image properties the layer falls back on (the region of definition
// becomes the bounds) may be missing on a host's images.
TEST(RenderTest, ImagesWithoutTheOptionalPropertiesStillRender)
{
    HostConfig config;
    // The host treats these four image properties as unknown, so the layer has to fall back on
    // other values.
    config.unknownProperties = {kOfxImagePropRegionOfDefinition, kOfxImagePropPixelAspectRatio, kOfxImagePropField,
                                kOfxImagePropUniqueIdentifier};
    SampleSession session(config);
    host::EffectInstance& instance = session.instance();
    // Pixel (4, 3) is the last one in these bounds.
    const ConnectedImages images = connectImages(instance, {1, 2, 5, 4});
    ASSERT_EQ(instance.render(host::RenderRequest()).status, kOfxStatOK);
    EXPECT_EQ(images.output->pixel(4, 3), inverted(images.source->pixel(4, 3), 1.0f));
}

TEST(RenderTest, UnconnectedSourceRendersTransparentBlackInverted)
{
    SampleSession session;
    host::EffectInstance& instance = session.instance();
    auto output = std::make_shared<host::Image>(OfxRectI{0, 0, 3, 3});
    instance.clip("Output")->setImage(output);
    ASSERT_EQ(instance.render(host::RenderRequest()).status, kOfxStatOK);
    // An unconnected source reads as {0, 0, 0, 0}. Inverted at amount 1, each colour becomes 1 - 0
    // = 1, and alpha stays 0.
    EXPECT_EQ(output->pixel(2, 2), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 0.0f}));
}

}  // namespace
}  // namespace ofxtest
}  // namespace vitrel
