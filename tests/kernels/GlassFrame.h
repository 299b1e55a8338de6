#pragma once
// The glass plug-in linked into the executable and loaded by our host the way
// an editor loads the bundle, with the demo frame's pictures on its clips:
// what the end-to-end tests and the benchmarks render.

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DemoFrame.h"
#include "host/EffectInstance.h"
#include "host/Host.h"
#include "host/Image.h"
#include "host/Plugin.h"

extern "C" int OfxGetNumberOfPlugins(void);
extern "C" OfxPlugin* OfxGetPlugin(int nth);
extern "C" OfxStatus OfxSetHost(const OfxHost* host);

namespace glass_test {

using vitrel::host::Image;

// A host whose multithread suite offers `threads` workers (0: every core).
inline vitrel::host::HostConfig hostWithThreads(unsigned int threads)
{
    vitrel::host::HostConfig config;
    config.threadCount = threads;
    return config;
}

// A picture of the demo generators (rows top-down) as a host image (rows bottom-up).
inline std::shared_ptr<Image> hostImage(int width, int height, const std::vector<float>& topDown)
{
    auto image = std::make_shared<Image>(OfxRectI{0, 0, width, height});
    for (int row = 0; row < height; ++row) {
        const float* line = &topDown[static_cast<size_t>(row) * width * 4];
        std::memcpy(image->pixelAddress(0, height - 1 - row), line, static_cast<size_t>(width) * 4 * sizeof(float));
    }
    return image;
}

class GlassFrame {
public:
    GlassFrame(int width, int height, unsigned int threads = 0)
        : host(hostWithThreads(threads)),
          plugin(host.loadPlugin(host.openLinked("vitrel_v4", &OfxGetNumberOfPlugins, &OfxGetPlugin, &OfxSetHost),
                                 OfxGetPlugin(0)->pluginIdentifier)),
          instance(plugin.createInstance(kOfxImageEffectContextGeneral)),
          source(hostImage(width, height, vitrel::demo::makeSourcePicture(width, height))),
          heightMap(hostImage(width, height, vitrel::demo::makeHeightMap(width, height))),
          output(std::make_shared<Image>(OfxRectI{0, 0, width, height}))
    {
        instance.clip("Source")->setImage(source);
        instance.clip("HeightMap")->setImage(heightMap);
        instance.clip(kOfxImageEffectOutputClipName)->setImage(output);
    }

    void disconnectHeightMap() { instance.clip("HeightMap")->disconnect(); }

    void set(const std::string& parameter, std::vector<double> value)
    {
        instance.setValue(parameter, vitrel::host::ParamValue::of(std::move(value)));
    }

    void applyDemoSettings()
    {
        for (const vitrel::demo::DemoSetting& setting : vitrel::demo::demoSettings()) set(setting.name, setting.value);
    }

    OfxStatus render(double time = 0.0)
    {
        vitrel::host::RenderRequest request;
        request.time = time;
        return instance.render(request).status;
    }

    vitrel::host::Host host;
    vitrel::host::Plugin& plugin;
    vitrel::host::EffectInstance& instance;
    std::shared_ptr<Image> source;
    std::shared_ptr<Image> heightMap;
    std::shared_ptr<Image> output;
};

}  // namespace glass_test
