#pragma once

#include <map>
#include <mutex>
#include <string>

#include "definition/XMLEffectDefinition.h"
#include "ofx/ImageEffect.h"
#include "params/ParameterValue.h"
#include "presets/PresetControls.h"

namespace vitrel {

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
    PresetControls presets;
};

}  // namespace vitrel
