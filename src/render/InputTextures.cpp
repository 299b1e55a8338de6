/*
 * Keeps one GPU texture per named input plus three 1 x 1 constant textures, all guarded by
 * textureLock. textureFor is the entry point: it inspects the cache under the lock, releases it,
 * then calls createTexture or updateTextureData, each of which holds the lock for its whole run.
 * Creation prefers a pitch-2D view over device memory and falls back to copying into an allocated
 * array. cleanupTextures releases everything and clears the default flag.
 */
#include "render/InputTextures.h"

#include "log/Logger.h"

namespace vitrel {

namespace {

Logger& log()
{
    return Logger::getInstance();
}

// Returns true only for a failed status, after calling runtime.getLastError() and logging; with
// detail, the first %s takes detail and the second the error text.
bool reportFailure(gpu::Runtime& runtime, gpu::cudaError_t status, const char* message, const char* detail = nullptr)
{
    if (status == gpu::cudaSuccess) return false;
    runtime.getLastError();
    if (detail) {
        log().logMessage(LogLevel::ERROR, message, detail, gpu::cudaGetErrorString(status));
    } else {
        log().logMessage(LogLevel::ERROR, message, gpu::cudaGetErrorString(status));
    }
    return true;
}

// Widens before multiplying, so 8192 x 8192 (67,108,864 pixels) times bytesPerPixel is computed in
// 64 bits; the result is only logged.
long long bytesOf(int width, int height)
{
    return static_cast<long long>(width) * height * bytesPerPixel;
}

}  // namespace

bool InputTextures::canWrap(const ImageBuffer& image)
{
    // Host memory, a negative rowBytes, or rows shorter than width x bytesPerPixel rule out
    // wrapping; padded, wider rows pass.
    return image.onDevice && image.rowBytes >= static_cast<long long>(image.width()) * bytesPerPixel;
}

TextureHandle InputTextures::textureFor(gpu::Runtime& runtime, const std::string& name, const ImageBuffer& image)
{
    bool create = false;
    bool recreate = false;
    {
        // The lock covers only this decision and must be gone before createTexture or
        // updateTextureData, which lock the same non-recursive std::mutex themselves.
        std::lock_guard<std::mutex> lock(textureLock);
        const auto entry = textureCache.find(name);
        // A cached array copy is also replaced once the image becomes wrappable, moving the input
        // to zero-copy.
        if (entry == textureCache.end() || (canWrap(image) && !entry->second.isLinear)) {
            create = true;
        } else {
            const TextureCache& cached = entry->second;
            if (cached.sourcePointer != image.data) {
                log().logMessage(LogLevel::DEBUG,
                                 "⚠️  Source pointer changed for '%s' (Resolve buffer reuse detected!)",
                                 name.c_str());
            }
            // A new buffer address or a changed size needs a fresh texture; only the same pointer
            // at the same size reuses the entry.
            recreate =
                cached.sourcePointer != image.data || cached.width != image.width() || cached.height != image.height();
        }
    }

    bool ok = false;
    if (create) {
        ok = createTexture(runtime, name, image);
        if (ok) {
            log().logMessage(LogLevel::DEBUG, "Created texture for: %s", name.c_str());
        } else {
            log().logMessage(LogLevel::ERROR, "Failed to create texture for: %s", name.c_str());
        }
    } else if (recreate) {
        ok = createTexture(runtime, name, image);
        if (ok) log().logMessage(LogLevel::DEBUG, "Recreated texture for dimension change: %s", name.c_str());
    } else {
        ok = updateTextureData(runtime, name, image);
    }
    // 0 signals failure; the handle is read under a fresh lock after the call returns.
    if (!ok) return 0;
    std::lock_guard<std::mutex> lock(textureLock);
    return textureCache[name].textureObject.get();
}

bool InputTextures::createTexture(gpu::Runtime& runtime, const std::string& name, const ImageBuffer& image)
{
    std::lock_guard<std::mutex> lock(textureLock);
    const int width = image.width();
    const int height = image.height();
    log().logMessage(LogLevel::DEBUG, "createTexture: %s (%dx%d, pitch=%d bytes)", name.c_str(), width, height,
                     static_cast<int>(image.rowBytes));
    // The old entry is erased before anything is built, so every failed return below leaves name
    // uncached and the next textureFor takes the create path.
    textureCache.erase(name);

    gpu::cudaError_t queryError = gpu::cudaSuccess;
    // The queried memory type is only logged; the zero-copy choice below rests on image.onDevice
    // through canWrap.
    const gpu::cudaMemoryType type = memoryTypeOf(runtime, image.data, &queryError);
    if (queryError != gpu::cudaSuccess) {
        log().logMessage(LogLevel::DEBUG, "cudaPointerGetAttributes failed (assuming host memory): %s",
                         gpu::cudaGetErrorString(queryError));
    } else {
        log().logMessage(LogLevel::DEBUG,
                         "Memory detection for '%s': type=%d (0=unregistered, 1=host, 2=device, 3=managed)",
                         name.c_str(), static_cast<int>(type));
    }

    TextureCache entry;
    entry.sourcePointer = image.data;
    entry.width = width;
    entry.height = height;
    // Zero-copy is tried first; if createPitchTexture fails, isLinear stays false and the array
    // path below runs for the same image.
    if (canWrap(image)) {
        log().logMessage(LogLevel::DEBUG, "Creating ZERO-COPY pitch2D texture for '%s' (device memory, pitch=%d)",
                         name.c_str(), static_cast<int>(image.rowBytes));
        const gpu::cudaError_t status =
            createPitchTexture(runtime, image.data, width, height, image.rowBytes, entry.textureObject);
        if (status == gpu::cudaSuccess) {
            entry.isLinear = true;
            log().logMessage(LogLevel::INFO,
                             "✅ Created zero-copy pitch2D texture for '%s' (%dx%d, pitch=%d, no GPU copy!)",
                             name.c_str(), width, height, static_cast<int>(image.rowBytes));
        } else {
            runtime.getLastError();
            log().logMessage(LogLevel::DEBUG, "Zero-copy pitch2D failed (%s), falling back to cudaArray copy",
                             gpu::cudaGetErrorString(status));
        }
    }

    if (!entry.isLinear) {
        log().logMessage(LogLevel::DEBUG, "Creating cudaArray texture for '%s' (%s memory)", name.c_str(),
                         image.onDevice ? "device" : "host");
        // The || chain short-circuits, so the copy runs only after a successful allocation.
        if (reportFailure(runtime, allocateImageArray(runtime, width, height, entry.array),
                          "cudaMallocArray failed: %s") ||
            reportFailure(runtime, copyImageToArray(runtime, image, image.bounds, entry.array.get(), 0, 0),
                          "cudaMemcpy2DToArray failed (%s): %s", uploadKindName(image.onDevice))) {
            return false;
        }
        log().logMessage(LogLevel::DEBUG, "✅ cudaArray texture created (copied %lld bytes using %s)",
                         bytesOf(width, height), uploadKindName(image.onDevice));
        if (reportFailure(runtime, createArrayTexture(runtime, entry.array.get(), imageSampling(), entry.textureObject),
                          "cudaCreateTextureObject failed: %s")) {
            return false;
        }
    }

    log().logMessage(LogLevel::DEBUG, "Texture cached for '%s' (linear=%d)", name.c_str(), entry.isLinear ? 1 : 0);
    // The entry enters the cache only after every step has succeeded, still under the lock taken
    // at the top.
    textureCache[name] = std::move(entry);
    return true;
}

// Reached when pointer and size match the cache; the pitch path rebuilds at the cached size, the
// array path copies image.bounds into the existing array.
bool InputTextures::updateTextureData(gpu::Runtime& runtime, const std::string& name, const ImageBuffer& image)
{
    std::lock_guard<std::mutex> lock(textureLock);
    const auto found = textureCache.find(name);
    if (found == textureCache.end()) {
        log().logMessage(LogLevel::ERROR, "No cached texture found for %s", name.c_str());
        return false;
    }
    TextureCache& entry = found->second;
    log().logMessage(LogLevel::DEBUG, "updateTextureData: %s (pitch=%d bytes)", name.c_str(),
                     static_cast<int>(image.rowBytes));

    if (entry.isLinear) {
        log().logMessage(LogLevel::DEBUG, "Updating zero-copy pitch2D texture for '%s' (recreating view)",
                         name.c_str());
        // The old texture object is released first, and the new one takes the image's current
        // rowBytes, which the cache does not record.
        entry.textureObject.release();
        if (reportFailure(
                runtime,
                createPitchTexture(runtime, image.data, entry.width, entry.height, image.rowBytes, entry.textureObject),
                "cudaCreateTextureObject (pitch2D update) failed: %s")) {
            // A failed rebuild drops the entry, so the next textureFor creates the texture from
            // scratch.
            textureCache.erase(found);
            return false;
        }
        log().logMessage(LogLevel::DEBUG, "✅ Zero-copy pitch2D texture view updated (no copy performed!)");
        return true;
    }

    log().logMessage(LogLevel::DEBUG, "Updating cudaArray texture for '%s' (copying from %s)", name.c_str(),
                     image.onDevice ? "device" : "host");
    // A failed copy keeps the entry and its array; only this render gets 0.
    if (reportFailure(runtime, copyImageToArray(runtime, image, image.bounds, entry.array.get(), 0, 0),
                      "cudaMemcpy2DToArray failed (%s): %s", uploadKindName(image.onDevice))) {
        return false;
    }
    log().logMessage(LogLevel::DEBUG, "✅ cudaArray texture updated (copied %lld bytes using %s)",
                     bytesOf(entry.width, entry.height), uploadKindName(image.onDevice));
    return true;
}

bool InputTextures::defaultTexturesExist()
{
    std::lock_guard<std::mutex> lock(textureLock);
    return defaultTexturesCreated;
}

// width and height only appear in the log; every default is 1 x 1. Returns true at once when the
// defaults already exist.
bool InputTextures::createDefaultTextures(gpu::Runtime& runtime, int width, int height)
{
    if (defaultTexturesExist()) return true;
    log().logMessage(LogLevel::DEBUG, "Creating default textures (%dx%d)", width, height);

    // record refers to the member this constant fills, so the loop writes black, white and
    // transparent in turn.
    struct Constant {
        const char* name;
        float rgba[4];
        TextureCache& record;
    };
    Constant constants[] = {{"black", {0.0f, 0.0f, 0.0f, 1.0f}, black},
                            {"white", {1.0f, 1.0f, 1.0f, 1.0f}, white},
                            {"transparent", {0.0f, 0.0f, 0.0f, 0.0f}, transparent}};
    for (Constant& constant : constants) {
        TextureCache made;
        made.width = 1;
        made.height = 1;
        // A 1 x 1 image over the constant's rgba array, one pixel per row, sent through the same
        // copy path as input images.
        const ImageBuffer texel{constant.rgba, bytesPerPixel, OfxRectI{0, 0, 1, 1}, false};
        if (reportFailure(runtime, allocateImageArray(runtime, 1, 1, made.array),
                          "Failed to allocate %s texture array: %s", constant.name) ||
            reportFailure(runtime, copyImageToArray(runtime, texel, texel.bounds, made.array.get(), 0, 0),
                          "Failed to copy %s texture data: %s", constant.name) ||
            reportFailure(runtime, createArrayTexture(runtime, made.array.get(), imageSampling(), made.textureObject),
                          "Failed to create %s texture object: %s", constant.name)) {
            // Earlier constants may already be stored while the flag stays false, so a later call
            // builds all three again and overwrites them.
            return false;
        }
        std::lock_guard<std::mutex> lock(textureLock);
        constant.record = std::move(made);
    }
    std::lock_guard<std::mutex> lock(textureLock);
    defaultTexturesCreated = true;
    log().logMessage(LogLevel::DEBUG, "Created default textures (black, white, transparent)");
    return true;
}

TextureHandle InputTextures::getDefaultTexture(int mode)
{
    std::lock_guard<std::mutex> lock(textureLock);
    // NoInputError (0) and any value outside 1..3 return 0 before the created flag is checked, so
    // they log nothing.
    if (mode < NoInputBlack || mode > NoInputTransparent) return 0;
    if (!defaultTexturesCreated) {
        log().logMessage(LogLevel::ERROR, "Default textures not created yet");
        return 0;
    }
    if (mode == NoInputBlack) return black.textureObject.get();
    if (mode == NoInputWhite) return white.textureObject.get();
    return transparent.textureObject.get();
}

bool InputTextures::isZeroCopy(const std::string& name)
{
    std::lock_guard<std::mutex> lock(textureLock);
    const auto entry = textureCache.find(name);
    return entry != textureCache.end() && entry->second.isLinear;
}

void InputTextures::cleanupTextures()
{
    std::lock_guard<std::mutex> lock(textureLock);
    log().logMessage(LogLevel::DEBUG, "cleanupTextures: %d cached", static_cast<int>(textureCache.size()));
    // Release errors are logged and the loop goes on, so one failure does not stop the rest being
    // released.
    for (auto& [name, entry] : textureCache) {
        const gpu::cudaError_t destroyed = entry.textureObject.release();
        if (destroyed != gpu::cudaSuccess) {
            log().logMessage(LogLevel::ERROR, "cudaDestroyTextureObject failed: %s",
                             gpu::cudaGetErrorString(destroyed));
        }
        // A zero-copy entry owns no array; the memory it viewed was not allocated here.
        if (entry.isLinear) {
            log().logMessage(LogLevel::DEBUG, "No cudaArray to free for '%s' (zero-copy linear texture)", name.c_str());
        } else if (entry.array) {
            const gpu::cudaError_t freed = entry.array.release();
            if (freed != gpu::cudaSuccess) {
                log().logMessage(LogLevel::ERROR, "cudaFreeArray failed: %s", gpu::cudaGetErrorString(freed));
            }
            log().logMessage(LogLevel::DEBUG, "Freed cudaArray for '%s'", name.c_str());
        }
    }
    // The defaults are reset by assignment, not by the release calls above, and the flag is
    // cleared so createDefaultTextures builds them again.
    textureCache.clear();
    black = TextureCache{};
    white = TextureCache{};
    transparent = TextureCache{};
    defaultTexturesCreated = false;
}

}  // namespace vitrel
