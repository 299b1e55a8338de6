// The bundled textures of an effect instance: the definition's resources,
// found in the bundle's table of embedded files, decoded from OpenEXR and
// uploaded once per instance, then handed to every kernel pass.

#include <cstddef>
#include <cstdint>
#include <string>

#include "log/Logger.h"
#include "render/EmbeddedResources.h"
#include "render/ExrDecoder.h"
#include "render/GenericEffect.h"
#include "render/KernelArguments.h"

namespace vitrel {

namespace {

// Every log line in this file goes through the one process-wide Logger instance.
Logger& log()
{
    return Logger::getInstance();
}

// The file text without its last extension; a name without a dot is its own key.
std::string lookupKey(const std::string& file)
{
    // rfind takes the last dot, so only the final extension is cut: "grain.exr" has its dot at 5
    // and gives "grain", and "lut.v2.exr" gives "lut.v2". Folders in the file text are kept.
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

ResourceSamplerMode samplerModeOf(const std::string& sampler)
{
    // Only the exact text "nearest" picks point sampling; empty, differently cased or unknown text
    // gives linear.
    return sampler == "nearest" ? SamplerNearest : SamplerLinear;
}

ResourceWrapMode wrapModeOf(const std::string& wrap)
{
    // Empty or unknown wrap text falls back to clamp.
    if (wrap == "repeat") return WrapRepeat;
    if (wrap == "mirror") return WrapMirror;
    return WrapClamp;
}

gpu::cudaTextureAddressMode addressModeOf(std::int32_t wrapMode)
{
    // Maps the record's stored wrap value to the backend's address mode; clamp and any value other
    // than repeat or mirror become clamp.
    switch (wrapMode) {
    case WrapRepeat: return gpu::cudaAddressModeWrap;
    case WrapMirror: return gpu::cudaAddressModeMirror;
    default: return gpu::cudaAddressModeClamp;
    }
}

// Uploads the decoded pixels into an RGBA float array and wraps it in a
// texture of the record's sampler and wrap modes. The record owns whatever
// was made, so a failure part way releases it with the record.
bool upload(gpu::Runtime& runtime, const DecodedExr& pixels, BundledResourceCache& record)
{
    // Points into record.name, which outlives this call, so the log lines can use it.
    const char* name = record.name.c_str();
    log().logMessage(LogLevel::ERROR, "[loadBundledResources] Creating CUDA texture %dx%d", pixels.width,
                     pixels.height);
    // Four float channels per texel, matching the interleaved RGBA floats of DecodedExr.
    const gpu::cudaChannelFormatDesc format = gpu::float4ChannelDesc();
    log().logMessage(LogLevel::ERROR, "[loadBundledResources] Calling cudaMallocArray");
    gpu::cudaError_t error = runtime.mallocArray(&record.array, &format, static_cast<std::size_t>(pixels.width),
                                                 static_cast<std::size_t>(pixels.height));
    log().logMessage(LogLevel::ERROR, "[loadBundledResources] cudaMallocArray returned %d", static_cast<int>(error));
    if (error != gpu::cudaSuccess) {
        // The handle is reset so the record holds nothing to release for an allocation that never
        // happened.
        record.array = nullptr;
        log().logMessage(LogLevel::ERROR, "Failed to allocate CUDA array for '%s': %s", name,
                         gpu::cudaGetErrorString(error));
        return false;
    }

    // Decoded rows are packed, so the same value serves as source pitch and copy width: a width of
    // 256 gives 256 * 4 * 4 = 4096 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4 * sizeof(float);
    log().logMessage(LogLevel::ERROR, "[loadBundledResources] Calling cudaMemcpy2DToArray");
    error = runtime.memcpy2DToArray(record.array, 0, 0, pixels.rgba.data(), rowBytes, rowBytes,
                                    static_cast<std::size_t>(pixels.height), gpu::cudaMemcpyHostToDevice);
    log().logMessage(LogLevel::ERROR, "[loadBundledResources] cudaMemcpy2DToArray returned %d",
                     static_cast<int>(error));
    // On this failure the allocated array stays in record.array.
    if (error != gpu::cudaSuccess) {
        log().logMessage(LogLevel::ERROR, "Failed to copy data to CUDA array for '%s': %s", name,
                         gpu::cudaGetErrorString(error));
        return false;
    }

    gpu::cudaResourceDesc resource{};
    resource.resType = gpu::cudaResourceTypeArray;
    resource.res.array.array = record.array;
    gpu::cudaTextureDesc texture{};
    // Both axes take the same mode.
    texture.addressMode[0] = texture.addressMode[1] = addressModeOf(record.wrapMode);
    texture.filterMode = record.samplerMode == SamplerNearest ? gpu::cudaFilterModePoint : gpu::cudaFilterModeLinear;
    texture.readMode = gpu::cudaReadModeElementType;
    // Kernels sample in 0..1 whatever the texture's size, so repeat and mirror work per texture
    // size.
    texture.normalizedCoords = 1;
    log().logMessage(LogLevel::ERROR, "[loadBundledResources] Calling cudaCreateTextureObject");
    error = runtime.createTextureObject(&record.textureObject, &resource, &texture);
    log().logMessage(LogLevel::ERROR, "[loadBundledResources] cudaCreateTextureObject returned %d, texObj=%llu",
                     static_cast<int>(error), static_cast<unsigned long long>(record.textureObject));
    if (error != gpu::cudaSuccess) {
        // Zeroed so the record holds no texture handle after a failed create.
        record.textureObject = 0;
        log().logMessage(LogLevel::ERROR, "Failed to create CUDA texture object for '%s': %s", name,
                         gpu::cudaGetErrorString(error));
        return false;
    }
    return true;
}

}  // namespace

bool GenericEffect::loadBundledResources(gpu::Runtime& runtime, gpu::cudaStream_t)
{
    log().logMessage(LogLevel::ERROR, "[loadBundledResources] ENTRY");
    // The runtime is compared by address: only the same runtime object that loaded last time skips
    // the work.
    if (bundledResourcesLoaded && bundledResourcesRuntime == &runtime) {
        log().logMessage(LogLevel::ERROR, "[loadBundledResources] Already loaded, returning true");
        return true;
    }
    // Textures belong to the backend that made them: a render on another
    // backend needs them made again there.
    if (bundledResourcesLoaded) {
        log().logMessage(LogLevel::INFO, "Reloading bundled resources for the %s backend", runtime.name());
        // This clears the cache and resets the flags, so the loop below rebuilds every texture on
        // the new runtime.
        freeBundledResources();
    }
    // Recorded before loading so the next call can tell whether it renders on the same runtime.
    bundledResourcesRuntime = &runtime;

    log().logMessage(LogLevel::ERROR, "[loadBundledResources] Getting resource definitions from XML");
    const std::vector<XMLEffectDefinition::ResourceDef>& resources = definition.getBundledResources();
    log().logMessage(LogLevel::ERROR, "[loadBundledResources] Got %zu resource definitions", resources.size());
    // An effect without resources still counts as loaded, so later calls return at the check
    // above.
    if (resources.empty()) {
        log().logMessage(LogLevel::DEBUG, "No bundled resources to load");
        bundledResourcesLoaded = true;
        return true;
    }

    log().logMessage(LogLevel::INFO, "Loading %zu bundled resources...", resources.size());
    // Each resource is handled on its own: a lookup, decode or upload failure skips to the next
    // one, so the cache can end with fewer records than definitions.
    for (const XMLEffectDefinition::ResourceDef& resource : resources) {
        const char* name = resource.name.c_str();
        const char* file = resource.file.c_str();
        log().logMessage(LogLevel::ERROR, "[loadBundledResources] Processing resource: name='%s', file='%s'", name,
                         file);
        const std::string key = lookupKey(resource.file);
        log().logMessage(LogLevel::ERROR, "[loadBundledResources] Lookup key='%s'", key.c_str());
        log().logMessage(LogLevel::ERROR, "[loadBundledResources] Calling findEmbeddedResource");
        // A linear scan of the bundle's table by exact key.
        const EmbeddedResource* embedded = findEmbeddedResource(key);
        log().logMessage(LogLevel::ERROR, "[loadBundledResources] findEmbeddedResource returned %p",
                         static_cast<const void*>(embedded));
        if (!embedded) {
            log().logMessage(LogLevel::ERROR, "Bundled resource '%s' (file: %s, lookup: %s) not found in embedded data",
                             name, file, key.c_str());
            continue;
        }

        log().logMessage(LogLevel::INFO, "Loading resource '%s': %dx%d, %d channels, %zu bytes", name, embedded->width,
                         embedded->height, embedded->channels, embedded->size);
        log().logMessage(LogLevel::ERROR, "[loadBundledResources] About to call LoadEXRFromMemory (size=%zu)",
                         embedded->size);
        DecodedExr pixels;
        std::string decodeError;
        // Any nonzero status drops only this resource.
        const int status = decodeExrRgba(embedded->data, embedded->size, pixels, decodeError);
        log().logMessage(LogLevel::ERROR, "[loadBundledResources] LoadEXRFromMemory returned %d, pixels=%p", status,
                         pixels.rgba.empty() ? nullptr : static_cast<const void*>(pixels.rgba.data()));
        if (status != 0) {
            log().logMessage(LogLevel::ERROR, "Failed to decode EXR '%s': %s", name,
                             decodeError.empty() ? "unknown error" : decodeError.c_str());
            continue;
        }
        // The decoded size wins; the embedded metadata's size is only logged.
        log().logMessage(LogLevel::DEBUG, "Decoded EXR '%s': %dx%d (expected %dx%d from metadata)", name, pixels.width,
                         pixels.height, embedded->width, embedded->height);

        // Width and height come from the decoded image. Channels come from the metadata even
        // though the upload always holds four.
        BundledResourceCache record(runtime);
        record.width = pixels.width;
        record.height = pixels.height;
        record.channels = embedded->channels;
        record.name = resource.name;
        record.samplerMode = samplerModeOf(resource.sampler);
        record.wrapMode = wrapModeOf(resource.wrap);
        // A record whose upload failed never enters the cache and is destroyed at the end of this
        // pass.
        if (!upload(runtime, pixels, record)) continue;
        log().logMessage(LogLevel::INFO, "Created CUDA texture for resource '%s'", name);
        // Moved in, so the cache becomes the texture's owner.
        bundledResourceCache.push_back(std::move(record));
    }

    // The effect is marked loaded even when some resources failed, so they are retried only after
    // freeBundledResources or a change of runtime.
    bundledResourcesLoaded = true;
    log().logMessage(LogLevel::INFO, "Loaded %zu/%zu bundled resources successfully", bundledResourceCache.size(),
                     resources.size());
    return true;
}

void GenericEffect::freeBundledResources()
{
    // Clearing the vector destroys every record, and with them whatever each one uploaded.
    if (!bundledResourceCache.empty()) {
        log().logMessage(LogLevel::DEBUG, "Freeing %zu bundled resources", bundledResourceCache.size());
        bundledResourceCache.clear();
    }
    // Resetting both makes the next loadBundledResources load from scratch on whichever runtime it
    // gets.
    bundledResourcesLoaded = false;
    bundledResourcesRuntime = nullptr;
}

void GenericEffect::populateBundledResources(BundledResources& block)
{
    // The count is reset first, so a repeated call overwrites the block instead of appending to
    // it.
    block.resourceCount = 0;
    for (const BundledResourceCache& record : bundledResourceCache) {
        // block.resources has MAX_BUNDLED_RESOURCES slots; records past that are not passed to
        // kernels.
        if (block.resourceCount == MAX_BUNDLED_RESOURCES) break;
        BundledResource& entry = block.resources[block.resourceCount++];
        entry.textureObject = record.textureObject;
        // The pointer aims into the cached string, so it stays valid only until the cache is freed
        // or reloaded.
        entry.name = record.name.c_str();
        entry.width = record.width;
        entry.height = record.height;
        entry.channels = record.channels;
        entry.samplerMode = record.samplerMode;
        entry.wrapMode = record.wrapMode;
        log().logMessage(LogLevel::ERROR, "Populating bundled resource '%s': samplerMode=%d, wrapMode=%d",
                         record.name.c_str(), record.samplerMode, record.wrapMode);
    }
    // For example, a cache of MAX_BUNDLED_RESOURCES + 2 records passes the first
    // MAX_BUNDLED_RESOURCES and logs this once.
    if (bundledResourceCache.size() > static_cast<std::size_t>(MAX_BUNDLED_RESOURCES)) {
        log().logMessage(LogLevel::ERROR, "WARNING: %zu bundled resources exceed MAX_BUNDLED_RESOURCES (%d), truncated",
                         bundledResourceCache.size(), MAX_BUNDLED_RESOURCES);
    }
}

}  // namespace vitrel
