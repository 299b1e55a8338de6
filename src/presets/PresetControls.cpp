/*
 * Drives one effect instance's preset and help controls. changedParam sorts a parameter change
 * into save, load, factory load, defaults, delete, refresh or documentation, and each handler
 * reads controls from the shared parameter table, reads and writes preset files through
 * PresetManager, and sets values back through the host. The table and the two cached name lists
 * share parameterLock: handlers copy what they need under the lock and make host calls after
 * releasing it. The user dropdown holds a placeholder at 0, "Load Defaults" at 1 and sorted user
 * names from 2; the factory dropdown holds a placeholder at 0 and names from 1. Failures go
 * through fail and successes through succeed, which keeps the persistent warning in step.
 */
#include "presets/PresetControls.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include <unistd.h>

#include "log/Logger.h"
#include "ofx/Message.h"
#include "params/FrameworkNames.h"
#include "params/TruncateToInt.h"
#include "presets/DesktopOpener.h"
#include "presets/PluginBundle.h"
#include "presets/PresetName.h"

namespace vitrel {

namespace {

Logger& log()
{
    return Logger::getInstance();
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// Measures the text with a first vsnprintf on a copy of the arguments, since a va_list is used up
// by one pass, then writes into a string of exactly that length. Passing size()+1 lets vsnprintf
// place its terminator on the string's own trailing null. A negative length or empty output gives
// an empty string.
std::string format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, args);
    va_end(args);
    return text;
}

// "Select from 1 preset", "Select from 12 presets".
std::string placeholder(std::size_t count)
{
    char text[64];
    std::snprintf(text, sizeof text, "Select from %zu preset%s", count, count == 1 ? "" : "s");
    return text;
}

// The controls whose changes this class handles; the first of them fills
// the dropdowns, as a first render would.
bool isPresetControl(const std::string& name)
{
    return name == names::kParamFactoryPresetList || name == names::kParamPresetList ||
           name == names::kParamSavePreset || name == names::kParamLoadPreset || name == names::kParamDeletePreset ||
           name == names::kParamRefreshPresets;
}

// The options become `leading`, then `names`, each with an empty label.
void replaceOptions(OFX::ChoiceParam& list, const std::vector<std::string>& leading,
                    const std::vector<std::string>& names, bool selectFirst)
{
    // Indexes follow the order of appending: with two leading options the first name lands at
    // index 2, which is why the handlers read userPresetNames[index - 2].
    list.resetOptions();
    for (const std::string& option : leading) list.appendOption(option, "");
    for (const std::string& name : names) list.appendOption(name, "");
    // Left out when filling from a render, where hosts refuse value changes.
    if (selectFirst) list.setValue(0);
}

double clampToRange(const std::string& name, double value, double low, double high)
{
    // A range that fails `low <= high`, such as one with low above high, passes the value through
    // untouched. Otherwise, for example, 1.5 in [0, 1] becomes 1 and an INFO line is logged.
    if (!(low <= high) || (value >= low && value <= high)) return value;
    const double clamped = std::min(std::max(value, low), high);
    log().logMessage(LogLevel::INFO, "Preset value %g of '%s' is outside [%g, %g]; using %g", value, name.c_str(), low,
                     high, clamped);
    return clamped;
}

using Kind = XMLEffectDefinition::ParameterKind;

}  // namespace

// The bundle name is derived once from the definition path and is then used for every
// factory-folder and documentation lookup.
PresetControls::PresetControls(OFX::ImageEffect& effect, const XMLEffectDefinition& definition,
                               const std::string& definitionPath, ParameterTable& parameterTable,
                               std::mutex& parameterLock, std::function<void()> fetchParameters)
    : effect(effect), definition(definition), parameterTable(parameterTable), parameterLock(parameterLock),
      fetchParameters(std::move(fetchParameters)), bundleName(deriveBundleName(definitionPath))
{}

std::string PresetControls::deriveBundleName(const std::string& path)
{
    // Both '/' and '\\' count as separators: "C:\\fx\\vitrel_v4.xml" gives "vitrel_v4".
    const std::size_t separator = path.find_last_of("/\\");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    // The size test keeps a bare ".xml" whole instead of reducing it to an empty name.
    if (name.size() >= 5 && PresetManager::endsWith(name, ".xml")) name.erase(name.size() - 4);
    return name;
}

std::string PresetControls::userPresetFolder() const
{
    return PresetManager::getUserPresetDirectory(definition.getName());
}

