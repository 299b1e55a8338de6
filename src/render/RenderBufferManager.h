#pragma once
// The two ping-pong images the passes of one processor run flow through.
// Pass p reads the image pass p - 1 wrote and writes the other one: even
// passes write array A, odd passes array B, so the last pass wrote A exactly
// when the pass count is odd. Every object belongs to the backend the manager
// was made for.

#include "gpu/Runtime.h"
#include "render/DeviceImages.h"
#include "render/DeviceObjects.h"
#include "render/KernelArguments.h"

namespace vitrel {

class RenderBufferManager {
public:
    explicit RenderBufferManager(gpu::Runtime& runtime);
    ~RenderBufferManager();
    RenderBufferManager(const RenderBufferManager&) = delete;
    RenderBufferManager& operator=(const RenderBufferManager&) = delete;

    // Makes the buffers width x height; keeps them while the size stays.
    bool initializeCUDA(int width, int height, const void* dstImgBuffer, int totalPasses);

    // 0 for pass 0, texture A for odd passes, texture B for even passes >= 2.
    TextureHandle getInputTexture(int pass) const;
    // Surface A for even passes, surface B for odd passes.
    SurfaceHandle getOutputSurface(int pass) const;

    // Copies the last pass's image into `destination` (its whole bounds).
    bool copyFinalArrayToBuffer(gpu::cudaStream_t stream, int totalPasses, const ImageBuffer& destination);

    // Blends `output` in place with `source` by system.globalBlend.
    bool applyFinalProcessing(gpu::cudaStream_t stream, const SystemParameters& system, const ImageBuffer* source,
                              const ImageBuffer& output);

    void cleanup();

    bool isInitialized() const { return initialized; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    gpu::Runtime& getRuntime() const { return runtime; }

private:
    bool allocate();

    gpu::Runtime& runtime;
    int width = 0;
    int height = 0;
    int totalPasses = 0;
    std::size_t bufferSize = 0;
    bool initialized = false;
    DeviceArray arrayA;
    DeviceArray arrayB;
    DeviceTexture textureA;
    DeviceTexture textureB;
    DeviceSurface surfaceA;
    DeviceSurface surfaceB;
};

}  // namespace vitrel
