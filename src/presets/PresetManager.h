#pragma once

#include <map>
#include <string>
#include <vector>

#include "definition/XMLEffectDefinition.h"
#include "params/ParameterValue.h"

namespace vitrel {

// Preset files and folders: the file format, the per-user and factory preset
// folders, and copying factory presets into the user folder. It knows nothing
// of OFX parameters: values travel as maps from parameter name to
// ParameterValue, and the parameter types come from the effect's definition.
// Stateless; every operation stands alone and leaves nothing open.
class PresetManager {
public:
    using Values = std::map<std::string, ParameterValue>;

    // Preset files larger than this are refused unread.
    static constexpr std::size_t kMaxPresetFileBytes = 1 << 20;

    // Writes the values of the definition's parameters (in document order,
    // without the preset controls and push buttons) as a preset file. The
    // file is written completely beside `path` before it replaces an existing
    // preset, so a failed save never destroys the preset the user had.
    static bool savePreset(const std::string& path, const std::string& effectName, const std::string& version,
                           const Values& values, const XMLEffectDefinition& definition);

    // The values of a preset file, typed by the file's own type words; an
    // empty map on any failure. `effectName` and `version` receive the file's
    // meta data and are left as passed when it has none.
    static Values loadPreset(const std::string& path, std::string& effectName, std::string& version);

    // $HOME/.config/orvanevfx/presets/<key> ("/tmp" when HOME is not set).
    static std::string getUserPresetDirectory(const std::string& key);
    // /usr/OFX/Plugins/<bundleName>.ofx.bundle/Contents/Resources/presets
    static std::string getFactoryPresetDirectory(const std::string& bundleName);

    // Copies the bundle's presets into the user folder of `key`; a preset the
    // user folder already has is never overwritten.
    static void installFactoryPresets(const std::string& bundlePath, const std::string& key);

    // Local time as "%Y-%m-%dT%H:%M:%S".
    static std::string getCurrentTimestamp();
    // The type word a preset file stores for a definition type word.
    static std::string getTypeString(const std::string& type);
    // Pieces between delimiters; no empty last piece after a trailing delimiter.
    static std::vector<std::string> splitString(const std::string& text, char delimiter);
    static bool fileExists(const std::string& path);
    // Creates every missing folder of `path` (mode 0755); true when it is a folder afterwards.
    static bool createDirectoryRecursive(const std::string& path);
    // Copies the whole file through a temporary file and a rename; true when the copy is complete.
    static bool copyFile(const std::string& source, const std::string& destination);
    // Entry names of a folder, unsorted, without "." and ".."; empty when it cannot be read.
    static std::vector<std::string> listDirectory(const std::string& path);
    static bool endsWith(const std::string& text, const std::string& suffix);
};

}  // namespace vitrel