std::string PresetControls::factoryPresetFolder() const
{
    // PluginBundle::root is asked again on each call, so the folder follows wherever this binary
    // was loaded from.
    return PluginBundle::root(bundleName) + "/Contents/Resources/presets";
}

std::string PresetControls::documentationPage() const
{
    return PluginBundle::root(bundleName) + "/Contents/Resources/doc/index.html";
}

template <typename ParamKind>
ParamKind* PresetControls::findControl(const std::string& name)
{
    // The lock covers only the lookup. The pointer is used after it is released, and dynamic_cast
    // yields null for an entry of another kind, so callers treat a wrong kind the same as a
    // missing name.
    std::lock_guard<std::mutex> lock(parameterLock);
    const auto it = parameterTable.find(name);
    return it == parameterTable.end() ? nullptr : dynamic_cast<ParamKind*>(it->second);
}

void PresetControls::fetchParametersIfEmpty()
{
    // The emptiness test is made under the lock, and the fetch runs only after the lock is
    // released.
    bool empty = false;
    {
        std::lock_guard<std::mutex> lock(parameterLock);
        empty = parameterTable.empty();
    }
    if (empty) fetchParameters();
}

void PresetControls::setChoice(const std::string& name, int index)
{
    if (auto* choice = findControl<OFX::ChoiceParam>(name)) choice->setValue(index);
}

// Always returns false, so handlers can end with `return fail(...)`. failureShown records that a
// warning is up, so that succeed can clear it.
bool PresetControls::fail(LogLevel level, const std::string& message)
{
    log().logMessage(level, "%s", message.c_str());
    effect.setPersistentMessage(OFX::Message::eMessageWarning, "", message);
    failureShown = true;
    return false;
}

void PresetControls::succeed()
{
    // With no warning shown there is nothing to clear, and the host call is skipped.
    if (!failureShown) return;
    effect.clearPersistentMessage();
    failureShown = false;
}

bool PresetControls::acceptName(const std::string& name)
{
    const std::string problem = PresetName::problem(name);
    if (problem.empty()) return true;
    return fail(LogLevel::ERROR, format("Refused preset name '%s': %s", name.c_str(), problem.c_str()));
}

void PresetControls::changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName)
{
    try {
        // The help button is handled before the preset checks and never fills the dropdowns.
        if (paramName == names::kParamTutorials) {
            openDocumentation();
            return;
        }
        if (!isPresetControl(paramName)) return;
        // The dropdowns change under our own hand when they are refilled or
        // follow a load or save; those changes ask for nothing.
        if (args.reason == OFX::eChangePluginEdit &&
            (paramName == names::kParamPresetList || paramName == names::kParamFactoryPresetList)) {
            return;
        }
        // The first preset action fills both lists if no render has done so yet. From here
        // exceptions are not caught inside and reach the catch below.
        fillDropdownsOnce(Caller::PresetAction);

        if (paramName == names::kParamFactoryPresetList || paramName == names::kParamPresetList) {
            auto* choice = findControl<OFX::ChoiceParam>(paramName);
            if (!choice) return;
            const int index = choice->getValue();
            // Factory index 0 is the placeholder and asks for nothing. On the user list, index 0
            // is the placeholder, 1 is "Load Defaults" and 2 or more names a user preset.
            if (paramName == names::kParamFactoryPresetList) {
                if (index <= 0) return;
                log().logMessage(LogLevel::INFO, "Factory preset dropdown changed to index %d - auto-loading", index);
                handleFactoryPresetLoad();
            } else if (index == 1) {
                log().logMessage(LogLevel::INFO, "Load Defaults selected - resetting to XML defaults");
                loadDefaultValues();
                // Resetting the factory list is a plugin edit, so the change it raises returns
                // early above.
                setChoice(names::kParamFactoryPresetList, 0);
            } else if (index >= 2) {
                log().logMessage(LogLevel::INFO, "Preset dropdown changed to index %d - auto-loading", index);
                // handlePresetLoad reads the user list's selection itself; the index here is only
                // logged.
                handlePresetLoad();
            }
        } else if (paramName == names::kParamSavePreset) {
            log().logMessage(LogLevel::INFO, "Save Preset button clicked!");
            handlePresetSave();
        } else if (paramName == names::kParamLoadPreset) {
            log().logMessage(LogLevel::INFO, "Load Preset button clicked!");
            handlePresetLoad();
        } else if (paramName == names::kParamDeletePreset) {
            log().logMessage(LogLevel::INFO, "Delete Preset button clicked!");
            handlePresetDelete();
        } else if (paramName == names::kParamRefreshPresets) {
            log().logMessage(LogLevel::INFO, "Refresh Presets button clicked!");
            refreshPresetList();
        }
    } catch (const std::exception& e) {
        // A host call that failed ends this action; the host never sees the exception.
        fail(LogLevel::ERROR, format("Preset action '%s' failed: %s", paramName.c_str(), e.what()));
    }
}

