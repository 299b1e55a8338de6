#pragma once

// A host with one bundle opened, as every command needs it. Failures are
// reported as ToolError.

#include <string>
#include <vector>

#include "ToolError.h"
#include "host/Host.h"

namespace vitrel {
namespace tools {

class BundleSession {
public:
    // Opens and scans the bundle; throws ToolError (kExitNoBundle, kExitBadBundle).
    explicit BundleSession(const std::string& bundle, host::HostConfig config = host::HostConfig());

    host::PluginBinary& binary() { return *binary_; }
    // Loads and describes a plug-in of the bundle; throws ToolError (kExitBadBundle).
    host::Plugin& load(const std::string& identifier);
    // Loads every plug-in of the bundle in the bundle's order.
    std::vector<host::Plugin*> loadAll();

private:
    std::string bundle_;
    host::Host host_;
    host::PluginBinary* binary_ = nullptr;
};

}  // namespace tools
}  // namespace vitrel
