#pragma once

// One loaded image-effect plug-in: its global descriptor, a descriptor per
// context it was described in, and the instances created from them. Loading
// sends Load, Describe (twice, as scanning hosts do, to catch descriptions
// that grow on a second call) and DescribeInContext per shared context;
// destruction destroys the remaining instances and sends Unload.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Effect.h"
#include "Interact.h"
#include "ofx/api/ofx_core.h"

namespace vitrel {
namespace host {

class Host;
class PluginBinary;
class EffectInstance;

class Plugin {
public:
    Plugin(Host& host, PluginBinary& binary, OfxPlugin& plugin);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    Host& host() { return host_; }
    PluginBinary& binary() { return binary_; }
    std::string identifier() const { return plugin_.pluginIdentifier; }
    unsigned int versionMajor() const { return plugin_.pluginVersionMajor; }
    unsigned int versionMinor() const { return plugin_.pluginVersionMinor; }

    Effect& descriptor() { return *descriptor_; }
    // Contexts whose description succeeded, in the order the plug-in listed them.
    std::vector<std::string> contexts() const;
    Effect* contextDescriptor(const std::string& context) const;
    // Status of DescribeInContext for each context the host asked about.
    const std::map<std::string, OfxStatus>& describeInContextStatus() const { return contextStatus_; }
    // Sends Describe again to the same descriptor, as hosts may.
    OfxStatus describeAgain();

    // Builds an instance from the context's descriptor and sends CreateInstance;
    // throws ActionError (after destroying it) when the plug-in refuses.
    EffectInstance& createInstance(const std::string& context);
    void destroyInstance(EffectInstance& instance);
    const std::vector<std::unique_ptr<EffectInstance>>& instances() const { return instances_; }

    // The overlay entry point the host uses (version 2 when it offers the Draw
    // Suite, otherwise version 1), described on first use; nullptr when none.
    OfxPluginEntryPoint* overlayEntry(bool* drawSuite);

    OfxStatus callMain(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                       OfxPropertySetHandle outArgs, Effect* effect, const std::string& target);

    // Used by Host::loadPlugin.
    void loadAndDescribe();

private:
    OfxStatus describe();
    void checkDescription();

    Host& host_;
    PluginBinary& binary_;
    OfxPlugin& plugin_;
    bool loaded_ = false;
    std::unique_ptr<Effect> descriptor_;
    std::vector<std::unique_ptr<Effect>> contextDescriptors_;
    std::map<std::string, OfxStatus> contextStatus_;
    std::vector<std::unique_ptr<EffectInstance>> instances_;
    std::unique_ptr<Interact> overlayDescriptor_;
    OfxPluginEntryPoint* overlayEntry_ = nullptr;
    bool overlayDescribed_ = false;
    bool overlayUsesDrawSuite_ = false;
};

}  // namespace host
}  // namespace vitrel
