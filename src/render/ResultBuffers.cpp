/*
 * Keeps one pitched linear device buffer per pipeline process plus one effectOutput buffer, all
 * with the same size and row pitch, each wrapped by a pitch2D texture. ensure reallocates only
 * when the runtime, the size or the process count changes. allocate throws when memory cannot be
 * had but tolerates texture failures, leaving an empty texture in that slot. addTextures publishes
 * the textures to kernels by name, pipelineBuffer hands a process buffer out as an ImageBuffer,
 * and copyPipelineToEffectOutput moves one process's result into effectOutput for the next
 * execution.
 */
#include "render/ResultBuffers.h"

#include <stdexcept>

#include "log/Logger.h"

namespace vitrel {

namespace {

Logger& log()
{
    return Logger::getInstance();
}

// Textures over linear memory need rows at a multiple of the GPU's pitch
// alignment (32 bytes on current hardware): an odd-width row of float4
// pixels is not, so rows are padded to this.
constexpr long long rowAlignment = 256;

double megabytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / 1048576.0;
}

}  // namespace

ResultBuffers::~ResultBuffers()
{
    release();
}

// Compares the runtime by address: the same size on a different backend still reallocates, because
// every buffer is tied to the runtime that made it.
void ResultBuffers::ensure(gpu::Runtime& runtimeToUse, int width, int height, int pipelineCount)
{
    // Nothing cached counts as a first allocation. With a pipeline count of 0 the process list
    // stays empty, so every call takes this branch and allocates again.
    if (!effectOutputBuffer || pipelineOutputBuffers.empty()) {
        log().logMessage(LogLevel::DEBUG, "Phase 3a.2: First allocation of multi-pipeline buffers (CUDA)");
    } else if (&runtimeToUse == runtime && width == resultWidth && height == resultHeight &&
               pipelineCount == resultPipelineCount) {
        log().logMessage(LogLevel::DEBUG,
                         "Phase 3a.2: Reusing cached multi-pipeline buffers (CUDA, %d pipelines, %.2f MB)",
                         pipelineCount,
                         megabytes(static_cast<std::size_t>(pipelineCount + 1) * static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * bytesPerPixel));
        return;
    } else {
        log().logMessage(LogLevel::DEBUG,
                         "Phase 3a.2: Dimensions/pipeline count changed (%dx%d→%dx%d, %d→%d pipelines) - reallocating "
                         "(CUDA)",
                         resultWidth, resultHeight, width, height, resultPipelineCount, pipelineCount);
    }
    allocate(runtimeToUse, width, height, pipelineCount);
}

// Does what release does but without logging, for use inside allocate; textures go before the
// buffers they wrap.
void ResultBuffers::freeAll()
{
    effectOutputTexture.release();
    pipelineOutputTextures.clear();
    effectOutputBuffer.release();
    pipelineOutputBuffers.clear();
    resultWidth = resultHeight = resultPipelineCount = 0;
    resultPitch = 0;
}

void ResultBuffers::allocate(gpu::Runtime& runtimeToUse, int width, int height, int pipelineCount)
{
    // The previous set is freed before the new one is made, so a failed allocate leaves nothing of
    // the old size behind.
    freeAll();
    // Stored before any allocation so that the copies and later calls use this backend.
    runtime = &runtimeToUse;
    // Rows round up to a multiple of 256 bytes: a 1000-byte row becomes (1000+255)/256*256 = 1024,
    // and a 1024-byte row stays 1024.
    const long long pitch =
        (static_cast<long long>(width) * bytesPerPixel + rowAlignment - 1) / rowAlignment * rowAlignment;
    // effectOutput and each process buffer all get this same size, so any one can be copied whole
    // onto another.
    const std::size_t bytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height);
    log().logMessage(LogLevel::DEBUG,
                     "Phase 3a.2: Allocating CUDA linear buffers for %d pipelines (%.2f MB total) - Metal parity",
                     pipelineCount, megabytes(bytes * static_cast<std::size_t>(pipelineCount + 1)));

    void* memory = nullptr;
    gpu::cudaError_t status = runtime->malloc(&memory, bytes);
    if (status != gpu::cudaSuccess) {
        runtime->getLastError();
        log().logMessage(LogLevel::ERROR, "Phase 3a.2: Failed to allocate effectOutput CUDA buffer: %s",
                         gpu::cudaGetErrorString(status));
        // Throws while holding nothing, and the size figures are still 0, so the next ensure
        // treats the call as a first allocation.
        throw std::runtime_error("Failed to allocate effectOutput CUDA buffer");
    }
    effectOutputBuffer = DeviceMemory(*runtime, memory);
    log().logMessage(LogLevel::DEBUG, "Phase 3a.2: Allocated effectOutput linear buffer (%.2f MB)", megabytes(bytes));

    for (int k = 0; k < pipelineCount; ++k) {
        status = runtime->malloc(&memory, bytes);
        if (status != gpu::cudaSuccess) {
            runtime->getLastError();
            log().logMessage(LogLevel::ERROR, "Phase 3a.2: Failed to allocate pipelineOutput[%d] CUDA buffer: %s", k,
                             gpu::cudaGetErrorString(status));
            // The buffers made so far, effectOutput included, are freed before throwing, so a
            // failure leaves an empty set rather than a partial one.
            freeAll();
            throw std::runtime_error("Failed to allocate pipeline CUDA buffer");
        }
        pipelineOutputBuffers.emplace_back(*runtime, memory);
        log().logMessage(LogLevel::DEBUG, "Phase 3a.2: Allocated pipelineOutput[%d] linear buffer (%.2f MB)", k,
                         megabytes(bytes));
    }

    // Texture failures are logged but not thrown: the buffers stay usable through pipelineBuffer
    // even without textures.
    status = createPitchTexture(*runtime, effectOutputBuffer.get(), width, height, pitch, effectOutputTexture);
    if (status != gpu::cudaSuccess) {
        runtime->getLastError();
        log().logMessage(LogLevel::ERROR, "Failed to create cached effectOutput pitch2D texture: %s",
                         gpu::cudaGetErrorString(status));
    }
    int created = effectOutputTexture ? 1 : 0;
    for (std::size_t k = 0; k < pipelineOutputBuffers.size(); ++k) {
        DeviceTexture texture;
        status = createPitchTexture(*runtime, pipelineOutputBuffers[k].get(), width, height, pitch, texture);
        if (status != gpu::cudaSuccess) {
            runtime->getLastError();
            log().logMessage(LogLevel::ERROR, "Failed to create cached pipelineOutput_%zu pitch2D texture: %s", k,
                             gpu::cudaGetErrorString(status));
        } else {
            ++created;
        }
        // Pushed even when creation failed, so pipelineOutputTextures[k] always belongs to
        // pipelineOutputBuffers[k].
        pipelineOutputTextures.push_back(std::move(texture));
    }
    log().logMessage(LogLevel::DEBUG,
                     "Phase 3a.2: Created %d cached pitch2D texture objects (Metal parity, reused across frames)",
                     created);
    // Recorded only after every buffer exists, so ensure recognises a complete set.
    resultWidth = width;
    resultHeight = height;
    resultPitch = pitch;
    resultPipelineCount = pipelineCount;
    log().logMessage(LogLevel::DEBUG,
                     "Phase 3a.2: All CUDA arrays allocated successfully (%d pipeline arrays + 1 effectOutput)",
                     pipelineCount);
}

