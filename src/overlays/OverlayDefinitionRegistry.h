#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "definition/XMLEffectDefinition.h"

namespace OFX {

// The overlays each effect's document declares, registered when the effect
// is described and read by the overlay interacts of its instances, which
// the host creates without telling which document they belong to: they
// build the overlays of the active effect.
class OverlayDefinitionRegistry {
public:
    using OverlayDef = vitrel::XMLEffectDefinition::OverlayDef;
    using OverlayCoordSystem = vitrel::XMLEffectDefinition::OverlayCoordSystem;

    static OverlayDefinitionRegistry& getInstance();

    // Replaces an earlier entry of the same name.
    void registerOverlays(const std::string& effectName, const std::vector<OverlayDef>& overlays,
                          OverlayCoordSystem coordSystem);
    // A copy of the registered list; none for a name never registered.
    std::optional<std::vector<OverlayDef>> getOverlays(const std::string& effectName) const;
    // UV for a name never registered.
    OverlayCoordSystem getCoordSystem(const std::string& effectName) const;

    void setActiveEffect(const std::string& effectName);
    std::string getActiveEffect() const;

    OverlayDefinitionRegistry(const OverlayDefinitionRegistry&) = delete;
    OverlayDefinitionRegistry& operator=(const OverlayDefinitionRegistry&) = delete;

private:
    struct OverlayConfig {
        std::vector<OverlayDef> overlays;
        OverlayCoordSystem coordSystem;
    };

    OverlayDefinitionRegistry() = default;

    // Describe writes while interacts of other instances may be reading.
    mutable std::mutex mutex;
    std::map<std::string, OverlayConfig> configs;
    std::string activeEffect;
};

}  // namespace OFX