void PresetControls::fillDropdownsOnce(Caller caller)
{
    fetchParametersIfEmpty();
    {
        // The flag is set under the lock before any refresh, so a render and a preset action
        // racing here fill the lists once. It stays set even if the fill below fails, so a failed
        // fill is not retried.
        std::lock_guard<std::mutex> lock(parameterLock);
        if (presetListsInitialized) return;
        presetListsInitialized = true;
    }
    if (caller == Caller::PresetAction) {
        refreshPresetList();
        refreshFactoryPresetList();
        return;
    }
    // From a render, errors are logged here and never escape into the render.
    try {
        refreshPresetList(false);
        refreshFactoryPresetList(false);
    } catch (const std::exception& e) {
        log().logMessage(LogLevel::ERROR, "Failed to fill the preset dropdowns: %s", e.what());
    }
}

PresetManager::Values PresetControls::collectAllParameterValues()
{
    // The table is fetched every time, not only when empty, before any value is read.
    fetchParameters();
    std::vector<std::pair<const XMLEffectDefinition::ParameterDef*, OFX::Param*>> controls;
    {
        std::lock_guard<std::mutex> lock(parameterLock);
        for (const auto& parameter : definition.getParameters()) {
            const std::string& name = parameter.name;
            // Preset-name, user-list and preset button controls, and any push button, are skipped;
            // every other parameter of the definition that has a table entry is collected.
            if (name == names::kParamPresetName || name == names::kParamPresetList ||
                name == names::kParamRefreshPresets || name == names::kParamLoadPreset ||
                name == names::kParamDeletePreset || name == names::kParamSavePreset ||
                parameter.kind == Kind::PushButton) {
                continue;
            }
            const auto it = parameterTable.find(name);
            // The definition entry and control pointer are copied under the lock so that the
            // getValue host calls below run outside it.
            if (it != parameterTable.end()) controls.emplace_back(&parameter, it->second);
        }
    }

    PresetManager::Values values;
    for (const auto& [parameter, param] : controls) {
        // A reference dynamic_cast throws std::bad_cast when the control is of another kind; the
        // catch below drops only that parameter's value.
        try {
            switch (parameter->kind) {
            case Kind::Double: values[parameter->name] = dynamic_cast<OFX::DoubleParam&>(*param).getValue(); break;
            case Kind::Int: values[parameter->name] = dynamic_cast<OFX::IntParam&>(*param).getValue(); break;
            case Kind::Choice: values[parameter->name] = dynamic_cast<OFX::ChoiceParam&>(*param).getValue(); break;
            case Kind::Bool: values[parameter->name] = dynamic_cast<OFX::BooleanParam&>(*param).getValue(); break;
            case Kind::String:
            case Kind::FilePath: values[parameter->name] = dynamic_cast<OFX::StringParam&>(*param).getValue(); break;
            case Kind::Vec2: {
                double x = 0.0, y = 0.0;
                dynamic_cast<OFX::Double2DParam&>(*param).getValue(x, y);
                values[parameter->name] = ParameterValue(x, y);
                break;
            }
            case Kind::Vec3: {
                double x = 0.0, y = 0.0, z = 0.0;
                dynamic_cast<OFX::Double3DParam&>(*param).getValue(x, y, z);
                values[parameter->name] = ParameterValue(x, y, z);
                break;
            }
            case Kind::Color: {
                double r = 0.0, g = 0.0, b = 0.0;
                dynamic_cast<OFX::RGBParam&>(*param).getValue(r, g, b);
                values[parameter->name] = ParameterValue(r, g, b);
                break;
            }
            case Kind::ColorRGBA: {
                double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
                dynamic_cast<OFX::RGBAParam&>(*param).getValue(r, g, b, a);
                values[parameter->name] = ParameterValue(r, g, b, a);
                break;
            }
            // These kinds are not stored, so a saved preset carries no value for them.
            case Kind::PushButton:
            case Kind::Curve:
            case Kind::Vec4:
            case Kind::Unsupported: break;
            }
        } catch (const std::exception& e) {
            log().logMessage(LogLevel::ERROR, "Failed to collect parameter '%s': %s", parameter->name.c_str(),
                             e.what());
        }
    }
    return values;
}

