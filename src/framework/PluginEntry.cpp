#include "framework/PluginEntry.h"

#include <exception>
#include <memory>

#include "framework/BuildConstants.h"
#include "framework/GenericEffectFactory.h"
#include "log/Logger.h"
#include "ofx/PluginFactory.h"

namespace vitrel {

namespace {

// The one factory of the library. The support layer keeps its address for
// the life of the library; it is freed when the library is unloaded, so a
// host that loads and closes the plug-in again and again loses nothing.
std::unique_ptr<GenericEffectFactory> s_factory;

}  // namespace

std::string unquoteEffectName(const std::string& name)
{
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
        return name.substr(1, name.size() - 2);
    }
    return name;
}

}  // namespace vitrel

void OFX::Plugin::getPluginIDs(OFX::PluginFactoryArray& ids)
{
    using namespace vitrel;

    Logger& log = Logger::getInstance();
    log.setDebugLevel(LogLevel::INFO);
    log.setEffectName(unquoteEffectName(EFFECT_NAME));
    log.logMessage(LogLevel::INFO, "Creating factory for effect: %s", EFFECT_NAME);
    log.logMessage(LogLevel::INFO, "XML path: %s", EFFECT_DEFINITION_PATH);

    if (!s_factory) {
        try {
            s_factory = std::make_unique<GenericEffectFactory>(EFFECT_DEFINITION_PATH);
        } catch (const std::exception& e) {
            // The host then sees a library with no plug-ins rather than a
            // plug-in record without a factory behind it.
            log.logMessage(LogLevel::ERROR, "Failed to create the effect factory, no plug-in offered: %s", e.what());
            return;
        } catch (...) {
            log.logMessage(LogLevel::ERROR, "Failed to create the effect factory, no plug-in offered: %s",
                           "unknown exception");
            return;
        }
    }
    ids.push_back(s_factory.get());
}
