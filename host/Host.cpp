/*
 * Owns the opened binaries and loaded plug-ins, and serves suites through a host description
 * property set. Every plug-in action goes through callAction, which records the action's name,
 * target and status. A C++ exception that escapes the plug-in becomes a recorded violation and
 * kOfxStatErrFatal. Messages, violations and suite errors are appended under one mutex, so suite
 * calls on several threads can record them; readers receive copies.
 */
#include "Host.h"

#include <cstdio>

#include "ActionContext.h"
#include "HostError.h"
#include "Plugin.h"
#include "PropertyCatalog.h"
#include "Suites.h"

namespace vitrel {
namespace host {

// The suite-fetching entry is static and recovers this Host from the description's handle, so
// ofxHost_.host must carry description_'s handle.
Host::Host(HostConfig config) : config_(std::move(config)), description_(*this)
{
    PropertyCatalog::hostDescription(description_, config_);
    // Names configured as unknown then answer kOfxStatErrUnknown from the description, as they do
    // from action arguments.
    description_.hideNames(config_.unknownProperties);
    ofxHost_.host = description_.handle();
    ofxHost_.fetchSuite = &Host::fetchSuiteEntry;
}

Host::~Host()
{
    // Plug-ins unload before their binaries close.
    while (!plugins_.empty()) {
        // unloadPlugin erases the last entry on each pass, so the loop ends once every plug-in is
        // gone; the binaries are closed only after that.
        unloadPlugin(*plugins_.back());
    }
    binaries_.clear();
}

const void* Host::fetchSuiteEntry(OfxPropertySetHandle host, const char* name, int version)
{
    // dynamic_cast rejects any property set that is not a host description, so a foreign handle
    // gets nullptr instead of a suite.
    auto* description = dynamic_cast<Description*>(PropertySet::fromHandle(host));
    if (description == nullptr || name == nullptr) {
        return nullptr;
    }
    return description->host.fetchSuite(name, version);
}

const void* Host::fetchSuite(const char* name, int version) const
{
    const std::string suite = name ? name : "";
    // Core suites are served only at version 1; an unmatched name or version returns nullptr.
    if (suite == kOfxPropertySuite && version == 1) return suites::property();
    if (suite == kOfxImageEffectSuite && version == 1) return suites::imageEffect();
    if (suite == kOfxParameterSuite && version == 1) return suites::parameter();
    if (suite == kOfxMemorySuite && version == 1) return suites::memory();
    if (suite == kOfxInteractSuite && version == 1) return suites::interact();
    // Optional suites are offered only when the configuration enables them.
    if (suite == kOfxParametricParameterSuite && version == 1 && config_.offers(OptionalSuite::Parametric)) {
        return suites::parametric();
    }
    if (suite == kOfxMultiThreadSuite && version == 1 && config_.offers(OptionalSuite::MultiThread)) {
        return suites::multiThread();
    }
    // Version 2 begins with version 1's only member, so one table serves both.
    if (suite == kOfxMessageSuite && (version == 1 || version == 2) && config_.offers(OptionalSuite::Message)) {
        return suites::message();
    }
    if (suite == kOfxDrawSuite && version == 1 && config_.offers(OptionalSuite::Draw)) {
        return suites::draw();
    }
    return nullptr;
}

PluginBinary& Host::openBundle(const std::string& bundlePath)
{
    auto binary = std::make_unique<PluginBinary>(bundlePath);
    binary->scan(&ofxHost_);
    binaries_.push_back(std::move(binary));
    return *binaries_.back();
}

PluginBinary& Host::openLinked(const std::string& name, OfxGetNumberOfPluginsFunc getNumberOfPlugins,
                               OfxGetPluginFunc getPlugin, OfxSetHostFunc setHost)
{
    auto binary = std::make_unique<PluginBinary>(name, getNumberOfPlugins, getPlugin, setHost);
    binary->scan(&ofxHost_);
    binaries_.push_back(std::move(binary));
    return *binaries_.back();
}

Plugin& Host::loadPlugin(PluginBinary& binary, const std::string& identifier)
{
    OfxPlugin* plugin = binary.find(identifier);
    if (plugin == nullptr) {
        throw HostError("no image-effect plug-in '" + identifier + "' in " + binary.bundlePath());
    }
    // Stored first, then loaded; if loading throws, the plug-in is removed again before the
    // exception propagates.
    plugins_.push_back(std::make_unique<Plugin>(*this, binary, *plugin));
    Plugin& loaded = *plugins_.back();
    try {
        loaded.loadAndDescribe();
    } catch (...) {
        plugins_.pop_back();
        throw;
    }
    return loaded;
}

void Host::unloadPlugin(Plugin& plugin)
{
    // Erasing the owning pointer destroys the plug-in; a plug-in not held here is ignored.
    for (auto it = plugins_.begin(); it != plugins_.end(); ++it) {
        if (it->get() == &plugin) {
            plugins_.erase(it);
            return;
        }
    }
}

OfxStatus Host::callAction(OfxPluginEntryPoint* entry, const char* action, const void* handle,
                           OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs, Effect* effect,
                           const std::string& target)
{
    // Action arguments answer the names this host predates with kOfxStatErrUnknown too.
    for (OfxPropertySetHandle args : {inArgs, outArgs}) {
        if (PropertySet* set = PropertySet::fromHandle(args)) {
            set->hideNames(config_.unknownProperties);
        }
    }
    OfxStatus status;
    {
        // The context is installed only around the entry call and ends before the record is taken.
        ActionContext context;
        context.host = this;
        context.action = action;
        context.effect = effect;
        ActionScope scope(context);
        try {
            status = entry(action, handle, inArgs, outArgs);
        } catch (...) {
            recordViolation(std::string("a C++ exception escaped the plug-in during ") + action);
            status = kOfxStatErrFatal;
        }
    }
    // Every action is recorded, including failed ones and those that threw.
    std::lock_guard<std::mutex> lock(recordMutex_);
    actions_.push_back(ActionRecord{action, target, status});
    return status;
}

std::vector<ActionRecord> Host::actions() const
{
    std::lock_guard<std::mutex> lock(recordMutex_);
    return actions_;
}

std::vector<std::string> Host::actionNames() const
{
    // Action names only, in call order, taken from a copied snapshot.
    std::vector<std::string> names;
    for (const ActionRecord& record : actions()) {
        names.push_back(record.action);
    }
    return names;
}

void Host::clearActions()
{
    std::lock_guard<std::mutex> lock(recordMutex_);
    actions_.clear();
}

std::vector<HostMessage> Host::messages() const
{
    std::lock_guard<std::mutex> lock(recordMutex_);
    return messages_;
}

void Host::recordMessage(HostMessage message)
{
    // Echoed to stderr before the lock is taken, then stored.
    if (config_.echoMessages) {
        std::fprintf(stderr, "[%s] %s\n", message.type.c_str(), message.text.c_str());
    }
    std::lock_guard<std::mutex> lock(recordMutex_);
    messages_.push_back(std::move(message));
}

std::vector<std::string> Host::violations() const
{
    std::lock_guard<std::mutex> lock(recordMutex_);
    return violations_;
}

void Host::recordViolation(const std::string& what)
{
    std::lock_guard<std::mutex> lock(recordMutex_);
    violations_.push_back(what);
}

std::vector<std::string> Host::suiteErrors() const
{
    std::lock_guard<std::mutex> lock(recordMutex_);
    return suiteErrors_;
}

void Host::recordSuiteError(const std::string& what)
{
    std::lock_guard<std::mutex> lock(recordMutex_);
    suiteErrors_.push_back(what);
}

}  // namespace host
}  // namespace vitrel
