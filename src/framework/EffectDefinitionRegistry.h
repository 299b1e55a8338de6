#pragma once

#include <string>

namespace vitrel {

class XMLEffectDefinition;

// Process-wide table of parsed effect definitions, keyed by effect name.
// It holds non-owning pointers: each definition belongs to the factory that
// registered it, and the factory lives until the process ends.
class EffectDefinitionRegistry {
public:
    EffectDefinitionRegistry() = delete;

    // Stores the pointer under the name, replacing an earlier entry of that
    // name; a null definition is logged and ignored.
    static void registerDefinition(const std::string& effectName, const XMLEffectDefinition* definition);

    // The definition registered under the name, or null.
    static const XMLEffectDefinition* getDefinition(const std::string& effectName);

    // Forgets every entry; the definitions themselves are not owned here.
    static void clear();
};

}  // namespace vitrel
