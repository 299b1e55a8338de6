/*
 * Writes and reads preset files as XML: a <preset> root with <meta> (effect, version, creation
 * time) and <parameters>, one <param> per value with a name, a type word and the value text.
 * Saving walks the effect definition in its order, encodes each present value by parameter kind
 * and hands the finished text to SmallFiles::replace. Loading reads at most kMaxPresetFileBytes
 * through SmallFiles::read, parses it, and decodes each param by the file's own type word, without
 * consulting any definition. The folder helpers create preset folders, list them and copy factory
 * presets into the user folder. No state is kept between calls.
 */
#include "presets/PresetManager.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <dirent.h>
#include <sys/stat.h>

#include <pugixml.hpp>

#include "log/Logger.h"
#include "params/FrameworkNames.h"
#include "presets/PluginBundle.h"
#include "presets/SmallFiles.h"

namespace vitrel {

namespace {

Logger& log()
{
    return Logger::getInstance();
}

// Printf's %g with precision 10, always with '.' whatever the host's locale.
// Near the largest double, rounding to 10 digits can pass it; such a value
// is written with every digit so that it reads back.
std::string formatNumber(double value)
{
    char buffer[64];
    // A 64-byte buffer holds any result of up to 17 digits with its sign and exponent, so to_chars
    // never runs out of room here.
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    double check = 0.0;
    // The text is read back only to detect overflow; any other outcome, including a result that
    // differs in its last digits, keeps the 10-digit form.
    if (std::from_chars(buffer, result.ptr, check).ec == std::errc::result_out_of_range) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    }
    return std::string(buffer, result.ptr);
}

// Components are floats widened to double before formatting, so 0.1f is written as 0.1000000015,
// its value to 10 digits; they are joined by ',' without spaces, as readComponents splits them.
std::string formatComponents(std::initializer_list<float> components)
{
    std::string text;
    for (const float component : components) {
        if (!text.empty()) text += ',';
        text += formatNumber(component);
    }
    return text;
}

// The value text of one parameter, encoded by its definition's kind.
std::string encodeValue(XMLEffectDefinition::ParameterKind kind, const ParameterValue& value)
{
    using Kind = XMLEffectDefinition::ParameterKind;
    // Int and Choice both write the integer and Bool writes true or false; push buttons, curves
    // and unsupported kinds give an empty text.
    switch (kind) {
    case Kind::Double: return formatNumber(value.asDouble());
    case Kind::Int:
    case Kind::Choice: return std::to_string(value.asInt());
    case Kind::Bool: return value.asBool() ? "true" : "false";
    case Kind::Vec2: {
        float x = 0.0f, y = 0.0f;
        value.asVec2(x, y);
        return formatComponents({x, y});
    }
    case Kind::Vec3:
    case Kind::Color: {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        value.asVec3(x, y, z);
        return formatComponents({x, y, z});
    }
    case Kind::Vec4:
    case Kind::ColorRGBA: {
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
        value.asVec4(x, y, z, w);
        return formatComponents({x, y, z, w});
    }
    case Kind::String:
    case Kind::FilePath: return value.asString();
    case Kind::PushButton:
    case Kind::Curve:
    case Kind::Unsupported: break;
    }
    return std::string();
}

// Leading blanks and a '+' sign are accepted as the C library's readers do;
// anything after the number is ignored. Throws with the reason otherwise.
const char* numberStart(const std::string& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    // from_chars refuses a leading '+', so one is stepped over; a '+' before another sign stays,
    // so "+-5" and "++5" still fail as not a number, while " +2.5" reads as 2.5.
    if (*p == '+' && p[1] != '-' && p[1] != '+') ++p;
    return p;
}

template <typename Number>
Number readNumber(const std::string& text)
{
    Number value{};
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<Number>) {
        result = std::from_chars(numberStart(text), text.c_str() + text.size(), value);
    } else {
        // Integers are read in base 10 only, so "0x10" reads as 0 and the rest is ignored.
        result = std::from_chars(numberStart(text), text.c_str() + text.size(), value, 10);
    }
    // Empty text, or text that does not start with a number, lands here; "12px" instead reads as
    // 12.
    if (result.ec == std::errc::invalid_argument) throw std::runtime_error("not a number");
    // For int this covers text such as "3000000000" whose value does not fit in an int.
    if (result.ec == std::errc::result_out_of_range) throw std::runtime_error("number out of range");
    if constexpr (std::is_floating_point_v<Number>) {
        // A NaN or infinity would reach the kernels through the host's parameter.
        if (!std::isfinite(value)) throw std::runtime_error("not a finite number");
    }
    return value;
}

