// What render accepts before any pipeline work, on the plug-in of
// tests/render/fixtures/parameters.xml (which has no identity conditions).
#include "LinkedEffect.h"
#include "host/Image.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace vitrel;

namespace {

using vitrel::host::Image;
using vitrel_test::containsInOrder;
using vitrel_test::logOf;

// The log that logOf reads is named after the effect; the same name appears in the fourth case's
// expected error line.
const std::string kEffect = "Parameters Fixture";
// Four distinct channel values, so any write to the sampled pixel, even of one repeated value,
// changes it.
const std::array<float, 4> kUntouched = {0.25f, 0.5f, 0.75f, 1.0f};

// One format case: the format given to both images, whether the output clip's properties also
// report it, the expected status and the log lines that must appear in order.
struct FormatCase {
    std::string components;
    std::string depth;
    bool announcedOnClip;  // the clip itself reports the image's format
    OfxStatus status;
    std::vector<std::string> log;
};

// Nothing is written to the output image when the render fails, and a
// render that cannot produce the image never reports success. A host may
// announce float on the clip (the only depth the effect accepts) and still
// hand over another image; that image is refused with the same status.
TEST(RenderChecksTest, OutputFormatDecidesTheFailureAndTheImageStaysUnwritten)
{
    // The first two cases are refused before setupAndProcess starts; the third, whose clip does
    // not announce the short depth, is refused inside setupAndProcess; the fourth passes every
    // format check and fails later, with kOfxStatFailed, because the fixture kernel has no
    // multi-pass function.
    const std::vector<FormatCase> cases = {
        {kOfxImageComponentRGBA, kOfxBitDepthShort, true, kOfxStatErrUnsupported, {"[ERROR] Unsupported pixel format"}},
        {kOfxImageComponentAlpha,
         kOfxBitDepthFloat,
         true,
         kOfxStatErrUnsupported,
         {"[ERROR] Unsupported pixel format"}},
        {kOfxImageComponentRGBA,
         kOfxBitDepthShort,
         false,
         kOfxStatErrUnsupported,
         {"[ERROR] ERROR in setupAndProcess: Output image is not RGBA 32-bit float"}},
        {kOfxImageComponentRGBA,
         kOfxBitDepthFloat,
         true,
         kOfxStatFailed,
         {"[DEBUG] 🟢 RENDER CALLED! Metal=0, CUDA=0", "[DEBUG] Fetching parameters lazily",
          "[DEBUG] [setupAndProcess] ENTRY",
          "[ERROR] No multi-pass kernel function found for kernel: fixture_kernel (effect: Parameters Fixture)",
          "[ERROR] ERROR in setupAndProcess: Process 'main' failed"}},
    };
    // One linked plug-in serves every case; each case creates its own instance and destroys it at
    // the end, so no clip state carries over.
    vitrel_test::LinkedEffect linked;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.components + " " + c.depth + (c.announcedOnClip ? " on the clip" : " in the image"));
        vitrel::host::EffectInstance& instance = linked.createInstance();
        // An 8x4 image, so the sampled pixel (3, 2) lies inside it.
        const OfxRectI bounds{0, 0, 8, 4};
        instance.clip("Source")->setImage(std::make_shared<Image>(bounds, c.components, c.depth));
        auto output = std::make_shared<Image>(bounds, c.components, c.depth);
        output->fill(kUntouched);
        // Taken after the fill and before render, so the later comparison shows whether render
        // wrote the pixel.
        const std::array<float, 4> before = output->pixel(3, 2);
        instance.clip(kOfxImageEffectOutputClipName)->setImage(output);
        // Clip preferences are fetched first and the clip's components and depth are set after
        // that, so the output clip reports the case's format when render runs.
        if (c.announcedOnClip) {
            instance.getClipPreferences();
            vitrel::host::PropertySet& clip = instance.clip(kOfxImageEffectOutputClipName)->props();
            clip.setString(kOfxImageEffectPropComponents, 0, c.components);
            clip.setString(kOfxImageEffectPropPixelDepth, 0, c.depth);
        }

        const vitrel::host::RenderResult result = instance.render(vitrel::host::RenderRequest());
        // The fixture document has no identity conditions, so no case may end as an identity
        // render.
        EXPECT_FALSE(result.identity);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(output->pixel(3, 2), before);
        EXPECT_TRUE(output->guardsIntact());
        // containsInOrder matches each expected entry as a line prefix, with other lines allowed
        // between them.
        EXPECT_TRUE(containsInOrder(logOf(kEffect), c.log));
        // Destroying the instance here means the next case starts from a fresh one with no images
        // set.
        linked.plugin.destroyInstance(instance);
    }
}

TEST(RenderChecksTest, RenderWithoutAnOutputClipFailsWithABadValue)
{
    vitrel::host::HostConfig config;
    // The host is told to fail the clip-handle fetch for the output clip only; the log then shows
    // the constructor completing with a single clip fetched.
    config.failClipGetHandle = {kOfxImageEffectOutputClipName};
    vitrel_test::LinkedEffect linked(config);
    vitrel::host::EffectInstance& instance = linked.createInstance();
    const OfxRectI bounds{0, 0, 8, 4};
    instance.clip("Source")->setImage(std::make_shared<Image>(bounds));
    // Both clips still get images, so the failure comes from the missing clip handle and not from
    // a missing image.
    instance.clip(kOfxImageEffectOutputClipName)->setImage(std::make_shared<Image>(bounds));

    // A render with no output clip reports kOfxStatErrValue rather than a format or process
    // failure.
    EXPECT_EQ(instance.render(vitrel::host::RenderRequest()).status, kOfxStatErrValue);
    EXPECT_TRUE(containsInOrder(logOf(kEffect), {
                                                    "[ERROR] Failed to fetch output clip: ",
                                                    "[DEBUG] GenericEffect constructor completed: 1 clips fetched",
                                                    "[ERROR] No output clip found",
                                                }));
}

// Creating the linked effect is enough to run describe, whose line is written to the fixture's own
// log rather than the effect's; it reports a centre parameter and overlay support although the
// document defines no overlays.
TEST(RenderChecksTest, DescribeSeesTheCentreParameterOfADocumentWithoutOverlays)
{
    vitrel_test::LinkedEffect linked;
    EXPECT_TRUE(containsInOrder(
        logOf("vitrel_fixture_parameters"),
        {
            "[INFO] GenericEffectFactory::describe for 'Parameters Fixture': hasXmlOverlays=0, hasCenterParam=1, "
            "supportsOverlays=1",
        }));
}

}  // namespace
