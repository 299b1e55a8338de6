#pragma once

// The sample plug-in: a filter and general effect on float RGBA with one
// parameter of every kind the support layer offers.

#include "ofx/PluginFactory.h"

namespace sample {

class SampleFactory : public OFX::PluginFactoryHelper<SampleFactory> {
public:
    SampleFactory();

    void load() override;
    void unload() override;
    void describe(OFX::ImageEffectDescriptor& desc) override;
    void describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum context) override;
    OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum context) override;
    // The entry points read the identifier while they build the plug-in records.
    const std::string& getID() const override;
};

}  // namespace sample