// `count` components from comma-separated text; nothing when there are fewer pieces.
std::optional<ParameterValue> readComponents(const std::string& text, std::size_t count)
{
    const std::vector<std::string> pieces = PresetManager::splitString(text, ',');
    // Pieces beyond `count` are ignored, so "1,2,3" read as vec2 gives (1, 2); an empty piece, as
    // in "1,,3", throws as not a number.
    if (pieces.size() < count) return std::nullopt;
    double c[4] = {0.0, 0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < count; ++i) {
        c[i] = readNumber<double>(pieces[i]);
        // Components are single-precision values: beyond that range they would become infinite.
        if (std::fabs(c[i]) > std::numeric_limits<float>::max()) throw std::runtime_error("number out of range");
    }
    // Only 2, 3 or 4 are passed by decodeValue; any other count would take the four-component
    // form.
    if (count == 2) return ParameterValue(c[0], c[1]);
    if (count == 3) return ParameterValue(c[0], c[1], c[2]);
    return ParameterValue(c[0], c[1], c[2], c[3]);
}

// The value of one stored parameter, by the file's type word; nothing for an
// unknown type or too few components. Throws when a number does not convert.
std::optional<ParameterValue> decodeValue(const std::string& type, const std::string& text)
{
    // Accepts both the type words getTypeString writes and the definition's own (double, color,
    // color_rgba), so files using either read alike.
    if (type == "float" || type == "double") return ParameterValue(readNumber<double>(text));
    // Text such as "2.7" reads as 2, since reading stops at the point.
    if (type == "int" || type == "choice") return ParameterValue(readNumber<int>(text));
    // Only "true" and "1" are true; any other text, including "TRUE" or empty text, gives false
    // without an error.
    if (type == "bool") return ParameterValue(text == "true" || text == "1");
    if (type == "vec2") return readComponents(text, 2);
    if (type == "vec3" || type == "color") return readComponents(text, 3);
    if (type == "vec4" || type == "color_rgba") return readComponents(text, 4);
    if (type == "string" || type == "filepath") return ParameterValue(text);
    return std::nullopt;
}

bool isPresetControl(const XMLEffectDefinition::ParameterDef& parameter)
{
    // Parameters matching here are never written to a file, so a loaded preset never carries them.
    return parameter.name == "preset_file" || parameter.name == names::kParamLoadPreset ||
           parameter.name == names::kParamSavePreset ||
           parameter.kind == XMLEffectDefinition::ParameterKind::PushButton;
}

std::string documentText(const std::string& effectName, const std::string& version, const PresetManager::Values& values,
                         const XMLEffectDefinition& definition)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";

    pugi::xml_node preset = document.append_child("preset");
    pugi::xml_node meta = preset.append_child("meta");
    meta.append_child("effect").text() = effectName.c_str();
    meta.append_child("version").text() = version.c_str();
    // Local time without a time zone.
    meta.append_child("created").text() = PresetManager::getCurrentTimestamp().c_str();

    pugi::xml_node parameters = preset.append_child("parameters");
    // Walks the definition, not `values`: a value with no matching parameter is never written, a
    // parameter missing from `values` gets no <param>, and the file follows the definition's
    // order.
    for (const auto& parameter : definition.getParameters()) {
        if (isPresetControl(parameter)) continue;
        const auto value = values.find(parameter.name);
        if (value == values.end()) continue;
        pugi::xml_node param = parameters.append_child("param");
        param.append_attribute("name") = parameter.name.c_str();
        // The type word comes from the definition's type string through getTypeString, while the
        // value text follows the parameter kind.
        param.append_attribute("type") = PresetManager::getTypeString(parameter.type).c_str();
        param.append_attribute("value") = encodeValue(parameter.kind, value->second).c_str();
    }

    std::ostringstream text;
    // Saved as UTF-8 with tab indentation and the declaration first; pugixml escapes markup
    // characters in names and values.
    document.save(text, "\t", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

}  // namespace

