#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "definition/XMLEffectDefinition.h"
#include "log/Logger.h"
#include "ofx/ActionArguments.h"
#include "ofx/ImageEffect.h"
#include "ofx/Param.h"
#include "presets/PresetManager.h"

namespace vitrel {

// The "Presets & Help" controls of one effect instance: saving, loading and
// deleting user presets, loading factory presets and the document's
// defaults, keeping both preset dropdowns filled, and opening the
// documentation page. Controls are found through the instance's parameter
// table, which is fetched on demand; host calls are never made while the
// table's lock is held, since a host may answer a value change with a
// nested parameter-changed action.
//
// A failed save, load or delete is logged and also shown on the instance as
// a persistent warning, which the next successful preset action clears.
class PresetControls {
public:
    using ParameterTable = std::map<std::string, OFX::Param*>;

    PresetControls(OFX::ImageEffect& effect, const XMLEffectDefinition& definition, const std::string& definitionPath,
                   ParameterTable& parameterTable, std::mutex& parameterLock, std::function<void()> fetchParameters);

    // The instance-changed action for one parameter; names other than the
    // preset and help controls are left alone.
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName);

    // Fills both dropdowns the first time it is called on this instance
    // (first render or first preset action, whichever comes first). Hosts
    // refuse value changes during a render, so from a render the selections
    // are left as they are; a failure there is logged and never fails the render.
    enum class Caller { Render, PresetAction };
    void fillDropdownsOnce(Caller caller);

    bool handlePresetSave();
    bool handlePresetLoad();
    bool handleFactoryPresetLoad();
    bool handlePresetDelete();
    void loadDefaultValues();
    // Both rebuild the options and, unless told otherwise, select the placeholder.
    void refreshPresetList(bool selectPlaceholder = true);
    void refreshFactoryPresetList(bool selectPlaceholder = true);
    PresetManager::Values collectAllParameterValues();
    void applyParameterValues(const PresetManager::Values& values);

    // The definition file's name without ".xml": "vitrel_v4" for
    // ".../Contents/effects/vitrel_v4.xml".
    static std::string deriveBundleName(const std::string& path);

    const std::string& getBundleName() const { return bundleName; }
    std::string userPresetFolder() const;
    std::string factoryPresetFolder() const;
    std::string documentationPage() const;

private:
    // The table entry of `name` as the kind asked for, or null.
    template <typename ParamKind>
    ParamKind* findControl(const std::string& name);
    void fetchParametersIfEmpty();
    void setChoice(const std::string& name, int index);
    std::vector<std::string> listPresetNames(const std::string& folder) const;
    // A name from the user that must stay inside the preset folder.
    bool acceptName(const std::string& name);
    void openDocumentation();

    // Logs the failure and shows it on the instance; returns false.
    bool fail(LogLevel level, const std::string& message);
    void succeed();

    OFX::ImageEffect& effect;
    const XMLEffectDefinition& definition;
    ParameterTable& parameterTable;
    std::mutex& parameterLock;
    std::function<void()> fetchParameters;

    std::string bundleName;
    // Guarded by parameterLock, like the dropdowns they mirror.
    std::vector<std::string> userPresetNames;
    std::vector<std::string> factoryPresetNames;
    bool presetListsInitialized = false;
    bool failureShown = false;
};

}  // namespace vitrel
