#pragma once

#include <string>

#include "definition/XMLEffectDefinition.h"
#include "ofx/PluginFactory.h"

namespace vitrel {

// The plug-in factory of the one effect a build carries. It parses the
// embedded definition document once, registers it by effect name, and
// answers the host's describe, describe-in-context and create-instance
// actions from it. Created once per process (see PluginEntry.cpp).
class GenericEffectFactory : public OFX::PluginFactoryHelper<GenericEffectFactory> {
public:
    // Throws std::runtime_error("Failed to parse embedded XML") when the
    // embedded document does not parse.
    explicit GenericEffectFactory(const std::string& xmlPath);

    void describe(OFX::ImageEffectDescriptor& descriptor) override;
    void describeInContext(OFX::ImageEffectDescriptor& descriptor, OFX::ContextEnum context) override;
    OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum context) override;

    // "com.quorvel." followed by the path's file name without its extension.
    static std::string generatePluginIdentifier(const std::string& path);
    const std::string& getPluginIdentifier() const { return getID(); }

private:
    static void setupBasicProperties(OFX::ImageEffectDescriptor& descriptor);
    static void describeGpuSupport(OFX::ImageEffectDescriptor& descriptor);
    // Installs the overlay interact the document calls for: its declared
    // overlays, or else the crosshair of a 2D "center" parameter; none for a
    // host that cannot draw overlays.
    void describeOverlay(OFX::ImageEffectDescriptor& descriptor);
    static void describeFallbackClips(OFX::ImageEffectDescriptor& descriptor);
    static void describePresetControls(OFX::ImageEffectDescriptor& descriptor);
    static void describeGlobalBlend(OFX::ImageEffectDescriptor& descriptor);

    XMLEffectDefinition definition;
    std::string xmlPath;
};

}  // namespace vitrel