bool PresetManager::savePreset(const std::string& path, const std::string& effectName, const std::string& version,
                               const Values& values, const XMLEffectDefinition& definition)
{
    // Both '/' and '\\' count as separators here; with neither, no folder is created.
    const std::size_t separator = path.find_last_of("/\\");
    if (separator != std::string::npos) {
        const std::string folder = path.substr(0, separator);
        if (!createDirectoryRecursive(folder)) {
            log().logMessage(LogLevel::ERROR, "Failed to create preset directory: %s", folder.c_str());
            return false;
        }
    }

    std::string error;
    // The whole document is built in memory before replace writes anything to disk.
    if (!SmallFiles::replace(path, documentText(effectName, version, values, definition), error)) {
        log().logMessage(LogLevel::ERROR, "Failed to save preset: %s", path.c_str());
        log().logMessage(LogLevel::ERROR, "Preset file not written (%s); any earlier preset is unchanged",
                         error.c_str());
        return false;
    }
    log().logMessage(LogLevel::INFO, "Preset saved: %s", path.c_str());
    return true;
}

PresetManager::Values PresetManager::loadPreset(const std::string& path, std::string& effectName, std::string& version)
{
    Values values;
    std::string content, error;
    // Files over kMaxPresetFileBytes, folders and special files fail here, before any parsing.
    if (!SmallFiles::read(path, kMaxPresetFileBytes, content, error)) {
        log().logMessage(LogLevel::ERROR, "Failed to load preset file: %s", path.c_str());
        log().logMessage(LogLevel::ERROR, "Preset file unreadable: %s", error.c_str());
        return values;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size());
    if (!parsed) {
        log().logMessage(LogLevel::ERROR, "Failed to load preset file: %s", path.c_str());
        log().logMessage(LogLevel::ERROR, "Preset file is not well-formed XML: %s at byte %lld", parsed.description(),
                         static_cast<long long>(parsed.offset));
        return values;
    }

    const pugi::xml_node preset = document.child("preset");
    if (!preset) {
        log().logMessage(LogLevel::ERROR, "Invalid preset file (no <preset> root): %s", path.c_str());
        return values;
    }
    // With <meta> present but no <effect> or <version>, child_value gives an empty string that
    // overwrites the caller's value; only a missing <meta> leaves both as passed.
    if (const pugi::xml_node meta = preset.child("meta")) {
        effectName = meta.child_value("effect");
        version = meta.child_value("version");
    }

    // A missing <parameters> gives an empty range, so the result is an empty map that is still
    // logged as loaded.
    for (const pugi::xml_node param : preset.child("parameters").children("param")) {
        const std::string name = param.attribute("name").value();
        if (name.empty()) continue;
        try {
            std::optional<ParameterValue> value =
                decodeValue(param.attribute("type").value(), param.attribute("value").value());
            // Unknown type words and short component lists give nothing and are dropped without a
            // log line; a repeated name keeps its last value.
            if (value) values[name] = *value;
        } catch (const std::exception& e) {
            log().logMessage(LogLevel::INFO, "Failed to parse preset param '%s': %s", name.c_str(), e.what());
        }
    }
    log().logMessage(LogLevel::INFO, "Preset loaded: %s (%zu parameters)", path.c_str(), values.size());
    return values;
}

std::string PresetManager::getUserPresetDirectory(const std::string& key)
{
    // An empty HOME yields "/.config/orvanevfx/presets/<key>".
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/tmp") + "/.config/orvanevfx/presets/" + key;
}

