// Images in host memory as real hosts lay them out: bounds away from the
// origin, padded rows and negative row bytes. The sample inverts its source,
// so every output pixel tells whether both sides addressed it correctly.

#include <gtest/gtest.h>

#include <cstdint>

#include "SampleHost.h"

namespace vitrel {
namespace host {
namespace {

using testing::SampleHost;

// One scenario: pixel bounds plus the memory layout used for both source and output.
struct LayoutCase {
    const char* what;
    OfxRectI bounds;
    ImageLayout layout;
};

TEST(ImageLayout, TheSampleInvertsEveryLayoutExactly)
{
    // ImageLayout holds extra bytes per row and whether rows run downward in memory. For example,
    // {12, false} pads each 5-pixel row by 12 bytes, and {-7, 5, -2, 9} is a 5×4 image away from
    // the origin.
    const LayoutCase cases[] = {
        {"packed at the origin", {0, 0, 5, 4}, {}}, {"bounds origin elsewhere", {-7, 5, -2, 9}, {}},
        {"padded rows", {0, 0, 5, 4}, {12, false}}, {"negative row bytes", {0, 0, 5, 4}, {0, true}},
        {"all at once", {3, -4, 9, 1}, {20, true}},
    };
    for (const LayoutCase& c : cases) {
        SampleHost sample;
        EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
        const std::shared_ptr<Image> source = testing::filledImage(c.bounds, c.layout);
        // The output gets the same bounds and layout, so any misread stride or origin shows up as
        // a wrong pixel.
        auto output = std::make_shared<Image>(c.bounds, kOfxImageComponentRGBA, kOfxBitDepthFloat, c.layout);
        instance.clip(kOfxImageEffectSimpleSourceClipName)->setImage(source);
        instance.clip(kOfxImageEffectOutputClipName)->setImage(output);

        const RenderResult result = instance.render(RenderRequest());
        ASSERT_EQ(result.status, kOfxStatOK) << c.what;
        // Not an identity result: the sample really rendered instead of passing the source
        // through.
        EXPECT_FALSE(result.identity) << c.what;
        for (int y = c.bounds.y1; y < c.bounds.y2; ++y) {
            for (int x = c.bounds.x1; x < c.bounds.x2; ++x) {
                const auto in = source->pixel(x, y);
                const auto out = output->pixel(x, y);
                // RGB must be inverted exactly, while alpha is copied unchanged.
                for (size_t k = 0; k < 3; ++k) {
                    ASSERT_FLOAT_EQ(out[k], 1.0f - in[k]) << c.what << " at " << x << "," << y;
                }
                ASSERT_FLOAT_EQ(out[3], in[3]) << c.what;
            }
        }
        // Checks that the render wrote nothing outside the image's own rows, which padded and
        // negative strides would expose.
        EXPECT_TRUE(output->guardsIntact()) << c.what;
        EXPECT_TRUE(sample.host.violations().empty()) << c.what << ": " << sample.host.violations().front();
    }
}

TEST(ImageLayout, ImagePropertiesDescribeTheMemory)
{
    SampleHost sample;
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
    // A 4×3 image at (10, 20) with 8 padding bytes per row and negative row bytes.
    auto image = std::make_shared<Image>(OfxRectI{10, 20, 14, 23}, kOfxImageComponentRGBA, kOfxBitDepthFloat,
                                         ImageLayout{8, true});
    image->setPixel(10, 20, {0.5f, 0.25f, 0.125f, 1.0f});
    instance.clip(kOfxImageEffectSimpleSourceClipName)->setImage(image);
    const auto& effects = *sample.suite<OfxImageEffectSuiteV1>(kOfxImageEffectSuite);
    const auto& props = *sample.suite<OfxPropertySuiteV1>(kOfxPropertySuite);

    testing::inAction(sample.host, &instance, kOfxImageEffectActionRender, [&]() {
        OfxImageClipHandle clip = nullptr;
        ASSERT_EQ(effects.clipGetHandle(instance.handle(), kOfxImageEffectSimpleSourceClipName, &clip, nullptr),
                  kOfxStatOK);
        OfxPropertySetHandle handle = nullptr;
        ASSERT_EQ(effects.clipGetImage(clip, 0.0, nullptr, &handle), kOfxStatOK);
        int bounds[4] = {};
        int rowBytes = 0;
        void* data = nullptr;
        ASSERT_EQ(props.propGetIntN(handle, kOfxImagePropBounds, 4, bounds), kOfxStatOK);
        ASSERT_EQ(props.propGetInt(handle, kOfxImagePropRowBytes, 0, &rowBytes), kOfxStatOK);
        ASSERT_EQ(props.propGetPointer(handle, kOfxImagePropData, 0, &data), kOfxStatOK);
        EXPECT_EQ(std::vector<int>(bounds, bounds + 4), (std::vector<int>{10, 20, 14, 23}));
        // 4 RGBA float pixels of 16 bytes each plus 8 padding bytes gives 72, negated because rows
        // run downward in memory.
        EXPECT_EQ(rowBytes, -(4 * 16 + 8));
        // The data pointer addresses pixel (x1, y1); the row above it lies rowBytes away.
        EXPECT_FLOAT_EQ(static_cast<const float*>(data)[0], 0.5f);
        // With negative row bytes, adding rowBytes reaches row y + 1 at a lower address.
        EXPECT_EQ(static_cast<std::uint8_t*>(data) + rowBytes, image->pixelAddress(10, 21));

        EXPECT_EQ(effects.clipReleaseImage(handle), kOfxStatOK);
        // The second release of the same handle is refused, and it is the one violation asserted
        // below.
        EXPECT_EQ(effects.clipReleaseImage(handle), kOfxStatErrBadHandle);
    });
    ASSERT_EQ(sample.host.violations().size(), 1u);
    EXPECT_NE(sample.host.violations()[0].find("clipReleaseImage"), std::string::npos);
}

TEST(ImageLayout, ImagesFollowTheTimeAndTheConnection)
{
    SampleHost sample;
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
    Clip& source = *instance.clip(kOfxImageEffectSimpleSourceClipName);
    // Images of different widths, so the width read back tells which one the clip returned.
    auto atZero = testing::filledImage({0, 0, 2, 2});
    auto atFive = testing::filledImage({0, 0, 3, 3});
    // An image set for time 5.0 survives the later setImage, which serves every other time, as the
    // read at 1.0 shows.
    source.setImageAtTime(5.0, atFive);
    source.setImage(atZero);
    const auto& effects = *sample.suite<OfxImageEffectSuiteV1>(kOfxImageEffectSuite);

    testing::inAction(sample.host, &instance, kOfxImageEffectActionRender, [&]() {
        OfxPropertySetHandle image = nullptr;
        ASSERT_EQ(effects.clipGetImage(source.handle(), 5.0, nullptr, &image), kOfxStatOK);
        EXPECT_EQ(static_cast<ImageHandle*>(PropertySet::fromHandle(image))->image().width(), 3);
        EXPECT_EQ(effects.clipReleaseImage(image), kOfxStatOK);
        ASSERT_EQ(effects.clipGetImage(source.handle(), 1.0, nullptr, &image), kOfxStatOK);
        EXPECT_EQ(static_cast<ImageHandle*>(PropertySet::fromHandle(image))->image().width(), 2);
        EXPECT_EQ(effects.clipReleaseImage(image), kOfxStatOK);

        // An optional clip with nothing attached has no image: kOfxStatFailed, not an error.
        Clip& matte = *instance.clip("Matte");
        // The clip exists but is not connected.
        EXPECT_EQ(matte.props().getInt(kOfxImageClipPropConnected), 0);
        EXPECT_EQ(effects.clipGetImage(matte.handle(), 0.0, nullptr, &image), kOfxStatFailed);
    });
    // Disconnecting clears the connected flag and resets the pixel depth to none.
    source.disconnect();
    EXPECT_EQ(source.props().getInt(kOfxImageClipPropConnected), 0);
    EXPECT_EQ(source.props().getString(kOfxImageEffectPropPixelDepth), kOfxBitDepthNone);
    EXPECT_TRUE(sample.host.violations().empty()) << sample.host.violations().front();
}

}  // namespace
}  // namespace host
}  // namespace vitrel
