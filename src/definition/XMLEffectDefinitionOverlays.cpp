// The overlays section of XMLEffectDefinition.
#include "definition/XMLEffectDefinition.h"

#include "definition/OverlayColor.h"
#include "definition/XMLNumbers.h"
#include "log/Logger.h"

#include <pugixml.hpp>

#include <cstring>

namespace vitrel {

namespace {

using OverlayDef = XMLEffectDefinition::OverlayDef;
using OverlayType = XMLEffectDefinition::OverlayType;

// Overlays nest one level in practice (a vector attached to a point). The
// reading is recursive, so a bound keeps a pathologically deep document from
// exhausting the stack.
constexpr int kMaxOverlayNesting = 8;

// Matches the element name exactly against the seven overlay kinds. On no match, `type` is left as
// it was and false is returned.
bool overlayTypeFromName(const char* name, OverlayType& type)
{
    static const struct {
        const char* name;
        OverlayType type;
    } kinds[] = {
        {"point", OverlayType::Point},         {"radius", OverlayType::Radius}, {"scale2d", OverlayType::Scale2D},
        {"vslider", OverlayType::VSlider},     {"vector", OverlayType::Vector}, {"ellipse", OverlayType::Ellipse},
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

// Only these three kinds are read as nested overlays, so a point or ellipse inside another overlay
// is skipped. All three are known kinds, so the recursive parse of a nested element always
// succeeds, and its result is not checked.
bool isNestedOverlay(const char* name)
{
    return std::strcmp(name, "vector") == 0 || std::strcmp(name, "radius") == 0 || std::strcmp(name, "scale2d") == 0;
}

// Reads one overlay element and its nested overlays; false for an element
// that names no overlay kind.
bool parseOverlay(const pugi::xml_node& element, int depth, OverlayDef& def)
{
    Logger& log = Logger::getInstance();
    if (!overlayTypeFromName(element.name(), def.type)) {
        log.logMessage(LogLevel::INFO, "Unknown overlay type '%s', skipping", element.name());
        return false;
    }
    // An absent attribute reads as an empty string, except that style falls back to "crosshair",
    // fixed_x to 0.5 and fixed_magnitude to 0.1.
    def.param = element.attribute("param").as_string();
    def.style = element.attribute("style").as_string("crosshair");
    def.center = element.attribute("center").as_string();
    def.fixedX = XMLNumbers::readFloat(element.attribute("fixed_x"), 0.5f);
    def.visibleWhen = element.attribute("visible_when").as_string();
    def.color = parseOverlayColor(element.attribute("color").as_string());
    def.label = element.attribute("label").as_string();
    def.direction = element.attribute("direction").as_string();
    def.magnitude = element.attribute("magnitude").as_string();
    def.fixedMagnitude = XMLNumbers::readFloat(element.attribute("fixed_magnitude"), 0.1f);

    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element || !isNestedOverlay(child.name())) continue;
        // Top-level elements start at depth 0 and each nesting adds 1. With a bound of 8, an
        // element at depth 8 keeps its own attributes but none of its nested overlays, so at most
        // nine levels are stored.
        if (depth == kMaxOverlayNesting) {
            log.logMessage(LogLevel::INFO, "Overlays nested deeper than %d levels are ignored", kMaxOverlayNesting);
            break;
        }
        OverlayDef childDef;
        // A nested overlay is stored even when it names no param; only top-level overlays are
        // dropped for lacking one, in parseOverlays.
        parseOverlay(child, depth + 1, childDef);
        def.children.push_back(std::move(childDef));
    }

    log.logMessage(LogLevel::INFO, "Parsed overlay: type=%s, param=%s, style=%s", element.name(), def.param.c_str(),
                   def.style.c_str());
    return true;
}

}  // namespace

void XMLEffectDefinition::parseOverlays(const pugi::xml_node& overlays)
{
    Logger& log = Logger::getInstance();
    log.logMessage(LogLevel::INFO, "Parsing <overlays> section");
    // Only the exact texts "centered" and "centered_aspect" select those systems. An absent
    // attribute, a misspelling or a case change all fall back to UV.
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

    // Each element child is tried in document order. parseOverlay logs and rejects unknown kinds,
    // and the accepted ones are appended to overlays_ without clearing what it already held.
    for (pugi::xml_node element : overlays.children()) {
        if (element.type() != pugi::node_element) continue;
        OverlayDef def;
        // An overlay edits a parameter; one that names none has nothing to do.
        if (parseOverlay(element, 0, def) && !def.param.empty()) overlays_.push_back(std::move(def));
    }
    log.logMessage(LogLevel::INFO, "Parsed %zu overlays", overlays_.size());
}

}  // namespace vitrel