void ResultBuffers::addTextures(std::map<std::string, TextureHandle>& textures) const
{
    if (!effectOutputTexture) return;
    int added = 0;
    // Stops at the first process without a texture: if texture 1 failed among processes 0 to 2,
    // only pipelineOutput_0 is added.
    for (std::size_t k = 0; k < pipelineOutputTextures.size() && pipelineOutputTextures[k]; ++k, ++added) {
        textures["pipelineOutput_" + std::to_string(k)] = pipelineOutputTextures[k].get();
    }
    // When not even process 0 has a texture, effectOutput is withheld too, so kernels see both
    // kinds or neither.
    if (added == 0) return;
    textures["effectOutput"] = effectOutputTexture.get();
    log().logMessage(LogLevel::DEBUG, "Phase 3a.3: Using %d cached CUDA texture objects (effectOutput + %d pipelines)",
                     added + 1, added);
}

ImageBuffer ResultBuffers::pipelineBuffer(int index) const
{
    // An out-of-range index gives a default ImageBuffer. Otherwise the bounds start at 0,0 and
    // span the allocated size, with rows resultPitch bytes apart.
    if (index < 0 || static_cast<std::size_t>(index) >= pipelineOutputBuffers.size()) return ImageBuffer{};
    return ImageBuffer{pipelineOutputBuffers[static_cast<std::size_t>(index)].get(), resultPitch,
                       OfxRectI{0, 0, resultWidth, resultHeight}, true};
}

bool ResultBuffers::copyPipelineToEffectOutput(int index, gpu::cudaStream_t stream)
{
    // A valid index also shows that allocate ran, so runtime is set before it is dereferenced
    // below.
    if (index < 0 || static_cast<std::size_t>(index) >= pipelineOutputBuffers.size() || !effectOutputBuffer) {
        log().logMessage(LogLevel::ERROR, "Invalid pipeline index %d for feedback copy", index);
        return false;
    }
    // Copies pitch times height, padding included: both buffers share one pitch, so a single flat
    // copy moves the whole image.
    const std::size_t bytes = static_cast<std::size_t>(resultPitch) * static_cast<std::size_t>(resultHeight);
    gpu::cudaError_t status =
        runtime->memcpyAsync(effectOutputBuffer.get(), pipelineOutputBuffers[static_cast<std::size_t>(index)].get(),
                             bytes, gpu::cudaMemcpyDeviceToDevice, stream);
    if (status != gpu::cudaSuccess) {
        runtime->getLastError();
        log().logMessage(LogLevel::ERROR, "CUDA feedback copy failed (pipeline %d → effectOutput): %s", index,
                         gpu::cudaGetErrorString(status));
        return false;
    }
    // Waits for the copy so that effectOutput holds the result before true is returned and the
    // next execution reads it.
    status = runtime->streamSynchronize(stream);
    if (status != gpu::cudaSuccess) {
        runtime->getLastError();
        log().logMessage(LogLevel::ERROR, "CUDA stream sync after feedback copy failed: %s",
                         gpu::cudaGetErrorString(status));
        return false;
    }
    log().logMessage(LogLevel::ERROR,
                     "✅ Feedback: Copied pipeline %d output to effectOutput (%.2f MB, CUDA, linear buffers)", index,
                     megabytes(bytes));
    return true;
}

// Unlike freeAll, this logs what it frees. The destructor calls it, and on an empty set it logs
// and releases nothing.
void ResultBuffers::release()
{
    effectOutputTexture.release();
    pipelineOutputTextures.clear();
    if (effectOutputBuffer) {
        effectOutputBuffer.release();
        log().logMessage(LogLevel::DEBUG, "Released cached effectOutput CUDA linear buffer");
    }
    if (!pipelineOutputBuffers.empty()) {
        log().logMessage(LogLevel::DEBUG, "Released %zu cached pipeline CUDA linear buffers",
                         pipelineOutputBuffers.size());
        pipelineOutputBuffers.clear();
    }
    resultWidth = resultHeight = resultPipelineCount = 0;
    resultPitch = 0;
}

}  // namespace vitrel
