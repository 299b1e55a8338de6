/*
 * Moves and releases the device texture and array of one bundled resource.
 */
#include "render/BundledResourceCache.h"

#include <utility>

#include "log/Logger.h"

namespace vitrel {

// The source's handles are swapped for 0 and null, so its destructor frees nothing and only the
// new record owns them; the runtime pointer is copied.
BundledResourceCache::BundledResourceCache(BundledResourceCache&& other) noexcept
    : textureObject(std::exchange(other.textureObject, 0)), array(std::exchange(other.array, nullptr)),
      width(other.width), height(other.height), channels(other.channels), name(std::move(other.name)),
      samplerMode(other.samplerMode), wrapMode(other.wrapMode), runtime(other.runtime)
{}

BundledResourceCache::~BundledResourceCache()
{
    release();
}

void BundledResourceCache::release() noexcept
{
    // The texture reads the array, so it goes first.
    if (textureObject != 0) {
        if (const gpu::cudaError_t error = runtime->destroyTextureObject(textureObject)) {
            Logger::getInstance().logMessage(LogLevel::ERROR,
                                             "Failed to destroy the texture of bundled resource '%s': %s", name.c_str(),
                                             gpu::cudaGetErrorString(error));
        }
        // Cleared even after a failed destroy, so a later call never destroys the same handle
        // again.
        textureObject = 0;
    }
    if (array != nullptr) {
        if (const gpu::cudaError_t error = runtime->freeArray(array)) {
            Logger::getInstance().logMessage(LogLevel::ERROR, "Failed to free the array of bundled resource '%s': %s",
                                             name.c_str(), gpu::cudaGetErrorString(error));
        }
        // Likewise cleared after a failed free, so the array is freed at most once.
        array = nullptr;
    }
}

}  // namespace vitrel
