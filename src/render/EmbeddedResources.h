#pragma once
// The resource files compiled into an effect bundle. Each bundle's build
// generates its table from the files it names (the RESOURCES of
// vitrel_add_effect_definition in cmake/EffectBundle.cmake); a bundle
// without resources has an empty table.

#include <cstddef>
#include <string>

namespace vitrel {

struct EmbeddedResource {
    const char* key;            // the file name without its folder and last extension
    const unsigned char* data;  // the OpenEXR file's bytes
    std::size_t size;
    // As the file's header recorded them when the bundle was built.
    int width;
    int height;
    int channels;
};

extern const std::size_t EMBEDDED_RESOURCE_COUNT;
extern const EmbeddedResource* const EMBEDDED_RESOURCES;

// The resource of that key, or null.
const EmbeddedResource* findEmbeddedResource(const std::string& key);

}  // namespace vitrel
