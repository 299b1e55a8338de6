// The identity_conditions and overlays sections of XMLEffectDefinition.
#include "definition/XMLEffectDefinition.h"

#include "framework/Logger.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <stdexcept>
#include <unordered_map>

namespace {

using OverlayColorDef = XMLEffectDefinition::OverlayColorDef;
using OverlayType = XMLEffectDefinition::OverlayType;

bool overlayTypeFromName(const char* name, OverlayType& type)
{
    static const struct {
        const char* name;
        OverlayType type;
    } kinds[] = {
        {"point", OverlayType::Point},     {"radius", OverlayType::Radius},   {"scale2d", OverlayType::Scale2D},
        {"vslider", OverlayType::VSlider}, {"vector", OverlayType::Vector},   {"ellipse", OverlayType::Ellipse},
        {"qualifier", OverlayType::Qualifier},
    };
    for (const auto& kind : kinds) {
        if (std::strcmp(kind.name, name) == 0) {
            type = kind.type;
            return true;
        }
    }
    return false;
}

bool isNestedOverlay(const char* name)
{
    return std::strcmp(name, "vector") == 0 || std::strcmp(name, "radius") == 0 || std::strcmp(name, "scale2d") == 0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One channel from `count` hexadecimal digits; unreadable digits give 1.0.
float hexChannel(const std::string& text, std::size_t offset, std::size_t count)
{
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int digit = hexDigit(text[offset + i]);
        if (digit < 0) return 1.0f;
        value = value * 16 + digit;
    }
    if (count == 1) value *= 17;
    return static_cast<float>(value) / 255.0f;
}

// "r,g,b" reals; a channel that cannot be read stays 1.0. Reads with '.' as
// decimal point whatever locale the host process has set.
void readCommaColor(const std::string& text, OverlayColorDef& color)
{
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    float* channels[] = {&color.r, &color.g, &color.b};
    const char* cursor = text.c_str();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*cursor != ',') return;
            ++cursor;
        }
        char* end = nullptr;
        float value = ::strtof_l(cursor, &end, cLocale);
        if (end == cursor) return;
        *channels[i] = value;
        cursor = end;
    }
}

const std::unordered_map<std::string, OverlayColorDef>& namedColors()
{
    static const std::unordered_map<std::string, OverlayColorDef> colors = {
        {"red", {1.0f, 0.0f, 0.0f, true}},    {"green", {0.0f, 1.0f, 0.0f, true}},
        {"blue", {0.0f, 0.0f, 1.0f, true}},   {"cyan", {0.0f, 1.0f, 1.0f, true}},
        {"magenta", {1.0f, 0.0f, 1.0f, true}}, {"yellow", {1.0f, 1.0f, 0.0f, true}},
        {"white", {1.0f, 1.0f, 1.0f, true}},  {"black", {0.0f, 0.0f, 0.0f, true}},
        {"gray", {0.5f, 0.5f, 0.5f, true}},   {"grey", {0.5f, 0.5f, 0.5f, true}},
        {"orange", {1.0f, 0.5f, 0.0f, true}}, {"purple", {0.5f, 0.0f, 0.5f, true}},
        {"pink", {1.0f, 0.5f, 0.5f, true}},
    };
    return colors;
}

OverlayColorDef parseOverlayColor(const std::string& text)
{
    OverlayColorDef color;
    if (text.empty()) return color;
    color.specified = true;

    if (text[0] == '#') {
        if (text.size() == 7) {
            color.r = hexChannel(text, 1, 2);
            color.g = hexChannel(text, 3, 2);
            color.b = hexChannel(text, 5, 2);
        } else if (text.size() == 4) {
            color.r = hexChannel(text, 1, 1);
            color.g = hexChannel(text, 2, 1);
            color.b = hexChannel(text, 3, 1);
        }
        return color;
    }
    if (text.find(',') != std::string::npos) {
        readCommaColor(text, color);
        return color;
    }

    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto found = namedColors().find(lower);
    if (found != namedColors().end()) return found->second;
    Logger::getInstance().logMessage(LogLevel::INFO, "Unknown overlay color '%s', using white", text.c_str());
    return color;
}

