/*
 * Turns a bundle path into the path of its Linux binary, loads that binary with dlopen, and
 * resolves the bootstrap entry points; linked plug-ins pass those entry points in directly
 * instead. scan must run before plugins or find give any result. It calls OfxSetHost when present,
 * then keeps only the plug-ins that declare the image-effect API at the expected version with both
 * entry points, and hands each kept plug-in the host.
 */
#include "PluginBinary.h"

#include <dlfcn.h>

#include <cstring>

#include "HostError.h"
#include "ofx/api/ofx_image_effect.h"

namespace vitrel {
namespace host {

namespace {

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size check comes first, so a suffix longer than the text never reaches compare with an
    // out-of-range offset.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Example: "/p/Blur.ofx.bundle/" loses its trailing slash and becomes
// "/p/Blur.ofx.bundle/Contents/Linux-x86-64/Blur.ofx". A path already ending in ".ofx" is returned
// without its trailing slashes.
std::string PluginBinary::binaryPathOf(const std::string& bundlePath)
{
    std::string bundle = bundlePath;
    // The size limit keeps a lone "/" from being emptied.
    while (bundle.size() > 1 && bundle.back() == '/') {
        bundle.pop_back();
    }
    if (endsWith(bundle, ".ofx")) {
        return bundle;
    }
    const std::string suffix = ".ofx.bundle";
    if (!endsWith(bundle, suffix)) {
        throw HostError("not an OFX bundle (expected NAME.ofx.bundle): " + bundlePath);
    }
    const size_t slash = bundle.find_last_of('/');
    const std::string folder = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
    const std::string name = folder.substr(0, folder.size() - suffix.size());
    return bundle + "/Contents/Linux-x86-64/" + name + ".ofx";
}

PluginBinary::PluginBinary(const std::string& bundlePath)
    : bundlePath_(bundlePath), binaryPath_(binaryPathOf(bundlePath))
{
    // RTLD_NOW makes unresolved symbols fail here rather than midway through an action. RTLD_LOCAL
    // keeps this binary's symbols away from other plug-ins that export the same names.
    library_ = dlopen(binaryPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        const char* reason = dlerror();
        throw HostError("cannot load " + binaryPath_ + ": " + (reason ? reason : "unknown error"));
    }
    getNumberOfPlugins_ = reinterpret_cast<OfxGetNumberOfPluginsFunc>(dlsym(library_, kOfxGetNumberOfPluginsSymbol));
    getPlugin_ = reinterpret_cast<OfxGetPluginFunc>(dlsym(library_, kOfxGetPluginSymbol));
    setHost_ = reinterpret_cast<OfxSetHostFunc>(dlsym(library_, kOfxSetHostSymbol));
    if (getNumberOfPlugins_ == nullptr || getPlugin_ == nullptr) {
        // A throwing constructor never runs the destructor, so the library is closed here.
        dlclose(library_);
        library_ = nullptr;
        throw HostError(binaryPath_ + " does not export OfxGetNumberOfPlugins and OfxGetPlugin");
    }
}

// A linked plug-in has no library to close, and its name serves as both paths.
PluginBinary::PluginBinary(std::string name, OfxGetNumberOfPluginsFunc getNumberOfPlugins, OfxGetPluginFunc getPlugin,
                           OfxSetHostFunc setHost)
    : bundlePath_(std::move(name)), binaryPath_(bundlePath_), getNumberOfPlugins_(getNumberOfPlugins),
      getPlugin_(getPlugin), setHost_(setHost)
{
    if (getNumberOfPlugins_ == nullptr || getPlugin_ == nullptr) {
        throw HostError("a linked plug-in needs OfxGetNumberOfPlugins and OfxGetPlugin");
    }
}

PluginBinary::~PluginBinary()
{
    if (library_ != nullptr) {
        dlclose(library_);
    }
}

OfxPlugin* PluginBinary::find(const std::string& identifier) const
{
    for (OfxPlugin* plugin : plugins_) {
        if (identifier == plugin->pluginIdentifier) {
            return plugin;
        }
    }
    return nullptr;
}

void PluginBinary::scan(OfxHost* host)
{
    // Clearing first makes a rescan replace the list, and leaves it empty if OfxSetHost refuses.
    plugins_.clear();
    // A plug-in that answers OfxSetHost with a failure has nothing for this host.
    if (setHost_ != nullptr && setHost_(host) != kOfxStatOK) {
        return;
    }
    const int count = getNumberOfPlugins_();
    for (int i = 0; i < count; ++i) {
        OfxPlugin* plugin = getPlugin_(i);
        // Entries that are null, lack a name or API, declare a different API or version, or lack
        // setHost or mainEntry are skipped.
        if (plugin == nullptr || plugin->pluginApi == nullptr || plugin->pluginIdentifier == nullptr ||
            std::strcmp(plugin->pluginApi, kOfxImageEffectPluginApi) != 0 ||
            plugin->apiVersion != kOfxImageEffectPluginApiVersion || plugin->setHost == nullptr ||
            plugin->mainEntry == nullptr) {
            continue;
        }
        // The status returned by each plug-in's setHost is not checked.
        plugin->setHost(host);
        plugins_.push_back(plugin);
    }
}

}  // namespace host
}  // namespace vitrel