void PresetControls::applyParameterValues(const PresetManager::Values& values)
{
    fetchParameters();
    // Names in `values` with no table entry are logged and skipped. The stored name pointers point
    // into `values`, which outlives this call.
    std::vector<std::pair<const std::string*, OFX::Param*>> targets;
    {
        std::lock_guard<std::mutex> lock(parameterLock);
        for (const auto& entry : values) {
            const auto it = parameterTable.find(entry.first);
            if (it == parameterTable.end()) {
                log().logMessage(LogLevel::INFO, "Preset parameter '%s' not found in effect - skipping",
                                 entry.first.c_str());
                continue;
            }
            targets.emplace_back(&entry.first, it->second);
        }
    }

    for (const auto& [name, param] : targets) {
        const ParameterValue& value = values.at(*name);
        try {
            const XMLEffectDefinition::ParameterDef* parameter = definition.findParameter(*name);
            // A name in the table but absent from the definition throws, and only that parameter
            // is skipped.
            if (!parameter) throw std::runtime_error("Parameter not found: " + *name);
            switch (parameter->kind) {
            case Kind::Double:
                dynamic_cast<OFX::DoubleParam&>(*param).setValue(
                    clampToRange(*name, value.asDouble(), parameter->minValue, parameter->maxValue));
                break;
            case Kind::Int: {
                // Integer bounds go through truncateToInt before clamping, and the clamped result
                // is cast back to int.
                const double low = truncateToInt(parameter->minValue), high = truncateToInt(parameter->maxValue);
                dynamic_cast<OFX::IntParam&>(*param).setValue(
                    static_cast<int>(clampToRange(*name, value.asInt(), low, high)));
                break;
            }
            case Kind::Choice: {
                // The highest valid index is options.size() - 1: with three options a stored 5
                // becomes 2. With no options, last is -1, the range is refused as low above high,
                // and the value is set unchanged.
                const double last = static_cast<double>(parameter->options.size()) - 1.0;
                dynamic_cast<OFX::ChoiceParam&>(*param).setValue(
                    static_cast<int>(clampToRange(*name, value.asInt(), 0.0, last)));
                break;
            }
            case Kind::Bool: dynamic_cast<OFX::BooleanParam&>(*param).setValue(value.asBool()); break;
            case Kind::String:
            case Kind::FilePath: dynamic_cast<OFX::StringParam&>(*param).setValue(value.asString()); break;
            case Kind::Vec2: {
                // The vector getters fill floats, so components pass through float locals before
                // being set on the double controls.
                float x = 0.0f, y = 0.0f;
                value.asVec2(x, y);
                dynamic_cast<OFX::Double2DParam&>(*param).setValue(x, y);
                break;
            }
            case Kind::Vec3: {
                float x = 0.0f, y = 0.0f, z = 0.0f;
                value.asVec3(x, y, z);
                dynamic_cast<OFX::Double3DParam&>(*param).setValue(x, y, z);
                break;
            }
            case Kind::Color: {
                float r = 0.0f, g = 0.0f, b = 0.0f;
                value.asVec3(r, g, b);
                dynamic_cast<OFX::RGBParam&>(*param).setValue(r, g, b);
                break;
            }
            case Kind::ColorRGBA: {
                float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
                value.asVec4(r, g, b, a);
                dynamic_cast<OFX::RGBAParam&>(*param).setValue(r, g, b, a);
                break;
            }
            case Kind::PushButton:
            case Kind::Curve:
            case Kind::Vec4:
            case Kind::Unsupported: break;
            }
        } catch (const std::exception& e) {
            log().logMessage(LogLevel::ERROR, "Failed to apply preset parameter '%s': %s", name->c_str(), e.what());
        }
    }
}

