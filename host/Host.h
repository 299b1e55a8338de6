#pragma once

// A strict OFX host. It loads plug-in binaries, offers the suites, keeps the
// host description, and records every action it sends, every message the
// plug-in posts and every protocol fault it notices, so tests can assert on
// them. Plug-ins are loaded and described through it; their instances are
// created through the Plugin.
//
//   vitrel::host::Host host;
//   auto& binary = host.openBundle("build/bundles/x.ofx.bundle");
//   auto& plugin = host.loadPlugin(binary, "com.example.x");
//   auto& instance = plugin.createInstance(kOfxImageEffectContextFilter);

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The whole public interface of the host library comes with this header.
#include "EffectInstance.h"
#include "HostConfig.h"
#include "HostError.h"
#include "Image.h"
#include "Overlay.h"
#include "Plugin.h"
#include "PluginBinary.h"
#include "PropertySet.h"
#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace host {

struct ActionRecord {
    std::string action;
    std::string target;  // plug-in identifier, "instance <context>", "interact", ...
    OfxStatus status = kOfxStatOK;
};

struct HostMessage {
    std::string type;
    std::string id;
    std::string text;
    bool persistent = false;
};

class Host {
public:
    explicit Host(HostConfig config = HostConfig());
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const HostConfig& config() const { return config_; }
    PropertySet& description() { return description_; }
    OfxHost* ofxHost() { return &ofxHost_; }
    const void* fetchSuite(const char* name, int version) const;

    // Loads a bundle by path and scans it; throws HostError.
    PluginBinary& openBundle(const std::string& bundlePath);
    // Uses a plug-in linked into this process.
    PluginBinary& openLinked(const std::string& name, OfxGetNumberOfPluginsFunc getNumberOfPlugins,
                             OfxGetPluginFunc getPlugin, OfxSetHostFunc setHost = nullptr);

    // Load, Describe and DescribeInContext for every shared context; throws ActionError.
    Plugin& loadPlugin(PluginBinary& binary, const std::string& identifier);
    // Destroys the plug-in's remaining instances and unloads it.
    void unloadPlugin(Plugin& plugin);

    // Sends one action to an entry point, records it, and afterwards delivers
    // the change notifications for values the plug-in set during it.
    OfxStatus callAction(OfxPluginEntryPoint* entry, const char* action, const void* handle,
                         OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs, Effect* effect,
                         const std::string& target);

    std::vector<ActionRecord> actions() const;
    // Names of the recorded actions, in order.
    std::vector<std::string> actionNames() const;
    void clearActions();
    std::vector<HostMessage> messages() const;
    void recordMessage(HostMessage message);
    // Protocol faults of the plug-in (kept calls going on, the host answered with an error status).
    std::vector<std::string> violations() const;
    void recordViolation(const std::string& what);
    // Every error status a suite function answered, with the call that got it
    // (unknown names a plug-in probed for land here, not among the violations).
    std::vector<std::string> suiteErrors() const;
    void recordSuiteError(const std::string& what);

private:
    // The host description knows its host, so fetchSuite can find it from the handle.
    class Description : public PropertySet {
    public:
        explicit Description(Host& owner) : PropertySet("host"), host(owner) {}
        Host& host;
    };
    static const void* fetchSuiteEntry(OfxPropertySetHandle host, const char* name, int version);

    HostConfig config_;
    Description description_;
    OfxHost ofxHost_;
    std::vector<std::unique_ptr<PluginBinary>> binaries_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
    mutable std::mutex recordMutex_;
    std::vector<ActionRecord> actions_;
    std::vector<HostMessage> messages_;
    std::vector<std::string> violations_;
    std::vector<std::string> suiteErrors_;
};

}  // namespace host
}  // namespace vitrel
