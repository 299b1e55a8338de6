/*
 * Opens one OFX bundle in a Host the session owns and keeps a pointer to the loaded binary, so
 * later calls can load its plug-ins by identifier. Each failure becomes a ToolError whose exit
 * code tells a missing path apart from a bundle that cannot be loaded or offers no plug-in.
 */
#include "BundleSession.h"

#include <sys/stat.h>

#include <utility>

#include "host/Plugin.h"

namespace vitrel {
namespace tools {

BundleSession::BundleSession(const std::string& bundle, host::HostConfig config)
    : bundle_(bundle), host_(std::move(config))
{
    struct stat info;
    // An empty name or a path that stat cannot reach counts as a missing bundle (kExitNoBundle),
    // not a bad one.
    if (bundle.empty() || ::stat(bundle.c_str(), &info) != 0)
        throw ToolError(kExitNoBundle, "bundle not found: " + bundle);
    try {
        binary_ = &host_.openBundle(bundle);
    } catch (const std::exception& e) {
        throw ToolError(kExitBadBundle, "cannot load bundle " + bundle + ": " + e.what());
    }
    if (binary_->plugins().empty())
        throw ToolError(kExitBadBundle, "bundle " + bundle + " offers no image-effect plug-in");
}

host::Plugin& BundleSession::load(const std::string& identifier)
{
    try {
        return host_.loadPlugin(*binary_, identifier);
    } catch (const std::exception& e) {
        throw ToolError(kExitBadBundle, "cannot load plug-in " + identifier + " of " + bundle_ + ": " + e.what());
    }
}

std::vector<host::Plugin*> BundleSession::loadAll()
{
    std::vector<host::Plugin*> plugins;
    // Loads in the binary's order; the first failure throws and no partial list is returned.
    for (OfxPlugin* plugin : binary_->plugins()) plugins.push_back(&load(plugin->pluginIdentifier));
    return plugins;
}

}  // namespace tools
}  // namespace vitrel
