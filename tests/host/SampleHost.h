#pragma once

// A host with the sample plug-in loaded from its bundle, and helpers that
// attach images and run one action under the host's action context.

#include <memory>
#include <string>

#include "host/ActionContext.h"
#include "host/EffectInstance.h"
#include "host/Host.h"
#include "host/Plugin.h"
#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace host {
namespace testing {

constexpr const char* kSampleId = "com.quorvel.vitrel_sample";

struct SampleHost {
    explicit SampleHost(HostConfig config = HostConfig())
        : host(std::move(config)), binary(host.openBundle(VITREL_SAMPLE_BUNDLE)),
          plugin(host.loadPlugin(binary, kSampleId))
    {}

    template <class Suite>
    const Suite* suite(const char* name, int version = 1) const
    {
        return static_cast<const Suite*>(host.fetchSuite(name, version));
    }

    Host host;
    PluginBinary& binary;
    Plugin& plugin;
};

// Runs `body` as if inside `action` of `effect`, so suite calls are checked and recorded.
template <class Body>
void inAction(Host& host, Effect* effect, const char* action, Body&& body)
{
    ActionContext context;
    context.host = &host;
    context.effect = effect;
    context.action = action;
    ActionScope scope(context);
    body();
}

inline std::shared_ptr<Image> filledImage(const OfxRectI& bounds, const ImageLayout& layout = ImageLayout())
{
    auto image = std::make_shared<Image>(bounds, kOfxImageComponentRGBA, kOfxBitDepthFloat, layout);
    for (int y = bounds.y1; y < bounds.y2; ++y) {
        for (int x = bounds.x1; x < bounds.x2; ++x) {
            image->setPixel(
                x, y,
                {0.01f * static_cast<float>(x - bounds.x1), 0.02f * static_cast<float>(y - bounds.y1), 0.25f, 0.5f});
        }
    }
    return image;
}

}  // namespace testing
}  // namespace host
}  // namespace vitrel