bool PresetControls::handlePresetSave()
{
    fetchParametersIfEmpty();
    // Only the typed name is used for saving; the dropdown selection plays no part.
    auto* nameControl = findControl<OFX::StringParam>(names::kParamPresetName);
    if (!nameControl) return fail(LogLevel::ERROR, "preset_name parameter not found");
    const std::string typed = nameControl->getValue();
    if (typed.empty()) {
        return fail(LogLevel::ERROR, "No preset name specified - enter a name in 'Preset Name' field");
    }
    const std::string name = PresetName::withoutXmlSuffix(typed);
    // The name is checked before it is joined into a path inside the user preset folder.
    if (!acceptName(name)) return false;

    const std::string path = userPresetFolder() + "/" + name + ".xml";
    log().logMessage(LogLevel::INFO, "Saving preset to: %s", path.c_str());
    // Values are collected only after the name is accepted, so a refused name costs no host reads.
    const PresetManager::Values values = collectAllParameterValues();
    if (!PresetManager::savePreset(path, definition.getName(), definition.getVersion(), values, definition)) {
        return fail(LogLevel::ERROR, format("Failed to save preset: %s", path.c_str()));
    }

    // The refresh selects the placeholder; the saved preset is then selected again by its place in
    // the sorted list plus 2. For example, saving "B" among {"A","B","C"} selects index 3.
    refreshPresetList();
    int index = -1;
    {
        std::lock_guard<std::mutex> lock(parameterLock);
        const auto it = std::find(userPresetNames.begin(), userPresetNames.end(), name);
        if (it != userPresetNames.end()) index = static_cast<int>(it - userPresetNames.begin()) + 2;
    }
    // A name that listPresetNames would filter out is not found, so index stays -1 and the
    // placeholder stays selected.
    if (index >= 2) {
        setChoice(names::kParamPresetList, index);
        log().logMessage(LogLevel::INFO, "Selected saved preset '%s' at index %d", name.c_str(), index);
    }
    setChoice(names::kParamFactoryPresetList, 0);
    succeed();
    return true;
}

bool PresetControls::handlePresetLoad()
{
    fetchParametersIfEmpty();
    std::string name;
    // A valid dropdown selection takes precedence. Only when the list shows index 0 or 1, or an
    // index beyond the cached names, is the typed name used.
    if (auto* list = findControl<OFX::ChoiceParam>(names::kParamPresetList)) {
        const int index = list->getValue();
        std::lock_guard<std::mutex> lock(parameterLock);
        if (index >= 2 && static_cast<std::size_t>(index - 2) < userPresetNames.size()) {
            name = userPresetNames[static_cast<std::size_t>(index - 2)];
            log().logMessage(LogLevel::INFO, "Loading preset from dropdown: %s (index %d)", name.c_str(), index);
        }
    }
    if (name.empty()) {
        if (auto* nameControl = findControl<OFX::StringParam>(names::kParamPresetName)) name = nameControl->getValue();
    }
    if (name.empty()) return fail(LogLevel::ERROR, "No preset selected - choose from dropdown or enter name");
    name = PresetName::withoutXmlSuffix(name);
    if (!acceptName(name)) return false;

    const std::string path = userPresetFolder() + "/" + name + ".xml";
    log().logMessage(LogLevel::INFO, "Loading preset from: %s", path.c_str());
    std::string fileEffect, fileVersion;
    const PresetManager::Values values = PresetManager::loadPreset(path, fileEffect, fileVersion);
    // A file that yields no values is treated the same as one that could not be read.
    if (values.empty()) {
        return fail(LogLevel::ERROR, format("Failed to load preset or preset is empty: %s", path.c_str()));
    }
    // A preset from another effect is still applied, and parameters it shares by name are set.
    if (fileEffect != definition.getName()) {
        log().logMessage(LogLevel::INFO,
                         "Preset was created for '%s' but loading into '%s' - some parameters may not apply",
                         fileEffect.c_str(), definition.getName().c_str());
    }
    applyParameterValues(values);
    // Resetting the factory list is a plugin edit, ignored by changedParam.
    setChoice(names::kParamFactoryPresetList, 0);
    log().logMessage(LogLevel::INFO, "Preset loaded: %s (%zu parameters applied)", path.c_str(), values.size());
    succeed();
    return true;
}

