#pragma once
// The results that travel between the processes of a render: one linear
// device buffer per process ("pipelineOutput_k") and the "effectOutput"
// buffer that feeds the next effect execution, each with a texture kernels
// read it through. They persist across renders while the size and the
// process count stay.

#include <map>
#include <string>
#include <vector>

#include "gpu/Runtime.h"
#include "render/DeviceImages.h"
#include "render/DeviceObjects.h"
#include "render/KernelArguments.h"

namespace vitrel {

class ResultBuffers {
public:
    ResultBuffers() = default;
    ~ResultBuffers();
    ResultBuffers(const ResultBuffers&) = delete;
    ResultBuffers& operator=(const ResultBuffers&) = delete;

    // Makes sure buffers of width x height exist for `pipelineCount`
    // processes. Throws std::runtime_error when a buffer cannot be allocated.
    void ensure(gpu::Runtime& runtime, int width, int height, int pipelineCount);

    // Copies process `index`'s result into "effectOutput"; false on failure.
    bool copyPipelineToEffectOutput(int index, gpu::cudaStream_t stream);

    // "effectOutput" and "pipelineOutput_k" for every process k whose texture
    // exists, in process order; nothing without both kinds.
    void addTextures(std::map<std::string, TextureHandle>& textures) const;

    ImageBuffer pipelineBuffer(int index) const;
    std::size_t pipelineCount() const { return pipelineOutputBuffers.size(); }

    // Releases every buffer and texture, logging what was released.
    void release();

private:
    void allocate(gpu::Runtime& runtime, int width, int height, int pipelineCount);
    void freeAll();

    gpu::Runtime* runtime = nullptr;
    DeviceMemory effectOutputBuffer;
    std::vector<DeviceMemory> pipelineOutputBuffers;
    DeviceTexture effectOutputTexture;
    std::vector<DeviceTexture> pipelineOutputTextures;  // empty where a texture failed
    int resultWidth = 0;
    int resultHeight = 0;
    long long resultPitch = 0;  // row bytes, aligned so that textures can wrap the rows
    int resultPipelineCount = 0;
};

}  // namespace vitrel
