/*
 * Holds two device image arrays that a run of passes alternates between, each with a texture for
 * reading and a surface for writing. initializeCUDA sizes them and keeps them across renders while
 * width and height stay the same. getInputTexture and getOutputSurface pick a side by pass parity,
 * and copyFinalArrayToBuffer reads whichever array the last pass wrote. Process-wide atomics count
 * initialisations and failures for a report logged at most once per second. Every accessor returns
 * 0 or false until initializeCUDA has succeeded, and after cleanup a new initializeCUDA is needed.
 */
#include "render/RenderBufferManager.h"

#include <atomic>
#include <ctime>

#include "log/Logger.h"
#include "render/FinalProcessing.h"

namespace vitrel {

namespace {

Logger& log()
{
    return Logger::getInstance();
}

// Process-wide figures for the log, shared by every manager. Instances render
// concurrently, so they are atomics; they only feed the once-a-second report.
struct BufferMetrics {
    std::atomic<int> totalInits{0};
    std::atomic<int> totalFailures{0};
    std::atomic<int> dstImgBufferChanges{0};
    // Compared by address: each initialisation, from any manager, whose buffer differs from the
    // one before it counts as one change.
    std::atomic<const void*> lastDstImgBuffer{nullptr};
    // Whole seconds from std::time; 0 until the first initialisation, which only records the time
    // and reports nothing.
    std::atomic<long long> lastReportTime{0};
};

BufferMetrics& metrics()
{
    static BufferMetrics figures;
    return figures;
}

void countInitialisation(const void* dstImgBuffer)
{
    BufferMetrics& figures = metrics();
    ++figures.totalInits;
    // exchange stores this buffer and returns the previous one in a single step, so concurrent
    // managers never both compare against the same old value.
    if (figures.lastDstImgBuffer.exchange(dstImgBuffer) != dstImgBuffer) ++figures.dstImgBufferChanges;
    const long long now = static_cast<long long>(std::time(nullptr));
    const long long last = figures.lastReportTime.exchange(now);
    // Reports only when the second has changed since the previous initialisation. Calls at t=100
    // and again at t=100 stay silent; a call at t=101 logs 3 inits, the current one included, and
    // resets each counter with its own exchange. The report is triggered only from here, so it
    // covers everything counted since the previous report.
    if (last != now && last != 0) {
        log().logMessage(LogLevel::INFO,
                         "📊 RenderBufferManager CUDA metrics (last second): %d inits, %d failures, %d dstImgBuffer "
                         "changes",
                         figures.totalInits.exchange(0), figures.totalFailures.exchange(0),
                         figures.dstImgBufferChanges.exchange(0));
    }
}

}  // namespace

RenderBufferManager::RenderBufferManager(gpu::Runtime& runtime) : runtime(runtime) {}

RenderBufferManager::~RenderBufferManager()
{
    cleanup();
}

// dstImgBuffer only feeds the metrics: a new destination at the same size still reuses the arrays.
bool RenderBufferManager::initializeCUDA(int newWidth, int newHeight, const void* dstImgBuffer, int newTotalPasses)
{
    // The same size keeps the arrays whatever the pass count, because parity alone decides which
    // array each pass uses; only the stored count changes.
    if (initialized && newWidth == width && newHeight == height) {
        if (newTotalPasses == totalPasses) {
            log().logMessage(LogLevel::DEBUG, "RenderBufferManager: Reusing existing buffers (%dx%d)", width, height);
        } else {
            log().logMessage(LogLevel::DEBUG,
                             "RenderBufferManager: Pass count changed (%d→%d) but reusing buffers (same size)",
                             totalPasses, newTotalPasses);
            totalPasses = newTotalPasses;
        }
        return true;
    }
    // A size change frees the old objects before new ones are made, so the manager never holds two
    // sets at once.
    if (initialized) {
        log().logMessage(LogLevel::DEBUG, "RenderBufferManager: Dimensions changed (%dx%d→%dx%d) - reallocating", width,
                         height, newWidth, newHeight);
        cleanup();
    }

    // Counted before allocating, so a failed attempt counts here as an init and, after the
    // increment below, as a failure in the next report.
    countInitialisation(dstImgBuffer);
    width = newWidth;
    height = newHeight;
    // bufferSize is only logged; the arrays themselves are sized from width and height.
    bufferSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel;
    log().logMessage(LogLevel::INFO, "RenderBufferManager: Allocating CUDA ping-pong buffers (%dx%d, %.2f MB each)",
                     width, height, static_cast<double>(bufferSize) / 1048576.0);
    // On failure allocate has already run cleanup, so initialized stays false while width and
    // height hold the new size; the next call with that size allocates again rather than reusing.
    if (!allocate()) {
        log().logMessage(LogLevel::ERROR, "Failed to initialize CUDA buffers");
        ++metrics().totalFailures;
        return false;
    }
    totalPasses = newTotalPasses;
    initialized = true;
    log().logMessage(LogLevel::INFO, "RenderBufferManager: CUDA buffers initialized successfully");
    return true;
}

bool RenderBufferManager::allocate()
{
    // Each step runs only when the ones before it succeeded.
    gpu::cudaError_t status = gpu::cudaSuccess;
    const char* failure = nullptr;
    // step runs create only while no earlier step has failed. status then keeps the first
    // failure's code, and failure keeps its message, a printf format with one %s.
    const auto step = [&](const char* message, const auto& create) {
        if (failure) return;
        status = create();
        if (status != gpu::cudaSuccess) failure = message;
    };
    // Arrays are made first because every texture and surface is created over one of them.
    step("Failed to allocate CUDA array A: %s", [&] { return allocateImageArray(runtime, width, height, arrayA); });
    step("Failed to allocate CUDA array B: %s", [&] { return allocateImageArray(runtime, width, height, arrayB); });
    step("Failed to create texture object A: %s",
         [&] { return createArrayTexture(runtime, arrayA.get(), imageSampling(), textureA); });
    step("Failed to create texture object B: %s",
         [&] { return createArrayTexture(runtime, arrayB.get(), imageSampling(), textureB); });
    step("Failed to create surface object A: %s", [&] { return createArraySurface(runtime, arrayA.get(), surfaceA); });
    step("Failed to create surface object B: %s", [&] { return createArraySurface(runtime, arrayB.get(), surfaceB); });
    // A partial success is undone: cleanup releases whichever objects the earlier steps made, and
    // the caller sees false.
    if (failure) {
        runtime.getLastError();
        log().logMessage(LogLevel::ERROR, failure, gpu::cudaGetErrorString(status));
        cleanup();
        return false;
    }
    log().logMessage(LogLevel::INFO, "RenderBufferManager CUDA: Initialized %dx%d ping-pong buffers (totalPasses=%d)",
                     width, height, totalPasses);
    return true;
}

TextureHandle RenderBufferManager::getInputTexture(int pass) const
{
    if (!initialized) {
        log().logMessage(LogLevel::ERROR, "RenderBufferManager not initialized");
        return 0;
    }
    // Pass 0 has no earlier pass to read, so it gets handle 0; negative passes do too.
    if (pass <= 0) return 0;
    // Pass p reads what pass p-1 wrote: pass 1 reads A (written by pass 0), pass 2 reads B, pass 3
    // reads A.
    return pass % 2 == 1 ? textureA.get() : textureB.get();
}

SurfaceHandle RenderBufferManager::getOutputSurface(int pass) const
{
    if (!initialized) {
        log().logMessage(LogLevel::ERROR, "RenderBufferManager not initialized");
        return 0;
    }
    // Even passes write A and odd passes write B. For a negative odd pass, -1 % 2 is -1 in C++, so
    // it also gets B.
    return pass % 2 == 0 ? surfaceA.get() : surfaceB.get();
}

bool RenderBufferManager::copyFinalArrayToBuffer(gpu::cudaStream_t stream, int passes, const ImageBuffer& destination)
{
    if (!initialized) {
        log().logMessage(LogLevel::ERROR, "RenderBufferManager not initialized for final copy");
        return false;
    }
    // The last pass is totalPasses-1. With 3 passes it is pass 2, which is even, so the result is
    // in A; with 2 passes, pass 1 wrote B.
    const bool fromA = passes % 2 == 1;
    log().logMessage(LogLevel::INFO, "Copying final result from cudaArray%s to output buffer (pitch=%d bytes)",
                     fromA ? "A" : "B", static_cast<int>(destination.rowBytes));
    // The arrays hold the output's size; a destination of another size takes what both cover.
    const OfxRectI region =
        intersect(destination.bounds, OfxRectI{destination.bounds.x1, destination.bounds.y1,
                                               destination.bounds.x1 + width, destination.bounds.y1 + height});
    // Example: destination bounds {0,0,1920,1080} with 1280x720 arrays give region {0,0,1280,720},
    // read from the array's origin.
    gpu::cudaError_t status =
        copyArrayToImage(runtime, (fromA ? arrayA : arrayB).get(), 0, 0, destination, region, stream);
    if (status != gpu::cudaSuccess) {
        runtime.getLastError();
        log().logMessage(LogLevel::ERROR, "cudaMemcpy2DFromArray failed: %s", gpu::cudaGetErrorString(status));
        return false;
    }
    // The copy is only queued on the stream; waiting here means the destination holds the result
    // whenever true is returned.
    status = runtime.streamSynchronize(stream);
    if (status != gpu::cudaSuccess) {
        runtime.getLastError();
        log().logMessage(LogLevel::ERROR, "cudaStreamSynchronize after array→buffer copy failed: %s",
                         gpu::cudaGetErrorString(status));
        return false;
    }
    return true;
}

bool RenderBufferManager::applyFinalProcessing(gpu::cudaStream_t stream, const SystemParameters& system,
                                               const ImageBuffer* source, const ImageBuffer& output)
{
    if (!initialized) {
        log().logMessage(LogLevel::ERROR, "RenderBufferManager not initialized for final processing");
        return false;
    }
    // Works on the caller's images, not on the ping-pong arrays; the initialized check only ties
    // the call to a prepared manager.
    return blendWithSource(runtime, stream, system, source, output);
}

void RenderBufferManager::cleanup()
{
    // Captured first so that the log lines appear only when something was held. Calling cleanup
    // again releases nothing new, which is what the destructor does after an explicit cleanup.
    const bool wasInitialized = initialized;
    // Textures and surfaces, which are made over the arrays, are released before the arrays
    // themselves.
    textureA.release();
    textureB.release();
    surfaceA.release();
    surfaceB.release();
    arrayA.release();
    arrayB.release();
    initialized = false;
    if (wasInitialized) {
        log().logMessage(LogLevel::DEBUG, "RenderBufferManager CUDA: Cleaned up");
        log().logMessage(LogLevel::DEBUG, "RenderBufferManager: CUDA buffers cleaned up");
    }
}

}  // namespace vitrel