bool PresetControls::handleFactoryPresetLoad()
{
    fetchParametersIfEmpty();
    auto* list = findControl<OFX::ChoiceParam>(names::kParamFactoryPresetList);
    if (!list) return fail(LogLevel::ERROR, "factory_preset_list parameter not found");
    const int index = list->getValue();
    // The placeholder returns false without calling fail, so no warning is shown and any shown
    // warning stays.
    if (index == 0) {
        log().logMessage(LogLevel::DEBUG, "Factory preset placeholder selected - no action");
        return false;
    }
    std::string name;
    {
        std::lock_guard<std::mutex> lock(parameterLock);
        // Factory index 1 maps to factoryPresetNames[0]. An index past the cached names, as from a
        // list that changed on disk, is rejected below.
        if (index >= 1 && static_cast<std::size_t>(index - 1) < factoryPresetNames.size()) {
            name = factoryPresetNames[static_cast<std::size_t>(index - 1)];
        }
    }
    if (name.empty()) return fail(LogLevel::ERROR, format("Invalid factory preset index: %d", index));

    // Factory names skip acceptName: they come only from listPresetNames, which already keeps just
    // names PresetName::problem accepts.
    const std::string path = factoryPresetFolder() + "/" + name + ".xml";
    log().logMessage(LogLevel::INFO, "Loading factory preset: %s", path.c_str());
    std::string fileEffect, fileVersion;
    const PresetManager::Values values = PresetManager::loadPreset(path, fileEffect, fileVersion);
    if (values.empty()) return fail(LogLevel::ERROR, "Failed to load factory preset or preset is empty");
    applyParameterValues(values);
    // The user list returns to its placeholder, so a later Load button press reads the typed name
    // or refuses instead of reloading a user preset.
    setChoice(names::kParamPresetList, 0);
    log().logMessage(LogLevel::INFO, "Factory preset loaded: %s (%zu parameters applied)", name.c_str(), values.size());
    succeed();
    return true;
}

bool PresetControls::handlePresetDelete()
{
    fetchParametersIfEmpty();
    if (auto* factoryList = findControl<OFX::ChoiceParam>(names::kParamFactoryPresetList)) {
        // Delete works only on the user list; any factory selection above the placeholder refuses
        // the action.
        if (factoryList->getValue() > 0) {
            return fail(LogLevel::INFO, "Cannot delete factory presets - select a user preset to delete");
        }
    }
    auto* list = findControl<OFX::ChoiceParam>(names::kParamPresetList);
    if (!list) return fail(LogLevel::ERROR, "preset_list parameter not found");
    const int index = list->getValue();
    std::string name;
    {
        std::lock_guard<std::mutex> lock(parameterLock);
        // Index 0, index 1 or an index past the cached names leaves the name empty and ends in the
        // error below.
        if (index >= 2 && static_cast<std::size_t>(index - 2) < userPresetNames.size()) {
            name = userPresetNames[static_cast<std::size_t>(index - 2)];
        }
    }
    if (name.empty()) {
        return fail(LogLevel::ERROR, "No user preset selected - choose a preset from 'My Presets' dropdown first");
    }
    // The cached name is checked again before it becomes part of a path passed to unlink.
    if (!acceptName(name)) return false;

    const std::string path = userPresetFolder() + "/" + name + ".xml";
    if (::unlink(path.c_str()) != 0) return fail(LogLevel::ERROR, format("Failed to delete preset: %s", path.c_str()));
    log().logMessage(LogLevel::INFO, "Deleted preset: %s", name.c_str());
    // The refresh drops the deleted name and selects the placeholder.
    refreshPresetList();
    succeed();
    return true;
}

void PresetControls::loadDefaultValues()
{
    log().logMessage(LogLevel::INFO, "Loading default values from XML definition");
    PresetManager::Values values;
    for (const auto& parameter : definition.getParameters()) {
        // Components missing from the definition default to 0, except a fourth component, which
        // defaults to 1: a Vec2 with one component of 0.5 gives (0.5, 0.0).
        const auto component = [&parameter](std::size_t i, double missing) {
            return i < parameter.components.size() ? parameter.components[i].defaultValue : missing;
        };
        switch (parameter.kind) {
        case Kind::Double: values[parameter.name] = parameter.defaultValue; break;
        case Kind::Int:
        // Integer and choice defaults are stored through truncateToInt.
        case Kind::Choice: values[parameter.name] = truncateToInt(parameter.defaultValue); break;
        case Kind::Bool: values[parameter.name] = parameter.defaultBool; break;
        case Kind::Vec2: values[parameter.name] = ParameterValue(component(0, 0.0), component(1, 0.0)); break;
        case Kind::Vec3:
        case Kind::Color:
            values[parameter.name] = ParameterValue(component(0, 0.0), component(1, 0.0), component(2, 0.0));
            break;
        case Kind::Vec4:
        case Kind::ColorRGBA:
            values[parameter.name] =
                ParameterValue(component(0, 0.0), component(1, 0.0), component(2, 0.0), component(3, 1.0));
            break;
        case Kind::String:
        case Kind::FilePath: values[parameter.name] = parameter.defaultString; break;
        case Kind::PushButton:
        case Kind::Curve:
        case Kind::Unsupported: break;
        }
    }
    // This path never calls fail; per-parameter errors are only logged in applyParameterValues
    // before the warning is cleared.
    applyParameterValues(values);
    log().logMessage(LogLevel::INFO, "Default values loaded: %zu parameters reset", values.size());
    succeed();
}

