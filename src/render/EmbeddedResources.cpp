/*
 * Finds a key in the bundle's generated table by linear scan, returning the first exact match.
 */
#include "render/EmbeddedResources.h"

namespace vitrel {

const EmbeddedResource* findEmbeddedResource(const std::string& key)
{
    for (std::size_t i = 0; i < EMBEDDED_RESOURCE_COUNT; ++i) {
        if (key == EMBEDDED_RESOURCES[i].key) return &EMBEDDED_RESOURCES[i];
    }
    return nullptr;
}

}  // namespace vitrel