// Reads one overlay element and its nested overlays; false for an element
// that names no overlay kind.
bool parseOverlay(const pugi::xml_node& element, XMLEffectDefinition::OverlayDef& def)
{
    if (!overlayTypeFromName(element.name(), def.type)) {
        Logger::getInstance().logMessage(LogLevel::INFO, "Unknown overlay type '%s', skipping", element.name());
        return false;
    }
    def.param = element.attribute("param").as_string();
    def.style = element.attribute("style").as_string("crosshair");
    def.center = element.attribute("center").as_string();
    def.fixedX = element.attribute("fixed_x").as_float(0.5f);
    def.visibleWhen = element.attribute("visible_when").as_string();
    def.color = parseOverlayColor(element.attribute("color").as_string());
    def.label = element.attribute("label").as_string();
    def.direction = element.attribute("direction").as_string();
    def.magnitude = element.attribute("magnitude").as_string();
    def.fixedMagnitude = element.attribute("fixed_magnitude").as_float(0.1f);

    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element || !isNestedOverlay(child.name())) continue;
        XMLEffectDefinition::OverlayDef childDef;
        if (parseOverlay(child, childDef)) def.children.push_back(std::move(childDef));
    }

    Logger::getInstance().logMessage(LogLevel::INFO, "Parsed overlay: type=%s, param=%s, style=%s", element.name(),
                                     def.param.c_str(), def.style.c_str());
    return true;
}

} // namespace

void XMLEffectDefinition::parseIdentityConditions(const pugi::xml_node& conditions)
{
    for (pugi::xml_node condition : conditions.children("condition")) {
        pugi::xml_node test = condition.child("parameter");
        if (!test) throw std::runtime_error("Condition must have a parameter element");
        IdentityConditionDef def;
        def.parameterName = test.attribute("name").as_string();
        def.operatorName = test.attribute("operator").as_string();
        def.value = test.attribute("value").as_double(0.0);
        if (def.parameterName.empty()) throw std::runtime_error("Parameter in condition must have a name attribute");
        if (def.operatorName.empty())
            throw std::runtime_error("Parameter in condition must have an operator attribute");
        if (parameterIndex_.find(def.parameterName) == parameterIndex_.end())
            throw std::runtime_error("Referenced parameter does not exist: " + def.parameterName);
        identityConditions_.push_back(std::move(def));
    }
}

void XMLEffectDefinition::parseOverlays(const pugi::xml_node& overlays)
{
    Logger& log = Logger::getInstance();
    log.logMessage(LogLevel::INFO, "Parsing <overlays> section");
    std::string coordinates = overlays.attribute("coordinates").as_string("uv");
    if (coordinates == "centered") {
        overlayCoordSystem_ = OverlayCoordSystem::Centered;
        log.logMessage(LogLevel::INFO, "Overlay coordinate system: centered (-0.5 to 0.5)");
    } else if (coordinates == "centered_aspect") {
        overlayCoordSystem_ = OverlayCoordSystem::CenteredAspect;
        log.logMessage(LogLevel::INFO, "Overlay coordinate system: centered_aspect (aspect-corrected)");
    } else {
        overlayCoordSystem_ = OverlayCoordSystem::UV;
        log.logMessage(LogLevel::INFO, "Overlay coordinate system: uv (0-1 range)");
    }

    for (pugi::xml_node element : overlays.children()) {
        if (element.type() != pugi::node_element) continue;
        OverlayDef def;
        // An overlay edits a parameter; one that names none has nothing to do.
        if (parseOverlay(element, def) && !def.param.empty()) overlays_.push_back(std::move(def));
    }
    log.logMessage(LogLevel::INFO, "Parsed %zu overlays", overlays_.size());
}
