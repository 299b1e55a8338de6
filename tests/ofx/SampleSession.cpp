/*
 * Implements the fixtures that the sample's tests share. SampleSession opens the sample bundle in
 * its mock host on construction, loads the plug-in on the first plugin() call, and creates
 * instances through it. InjectedFailure sets an environment variable naming a failure point, and
 * removes it on destruction. patternImage(), connectImages() and inverted() build input images and
 * compute the expected invert.
 */
#include "SampleSession.h"

#include <cstdlib>

namespace vitrel {
namespace host {

void PrintTo(const ParamValue& value, std::ostream* out)
{
    // A value with no numbers is printed as its quoted text.
    if (value.numbers.empty()) {
        *out << '"' << value.text << '"';
        return;
    }
    // Prints numbers as a tuple, for example "(0.25, 0.5)".
    for (size_t i = 0; i < value.numbers.size(); ++i) *out << (i ? ", " : "(") << value.numbers[i];
    *out << ')';
}

}  // namespace host

namespace ofxtest {

SampleSession::SampleSession(const host::HostConfig& config) : host_(config)
{
    binary_ = &host_.openBundle(VITREL_SAMPLE_BUNDLE);
}

SampleSession::~SampleSession() = default;

host::Plugin& SampleSession::plugin()
{
    // Loads once per session. Later calls return the cached plug-in.
    if (!plugin_) plugin_ = &host_.loadPlugin(*binary_, kSampleId);
    return *plugin_;
}

host::EffectInstance& SampleSession::instance(const std::string& context)
{
    return plugin().createInstance(context);
}

InjectedFailure::InjectedFailure(const std::string& failurePoint)
{
    // Overwrites any earlier value. The destructor removes the variable outright, so an outer
    // InjectedFailure is not restored when an inner one ends.
    setenv("VITREL_SAMPLE_THROW", failurePoint.c_str(), 1);
}

InjectedFailure::~InjectedFailure()
{
    unsetenv("VITREL_SAMPLE_THROW");
}

std::shared_ptr<host::Image> patternImage(const OfxRectI& bounds, const host::ImageLayout& layout)
{
    auto image = std::make_shared<host::Image>(bounds, "OfxImageComponentRGBA", "OfxBitDepthFloat", layout);
    for (int y = bounds.y1; y < bounds.y2; ++y) {
        for (int x = bounds.x1; x < bounds.x2; ++x) {
            // Rises by 7/128 per column and 13/128 per row from the bounds' corner. For example,
            // (x1 + 1, y1 + 2) gives 33/128.
            const float base = static_cast<float>((x - bounds.x1) * 7 + (y - bounds.y1) * 13) / 128.0f;
            image->setPixel(x, y, {base, 0.5f * base, 1.0f - base, 0.25f + 0.5f * base});
        }
    }
    return image;
}

ConnectedImages connectImages(host::EffectInstance& instance, const OfxRectI& bounds)
{
    // The output uses the default Image constructor.
    ConnectedImages images{patternImage(bounds), std::make_shared<host::Image>(bounds)};
    instance.clip("Source")->setImage(images.source);
    instance.clip("Output")->setImage(images.output);
    return images;
}

std::array<float, 4> inverted(const std::array<float, 4>& source, float amount)
{
    std::array<float, 4> result = source;
    // Only the three colour channels change, and alpha is copied. With amount 0.75, 0.25 becomes
    // 0.25 + 0.75 × 0.5 = 0.625; with amount 1, c becomes 1 - c.
    for (int c = 0; c < 3; ++c) result[c] = source[c] + amount * (1.0f - 2.0f * source[c]);
    return result;
}

}  // namespace ofxtest
}  // namespace vitrel
