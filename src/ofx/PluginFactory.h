#pragma once

// Plug-in factories. The program supplies OFX::Plugin::getPluginIDs, which
// appends one factory per plug-in it offers; the entry points build one OFX
// plug-in record from each factory and route the host's actions to it.

#include <string>
#include <vector>

#include "ofx/ImageEffect.h"
#include "ofx/ImageEffectDescriptor.h"
#include "ofx/OfxApi.h"
#include "ofx/Types.h"

namespace OFX {

class PluginFactory {
public:
    virtual void load() {}
    virtual void unload() {}
    virtual void describe(ImageEffectDescriptor& desc) = 0;
    virtual void describeInContext(ImageEffectDescriptor& desc, ContextEnum context) = 0;
    virtual ImageEffect* createInstance(OfxImageEffectHandle handle, ContextEnum context) = 0;
    virtual const std::string& getID() const = 0;
    // Identifier plus major version: unique per loadable plug-in.
    virtual const std::string& getUID() const = 0;
    virtual unsigned int getMajorVersion() const = 0;
    virtual unsigned int getMinorVersion() const = 0;
    virtual OfxPluginEntryPoint* getMainEntry() const = 0;
    virtual ~PluginFactory() = default;
};

typedef std::vector<PluginFactory*> PluginFactoryArray;

namespace Private {
// Dispatches one action of the plug-in made by `factory`; never lets an
// exception escape. A null factory fails every action.
OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs,
                    PluginFactory* factory);
}  // namespace Private

// FACTORY derives from PluginFactoryHelper<FACTORY>. The host's main entry
// has no plug-in argument, so each factory class gets its own entry function
// bound to the (single) object of that class.
template <class FACTORY>
class PluginFactoryHelper : public PluginFactory {
public:
    PluginFactoryHelper(const std::string& id, unsigned int majorVersion, unsigned int minorVersion)
        : id_(id), uid_(id + "." + std::to_string(majorVersion)), major_(majorVersion), minor_(minorVersion)
    {
        if (!instance()) instance() = this;
    }
    ~PluginFactoryHelper() override
    {
        if (instance() == this) instance() = nullptr;
    }

    const std::string& getID() const override { return id_; }
    const std::string& getUID() const override { return uid_; }
    unsigned int getMajorVersion() const override { return major_; }
    unsigned int getMinorVersion() const override { return minor_; }
    // Null for a second object of the same class: only the first is routed.
    OfxPluginEntryPoint* getMainEntry() const override { return instance() == this ? &mainEntry : nullptr; }

private:
    static PluginFactory*& instance()
    {
        static PluginFactory* factory = nullptr;
        return factory;
    }
    static OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                               OfxPropertySetHandle outArgs)
    {
        return Private::mainEntry(action, handle, inArgs, outArgs, instance());
    }

    std::string id_;
    std::string uid_;
    unsigned int major_;
    unsigned int minor_;
};

namespace Plugin {
// Supplied by the program: append the factories of the plug-ins it offers.
void getPluginIDs(PluginFactoryArray& ids);
}  // namespace Plugin

}  // namespace OFX
