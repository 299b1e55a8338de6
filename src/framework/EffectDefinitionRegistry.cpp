/*
 * Backs the static registry with one map from effect name to definition pointer. The map and its
 * mutex live together in a function-local static, created on first use. Every call takes the
 * mutex, so registration, lookup and clearing may come from different threads.
 */
#include "framework/EffectDefinitionRegistry.h"

#include "log/Logger.h"

#include <mutex>
#include <unordered_map>

namespace vitrel {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, const XMLEffectDefinition*> definitions;
};

// Built on first use so that registration from another translation unit's
// static initialisation can never find it unconstructed.
Registry& registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

void EffectDefinitionRegistry::registerDefinition(const std::string& effectName, const XMLEffectDefinition* definition)
{
    // A null pointer is rejected before the map is touched, so stored entries are never null, and
    // a null from getDefinition always means the name is unknown.
    if (!definition) {
        Logger::getInstance().logMessage(
            LogLevel::ERROR, "EffectDefinitionRegistry::registerDefinition called with null definition for %s",
            effectName.c_str());
        return;
    }
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // operator[] replaces any pointer already stored under the same name.
    r.definitions[effectName] = definition;
    Logger::getInstance().logMessage(LogLevel::DEBUG, "EffectDefinitionRegistry registered definition for '%s'",
                                     effectName.c_str());
}

const XMLEffectDefinition* EffectDefinitionRegistry::getDefinition(const std::string& effectName)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.definitions.find(effectName);
    // Returns the stored pointer, not a copy; it stays usable only as long as the object that owns
    // the definition.
    return it == r.definitions.end() ? nullptr : it->second;
}

void EffectDefinitionRegistry::clear()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Drops only the pointers; the definitions they point to are untouched.
    r.definitions.clear();
}

}  // namespace vitrel
