/*
 * Keeps, per effect name, the overlay list and coordinate system given to registerOverlays, plus
 * the name set by setActiveEffect. Every read and write takes the one mutex, and readers get
 * copies, so they use the results without holding it.
 */
#include "overlays/OverlayDefinitionRegistry.h"

#include "log/Logger.h"

namespace OFX {

OverlayDefinitionRegistry& OverlayDefinitionRegistry::getInstance()
{
    static OverlayDefinitionRegistry instance;
    return instance;
}

void OverlayDefinitionRegistry::registerOverlays(const std::string& effectName, const std::vector<OverlayDef>& overlays,
                                                 OverlayCoordSystem coordSystem)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        configs[effectName] = OverlayConfig{overlays, coordSystem};
    }
    // Logged after the lock is released, so the mutex covers only the map update.
    vitrel::Logger::getInstance().logMessage(vitrel::LogLevel::INFO,
                                             "Registered %zu overlays for effect '%s' (coordSystem=%d)",
                                             overlays.size(), effectName.c_str(), static_cast<int>(coordSystem));
}

std::optional<std::vector<OverlayDefinitionRegistry::OverlayDef>>
OverlayDefinitionRegistry::getOverlays(const std::string& effectName) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = configs.find(effectName);
    if (found == configs.end()) return std::nullopt;
    // Copied under the lock, so the caller never reads the map entry after the lock is released.
    return found->second.overlays;
}

OverlayDefinitionRegistry::OverlayCoordSystem
OverlayDefinitionRegistry::getCoordSystem(const std::string& effectName) const
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = configs.find(effectName);
    return found == configs.end() ? OverlayCoordSystem::UV : found->second.coordSystem;
}

void OverlayDefinitionRegistry::setActiveEffect(const std::string& effectName)
{
    std::lock_guard<std::mutex> lock(mutex);
    activeEffect = effectName;
}

std::string OverlayDefinitionRegistry::getActiveEffect() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // Returned by value for the same reason: setActiveEffect may replace the string once the lock
    // is released.
    return activeEffect;
}

}  // namespace OFX