std::string PresetManager::getFactoryPresetDirectory(const std::string& bundleName)
{
    return PluginBundle::installedRoot(bundleName) + "/Contents/Resources/presets";
}

void PresetManager::installFactoryPresets(const std::string& bundlePath, const std::string& key)
{
    const std::string source = bundlePath + "/Contents/Resources/presets";
    // A bundle without a presets folder installs nothing and logs nothing.
    if (!fileExists(source)) return;
    const std::string destination = getUserPresetDirectory(key);
    if (!createDirectoryRecursive(destination)) {
        log().logMessage(LogLevel::ERROR, "Failed to create preset directory: %s", destination.c_str());
        return;
    }
    for (const std::string& name : listDirectory(source)) {
        // The match is case-sensitive, so "A.XML" is skipped, as are hidden temporary files of
        // SmallFiles::replace, which end in six random characters.
        if (!endsWith(name, ".xml")) continue;
        const std::string target = destination + "/" + name;
        // Any existing entry at the target, whatever its content, is kept, so a user's edits to a
        // factory preset survive later installs.
        if (fileExists(target)) continue;
        // A failed copy is logged and the loop goes on with the next file.
        if (copyFile(source + "/" + name, target)) {
            log().logMessage(LogLevel::INFO, "Installed factory preset: %s", name.c_str());
        } else {
            log().logMessage(LogLevel::ERROR, "Failed to install factory preset: %s", name.c_str());
        }
    }
}

std::string PresetManager::getCurrentTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    // strftime returns 0 when the text does not fit; 64 bytes hold the 19 characters this format
    // gives for a four-digit year.
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string(buffer, length);
}

std::string PresetManager::getTypeString(const std::string& type)
{
    // Only these three words are renamed; every other type word, unknown ones included, is stored
    // unchanged.
    if (type == "double") return "float";
    if (type == "color") return "vec3";
    if (type == "color_rgba") return "vec4";
    return type;
}

std::vector<std::string> PresetManager::splitString(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Empty text gives no pieces; a leading or doubled delimiter gives an empty piece, so ",a,,b"
    // splits into "", "a", "", "b".
    while (start < text.size()) {
        std::size_t end = text.find(delimiter, start);
        if (end == std::string::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool PresetManager::fileExists(const std::string& path)
{
    struct stat status;
    // stat follows symbolic links, so a dangling link counts as missing, while a folder or any
    // other entry counts as existing.
    return ::stat(path.c_str(), &status) == 0;
}

bool PresetManager::createDirectoryRecursive(const std::string& path)
{
    std::string prefix;
    for (std::size_t i = 0; i < path.size(); ++i) {
        prefix += path[i];
        // mkdir is tried on each prefix ending in '/' and on the whole path, with its errors
        // ignored, since an existing folder also fails; the final stat decides. Example: "a/b"
        // tries "a/" and then "a/b".
        if (path[i] == '/' || i + 1 == path.size()) ::mkdir(prefix.c_str(), 0755);
    }
    struct stat status;
    // False also when the path ends up naming a regular file or anything else that is not a
    // folder.
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool PresetManager::copyFile(const std::string& source, const std::string& destination)
{
    std::string content, error;
    // Both steps share `error`, so the log shows the reason from whichever step failed; a source
    // over kMaxPresetFileBytes is not copied.
    if (!SmallFiles::read(source, kMaxPresetFileBytes, content, error) ||
        !SmallFiles::replace(destination, content, error)) {
        log().logMessage(LogLevel::ERROR, "Cannot copy %s to %s: %s", source.c_str(), destination.c_str(),
                         error.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> PresetManager::listDirectory(const std::string& path)
{
    std::vector<std::string> names;
    DIR* folder = ::opendir(path.c_str());
    if (!folder) return names;
    // Names come in readdir order; hidden names other than "." and ".." are included.
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    return names;
}

bool PresetManager::endsWith(const std::string& text, const std::string& suffix)
{
    // The size check keeps the subtraction from wrapping; the comparison is case-sensitive.
    return suffix.size() <= text.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace vitrel