std::vector<std::string> PresetControls::listPresetNames(const std::string& folder) const
{
    std::vector<std::string> names;
    for (const std::string& entry : PresetManager::listDirectory(folder)) {
        // "Warm.xml" gives "Warm"; the name check drops hidden files and a bare ".xml".
        if (!PresetManager::endsWith(entry, ".xml")) continue;
        const std::string name = entry.substr(0, entry.size() - 4);
        // A file no preset action could reach again (".xml" alone, hidden files) is not offered.
        if (PresetName::problem(name).empty()) names.push_back(name);
    }
    // Sorting fixes the order that the index arithmetic of the handlers relies on.
    std::sort(names.begin(), names.end());
    return names;
}

void PresetControls::refreshPresetList(bool selectPlaceholder)
{
    const std::string folder = userPresetFolder();
    std::vector<std::string> names = listPresetNames(folder);
    log().logMessage(LogLevel::INFO, "Found %zu presets in %s", names.size(), folder.c_str());
    {
        std::lock_guard<std::mutex> lock(parameterLock);
        // The cache is replaced under the lock before the control is looked up, so it reflects the
        // folder even when the control is missing.
        userPresetNames = names;
    }
    auto* list = findControl<OFX::ChoiceParam>(names::kParamPresetList);
    if (!list) {
        log().logMessage(LogLevel::ERROR, "preset_list parameter not found");
        return;
    }
    // With no user presets, kParamPresetListEmpty stands in for the count placeholder; "Load
    // Defaults" stays at index 1 either way.
    const std::string first = names.empty() ? std::string(names::kParamPresetListEmpty) : placeholder(names.size());
    replaceOptions(*list, {first, ">> Load Defaults <<"}, names, selectPlaceholder);
    log().logMessage(LogLevel::INFO, "Preset list refreshed: %zu presets found", names.size());
}

void PresetControls::refreshFactoryPresetList(bool selectPlaceholder)
{
    const std::string folder = factoryPresetFolder();
    std::vector<std::string> names = listPresetNames(folder);
    log().logMessage(LogLevel::INFO, "Found %zu factory presets in %s", names.size(), folder.c_str());
    {
        std::lock_guard<std::mutex> lock(parameterLock);
        factoryPresetNames = names;
    }
    auto* list = findControl<OFX::ChoiceParam>(names::kParamFactoryPresetList);
    if (!list) {
        log().logMessage(LogLevel::ERROR, "factory_preset_list parameter not found");
        return;
    }
    // With no factory presets the dropdown is hidden and its options are left as they were; the
    // cache above is already empty, so any stale index fails in handleFactoryPresetLoad.
    if (names.empty()) {
        list->setIsSecret(true);
        log().logMessage(LogLevel::INFO, "No factory presets found - hiding dropdown");
        return;
    }
    list->setIsSecret(false);
    replaceOptions(*list, {placeholder(names.size())}, names, selectPlaceholder);
    log().logMessage(LogLevel::INFO, "Factory preset list refreshed: %zu presets found", names.size());
}

void PresetControls::openDocumentation()
{
    const std::string page = documentationPage();
    // A missing page is only logged; documentation errors do not go through fail, so no persistent
    // warning is shown.
    if (!PresetManager::fileExists(page)) {
        log().logMessage(LogLevel::ERROR, "Documentation page not found: %s", page.c_str());
        return;
    }
    const std::string address = DesktopOpener::fileAddress(page);
    std::string error;
    if (DesktopOpener::open(address, error)) {
        log().logMessage(LogLevel::INFO, "Opening documentation: %s", address.c_str());
    } else {
        log().logMessage(LogLevel::ERROR, "Cannot open documentation %s: %s", address.c_str(), error.c_str());
    }
}

}  // namespace vitrel
