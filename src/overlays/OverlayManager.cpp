/*
 * Builds one overlay per declaration at construction, then routes the host's events to them.
 * Drawing goes to every overlay in declaration order. A pen down is offered from the last overlay
 * backwards, and the first to accept becomes activeOverlay, which alone gets the following motions
 * and the pen up. activeOverlay points into the owned list, which only the constructor fills, so
 * it stays valid for the manager's life.
 */
#include "overlays/OverlayManager.h"

#include "log/Logger.h"
#include "ofx/Suites.h"
#include "overlays/EllipseOverlay.h"
#include "overlays/PointOverlay.h"
#include "overlays/RadiusOverlay.h"
#include "overlays/Scale2DOverlay.h"
#include "overlays/VSliderOverlay.h"
#include "overlays/VectorOverlay.h"

namespace OFX {
namespace {

using OverlayType = vitrel::XMLEffectDefinition::OverlayType;

vitrel::Logger& log()
{
    return vitrel::Logger::getInstance();
}

}  // namespace

OverlayManager::OverlayManager(ImageEffect* effect, const std::vector<OverlayDef>& definitions,
                               OverlayCoordSystem coordSystem)
    : effect(effect), coordSystem(coordSystem)
{
    for (const OverlayDef& def : definitions) {
        if (std::unique_ptr<OverlayBase> overlay = createOverlay(def)) overlays.push_back(std::move(overlay));
    }
    log().logMessage(vitrel::LogLevel::INFO, "OverlayManager created with %zu overlays", overlays.size());
}

std::unique_ptr<OverlayBase> OverlayManager::createOverlay(const OverlayDef& def)
{
    std::unique_ptr<OverlayBase> overlay;
    switch (def.type) {
    case OverlayType::Point: {
        // The child is attached before the point is configured; configure after the switch then
        // sets the point's own colour, label and visibility.
        auto point = std::make_unique<PointOverlay>(effect, def.param, def.style);
        log().logMessage(vitrel::LogLevel::INFO, "Created PointOverlay for param '%s' with style '%s'",
                         def.param.c_str(), def.style.c_str());
        attachVectorChild(*point, def);
        overlay = std::move(point);
        break;
    }
    case OverlayType::Radius:
        overlay = std::make_unique<RadiusOverlay>(effect, def.param, def.center);
        log().logMessage(vitrel::LogLevel::INFO, "Created RadiusOverlay for param '%s' with center '%s'",
                         def.param.c_str(), def.center.c_str());
        break;
    case OverlayType::Scale2D:
        overlay = std::make_unique<Scale2DOverlay>(effect, def.param, def.center);
        log().logMessage(vitrel::LogLevel::INFO, "Created Scale2DOverlay for param '%s' with center '%s'",
                         def.param.c_str(), def.center.c_str());
        break;
    case OverlayType::VSlider:
        overlay = std::make_unique<VSliderOverlay>(effect, def.param, def.fixedX);
        log().logMessage(vitrel::LogLevel::INFO, "Created VSliderOverlay for param '%s' at x=%.2f", def.param.c_str(),
                         static_cast<double>(def.fixedX));
        break;
    case OverlayType::Vector:
        overlay = std::make_unique<VectorOverlay>(effect, def.direction, def.center, def.magnitude, def.fixedMagnitude);
        log().logMessage(vitrel::LogLevel::INFO, "Created VectorOverlay for direction '%s' from center '%s'",
                         def.direction.c_str(), def.center.c_str());
        break;
    case OverlayType::Ellipse:
        overlay = std::make_unique<EllipseOverlay>(effect, def.param, def.center);
        log().logMessage(vitrel::LogLevel::INFO, "Created EllipseOverlay for param '%s' with center '%s'",
                         def.param.c_str(), def.center.c_str());
        break;
    case OverlayType::Qualifier:
        log().logMessage(vitrel::LogLevel::INFO, "QualifierOverlay not yet implemented for param '%s'",
                         def.param.c_str());
        return nullptr;
    }
    if (overlay) configure(*overlay, def);
    return overlay;
}

void OverlayManager::attachVectorChild(PointOverlay& point, const OverlayDef& def) const
{
    for (const OverlayDef& child : def.children) {
        // Children of other kinds are skipped, and the return below means only the first vector
        // child is attached.
        if (child.type != OverlayType::Vector) continue;
        // An empty child param makes the vector start from the point itself.
        const std::string& center = child.param.empty() ? def.param : child.param;
        auto vector =
            std::make_unique<VectorOverlay>(effect, child.direction, center, child.magnitude, child.fixedMagnitude);
        // Configured from its own definition, so the child takes its own colour, label and
        // visibility switch rather than the point's.
        configure(*vector, child);
        point.setVectorChild(std::move(vector));
        log().logMessage(vitrel::LogLevel::INFO, "Added VectorOverlay child to PointOverlay for direction '%s'",
                         child.direction.c_str());
        return;
    }
}

void OverlayManager::configure(OverlayBase& overlay, const OverlayDef& def) const
{
    overlay.setCoordSystem(coordSystem);
    // Without a colour the overlay keeps OverlayColor's white, not marked as set.
    if (def.color.specified) overlay.setColor(OverlayColor{def.color.r, def.color.g, def.color.b, true});
    if (!def.label.empty()) overlay.setLabel(def.label);
    if (!def.visibleWhen.empty()) overlay.setVisibleWhen(def.visibleWhen);
}

bool OverlayManager::draw(const DrawArgs& args)
{
    // Without the Draw Suite nothing can be drawn, so the host is told the draw was not handled.
    if (!getDrawSuite()) return false;
    for (const auto& overlay : overlays) overlay->draw(args);
    // True whenever there are overlays, whether or not any drew this time, for example when all
    // are hidden.
    return !overlays.empty();
}

bool OverlayManager::penDown(const PenArgs& args)
{
    // A pen the host could not place hits nothing.
    if (!isFinitePoint(args.penPosition)) return false;
    // Backwards, so where two overlap the one drawn on top is hit first.
    for (auto overlay = overlays.rbegin(); overlay != overlays.rend(); ++overlay) {
        if ((*overlay)->penDown(args)) {
            activeOverlay = overlay->get();
            return true;
        }
    }
    return false;
}

bool OverlayManager::penMotion(const PenArgs& args)
{
    // An overlay stops interacting when its drag ends without a pen up, as continueDrag does for a
    // hidden overlay; the pointer is then cleared below.
    if (activeOverlay && activeOverlay->isInteracting()) {
        // A position the host could not place moves nothing; the drag goes on.
        return isFinitePoint(args.penPosition) ? activeOverlay->penMotion(args) : true;
    }
    activeOverlay = nullptr;
    return false;
}

bool OverlayManager::penUp(const PenArgs& args)
{
    if (!activeOverlay) return false;
    // Cleared before the call, so activeOverlay is null after every pen up, whatever the overlay
    // returns.
    OverlayBase* overlay = activeOverlay;
    activeOverlay = nullptr;
    return overlay->penUp(args);
}

}  // namespace OFX
