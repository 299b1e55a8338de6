#pragma once

// A plug-in binary: a bundle loaded with dlopen, or the entry points of a
// plug-in linked into this process. After the host scanned it, it lists the
// image-effect plug-ins it offers.

#include <string>
#include <vector>

#include "ofx/api/ofx_core.h"

namespace vitrel {
namespace host {

class PluginBinary {
public:
    // The binary inside a bundle: NAME.ofx.bundle/Contents/Linux-x86-64/NAME.ofx.
    // A path to a .ofx file is taken as it is.
    static std::string binaryPathOf(const std::string& bundlePath);

    // Loads a bundle; throws HostError when the binary or its entry points are missing.
    explicit PluginBinary(const std::string& bundlePath);
    PluginBinary(std::string name, OfxGetNumberOfPluginsFunc getNumberOfPlugins, OfxGetPluginFunc getPlugin,
                 OfxSetHostFunc setHost = nullptr);
    ~PluginBinary();
    PluginBinary(const PluginBinary&) = delete;
    PluginBinary& operator=(const PluginBinary&) = delete;

    const std::string& bundlePath() const { return bundlePath_; }
    const std::string& binaryPath() const { return binaryPath_; }

    // The image-effect plug-ins found by the host's scan.
    const std::vector<OfxPlugin*>& plugins() const { return plugins_; }
    OfxPlugin* find(const std::string& identifier) const;

    // Runs the bootstrap sequence: OfxSetHost when exported, then each plug-in's setHost.
    void scan(OfxHost* host);

private:
    std::string bundlePath_;
    std::string binaryPath_;
    void* library_ = nullptr;
    OfxGetNumberOfPluginsFunc getNumberOfPlugins_ = nullptr;
    OfxGetPluginFunc getPlugin_ = nullptr;
    OfxSetHostFunc setHost_ = nullptr;
    std::vector<OfxPlugin*> plugins_;
};

}  // namespace host
}  // namespace vitrel
