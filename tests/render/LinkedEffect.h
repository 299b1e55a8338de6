#pragma once

// The plug-in of one fixture document, linked into the test executable and
// loaded by our host as an editor loads a bundle. Being in-process, tests
// reach the GenericEffect behind an instance and flush the log themselves.

#include "LogLines.h"
#include "log/Logger.h"
#include "host/EffectInstance.h"
#include "host/Host.h"
#include "host/Plugin.h"
#include "ofx/ImageEffect.h"
#include "render/GenericEffect.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern "C" int OfxGetNumberOfPlugins(void);
extern "C" OfxPlugin* OfxGetPlugin(int nth);
extern "C" OfxStatus OfxSetHost(const OfxHost* host);

namespace vitrel_test {

class LinkedEffect {
public:
    explicit LinkedEffect(vitrel::host::HostConfig config = vitrel::host::HostConfig())
        : host(std::move(config)),
          plugin(host.loadPlugin(host.openLinked("fixture", &OfxGetNumberOfPlugins, &OfxGetPlugin, &OfxSetHost),
                                 OfxGetPlugin(0)->pluginIdentifier))
    {}

    vitrel::host::EffectInstance& createInstance() { return plugin.createInstance(kOfxImageEffectContextFilter); }

    vitrel::host::Host host;
    vitrel::host::Plugin& plugin;
};

inline vitrel::GenericEffect& genericEffectOf(const vitrel::host::EffectInstance& instance)
{
    auto* effect = dynamic_cast<vitrel::GenericEffect*>(static_cast<OFX::ImageEffect*>(instance.instanceData()));
    if (!effect) throw std::runtime_error("no GenericEffect behind the instance");
    return *effect;
}

// The log file of an effect name, with every buffered line written out.
inline std::vector<std::string> logOf(const std::string& effectName)
{
    vitrel::Logger::getInstance().flush();
    return readLines("/tmp/" + effectName + "_plugin_log.txt");
}

}  // namespace vitrel_test
