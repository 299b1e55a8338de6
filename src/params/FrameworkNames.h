#pragma once

// The parameters and clips the framework adds to every effect, whatever its
// document says: each name with its label and hint, written once for the
// factory that describes them and the instance that fetches them.

namespace vitrel {
namespace names {

inline constexpr const char* kParamPresetsHelp = "presetsHelp";
inline constexpr const char* kParamPresetsHelpLabel = "Presets & Help";
inline constexpr const char* kParamPresetsHelpHint = "Save and load effect presets, access documentation";

inline constexpr const char* kParamFactoryPresetList = "factory_preset_list";
inline constexpr const char* kParamFactoryPresetListLabel = "Factory Presets";
inline constexpr const char* kParamFactoryPresetListHint = "Select a factory preset to apply it immediately";
inline constexpr const char* kParamFactoryPresetListEmpty = "(no factory presets)";

inline constexpr const char* kParamPresetList = "preset_list";
inline constexpr const char* kParamPresetListLabel = "My Presets";
inline constexpr const char* kParamPresetListHint = "Select a user preset to apply it immediately";
inline constexpr const char* kParamPresetListEmpty = "(no presets found)";

// Preset buttons the framework does not describe; they act when a document
// declares parameters of these names.
inline constexpr const char* kParamLoadPreset = "load_preset";
inline constexpr const char* kParamRefreshPresets = "refresh_presets";

inline constexpr const char* kParamDeletePreset = "delete_preset";
inline constexpr const char* kParamDeletePresetLabel = "Delete";
inline constexpr const char* kParamDeletePresetHint = "Delete the selected preset";

inline constexpr const char* kParamPresetName = "preset_name";
inline constexpr const char* kParamPresetNameLabel = "Save As";
inline constexpr const char* kParamPresetNameHint = "Enter name for new preset (e.g., frosted_glass)";

inline constexpr const char* kParamSavePreset = "save_preset";
inline constexpr const char* kParamSavePresetLabel = "Save";
inline constexpr const char* kParamSavePresetHint = "Save current parameters with the given name";

inline constexpr const char* kParamTutorials = "tutorialsButton";
inline constexpr const char* kParamTutorialsLabel = "Tutorials & Documentation";
inline constexpr const char* kParamTutorialsHint = "View tutorials, guides, and documentation for this effect";

inline constexpr const char* kParamGlobalBlend = "Global Blend";
inline constexpr const char* kParamGlobalBlendLabel = "Global Blend";
inline constexpr const char* kParamGlobalBlendHint = "Blend the effect with the original image";

inline constexpr const char* kParamBlend = "Blend";
inline constexpr const char* kParamBlendLabel = "Blend";
inline constexpr const char* kParamBlendHint = "Amount of effect to apply (0.0 = original image, 1.0 = full effect)";

// The host's output clip, and the key under which an instance keeps it
// beside the document's inputs.
inline constexpr const char* kClipOutput = "Output";
inline constexpr const char* kClipOutputKey = "output";

}  // namespace names
}  // namespace vitrel
