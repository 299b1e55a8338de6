#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "definition/XMLEffectDefinition.h"
#include "gpu/Runtime.h"
#include "ofx/ImageEffect.h"
#include "params/ParameterValue.h"
#include "render/BundledResourceCache.h"
#include "presets/PresetControls.h"

namespace vitrel {

struct BundledResources;

// One instance of the effect. It parses its own copy of the definition,
// fetches its clips at construction and its parameters on first need, and
// answers the host's render and is-identity actions.
class GenericEffect : public OFX::ImageEffect {
public:
    // Throws std::runtime_error("Failed to parse embedded XML") when the
    // embedded document does not parse.
    GenericEffect(OfxImageEffectHandle handle, const std::string& definitionPath);
    ~GenericEffect() override;

    void render(const OFX::RenderArguments& args) override;
    bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip, double& identityTime) override;
    // The preset and help controls; other parameters need no reaction.
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName) override;

    // Fills the parameter table with the host parameters of the definition
    // and the framework's preset controls; a repeated fill stores the same handles.
    void fetchParametersLazily();

    // The parameter's value at `time`; a double 0.0 when it is not in the table.
    ParameterValue getParameterValue(const std::string& name, double time);

    // A whole-number parameter (int, or double truncated toward zero), at least 1.
    int getIntParameter(const std::string& name, double time);

    bool evaluateIdentityCondition(const XMLEffectDefinition::IdentityConditionDef& condition, double time);

    // The definition's bundled textures (BundledResources.cpp). Loading runs
    // once, on `runtime`, and again only after a free or when a render comes
    // on another runtime; the upload is synchronous, so `stream` goes unused.
    // A resource that fails is logged and left out. Always true.
    bool loadBundledResources(gpu::Runtime& runtime, gpu::cudaStream_t stream);
    void freeBundledResources();
    // The first MAX_BUNDLED_RESOURCES loaded textures, in definition order.
    void populateBundledResources(BundledResources& block);

private:
    void fetchClips();
    bool parameterTableEmpty();
    OFX::Param* fetchDefinitionParameter(const XMLEffectDefinition::ParameterDef& parameter);
    void fetchPresetControls();
    OFX::Clip* findClip(const std::string& name);
    void setupAndProcess(const OFX::RenderArguments& args);

    XMLEffectDefinition definition;
    std::string definitionPath;
    std::map<std::string, OFX::Param*> parameterTable;
    std::map<std::string, OFX::Clip*> clipTable;
    std::mutex parameterLock;
    // Loaded resources in definition order; their names back the kernel block's name pointers.
    std::vector<BundledResourceCache> bundledResourceCache;
    bool bundledResourcesLoaded = false;
    gpu::Runtime* bundledResourcesRuntime = nullptr;
    PresetControls presets;
};

}  // namespace vitrel
