/*
 * Overlay interact that builds its OverlayManager lazily on the first draw, from the overlay
 * definitions and coordinate system that the registry holds for its active effect, and then
 * forwards draw and pen events to it. Until a manager exists, every handler returns false.
 */
#include "overlays/GenericOverlayInteract.h"

#include "log/Logger.h"
#include "overlays/OverlayDefinitionRegistry.h"

namespace OFX {
namespace {

vitrel::Logger& log()
{
    return vitrel::Logger::getInstance();
}

}  // namespace

// The ImageEffect* argument is unnamed and unused; createManager reads the _effect member instead.
GenericOverlayInteract::GenericOverlayInteract(OfxInteractHandle handle, ImageEffect*) : OverlayInteract(handle)
{
    log().logMessage(vitrel::LogLevel::INFO, "GenericOverlayInteract constructor");
}

GenericOverlayInteract::~GenericOverlayInteract()
{
    log().logMessage(vitrel::LogLevel::INFO, "GenericOverlayInteract destructor");
}

void GenericOverlayInteract::createManager()
{
    OverlayDefinitionRegistry& registry = OverlayDefinitionRegistry::getInstance();
    const std::string effectName = registry.getActiveEffect();
    const auto definitions = registry.getOverlays(effectName);
    // Nothing is created when the active effect has no definitions, so each later draw tries again
    // and logs the message again.
    if (!definitions || definitions->empty()) {
        log().logMessage(vitrel::LogLevel::INFO, "No overlay definitions found for effect '%s'", effectName.c_str());
        return;
    }
    const OverlayCoordSystem coordSystem = registry.getCoordSystem(effectName);
    manager = std::make_unique<OverlayManager>(_effect, *definitions, coordSystem);
    log().logMessage(vitrel::LogLevel::INFO, "Created OverlayManager with %zu overlay definitions (coordSystem=%d)",
                     definitions->size(), static_cast<int>(coordSystem));
}

bool GenericOverlayInteract::draw(const DrawArgs& args)
{
    // Only draw creates the manager, so pen events that arrive before the first successful
    // creation are not handled.
    if (!manager && _effect) createManager();
    return manager && manager->draw(args);
}

bool GenericOverlayInteract::penMotion(const PenArgs& args)
{
    return manager && manager->penMotion(args);
}

bool GenericOverlayInteract::penDown(const PenArgs& args)
{
    return manager && manager->penDown(args);
}

bool GenericOverlayInteract::penUp(const PenArgs& args)
{
    return manager && manager->penUp(args);
}

}  // namespace OFX
