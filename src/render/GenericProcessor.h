#pragma once
// Runs one process (one repetition of one `process` of the document): each of
// its kernels as many times as its execution count asks, one launch per pass
// over the ping-pong images of a RenderBufferManager, every pass after the
// first working on the image the previous pass wrote; the last pass's image
// is then copied into the output buffer. A fresh processor serves each
// process execution; it owns none of the device objects it uses.

#include <map>
#include <string>
#include <vector>

#include "definition/XMLEffectDefinition.h"
#include "gpu/Runtime.h"
#include "ofx/ActionArguments.h"
#include "ofx/Image.h"
#include "params/ParameterValue.h"
#include "render/DeviceImages.h"
#include "render/KernelArguments.h"
#include "render/KernelRegistry.h"

namespace vitrel {

class GenericEffect;
class RenderBufferManager;

class GenericProcessor {
public:
    GenericProcessor(GenericEffect& effect, const XMLEffectDefinition& definition, gpu::Runtime& runtime);
    GenericProcessor(const GenericProcessor&) = delete;
    GenericProcessor& operator=(const GenericProcessor&) = delete;

    // The declared inputs' images and "output", the destination image.
    void setImages(const std::map<std::string, OFX::Image*>& images);
    void setParameters(const std::map<std::string, ParameterValue>& values);
    void setTextures(const std::map<std::string, TextureHandle>& textureMap);
    void setConnectionStatus(const std::map<std::string, bool>& status);
    void setGPURenderArgs(const OFX::RenderArguments& args);
    void setRenderWindow(const OfxRectI& window) { renderWindow = window; }
    void setBufferManager(RenderBufferManager* manager) { bufferManager = manager; }
    // The buffer that receives the result: the host's output image or a result buffer.
    void setOutputBuffer(const ImageBuffer& buffer) { outputBuffer = buffer; }
    void setKernels(const std::vector<XMLEffectDefinition::KernelDef>& list) { kernels = list; }
    void setPipelineContext(int current, int total);
    void setExecutionContext(int currentPipelineExec, int totalPipelineExecs, int currentProcessExec,
                             int totalProcessExecs);
    void setBundledResources(const BundledResources& block) { bundledResourceBlock = block; }

    // Runs every pass and the final copy. False, after logging why, when
    // anything the output depends on failed (no kernels, a kernel missing
    // from the registry, a failed launch or execution, a failed copy); the
    // run then stops and the output buffer keeps what it held.
    bool process();

    SystemParameters createSystemParameters(int width, int height) const;
    PipelineParameters createPipelineParameters();
    SourceConnections createSourceConnections() const;
    AnimatedParameters createAnimatedParameters() const;

    KernelPassLauncher getKernelPassFunction(const std::string& kernelFile) const;

private:
    // One pass; false when it could not run or failed.
    bool RunGenericCudaKernelPass(const SystemParameters& system, const PipelineParameters& pipeline,
                                  const SourceConnections& sources, const AnimatedParameters& animated,
                                  const std::string& kernelName, TextureHandle workingTex, SurfaceHandle outputSurface);
    void logOutputBuffer(int width, int height) const;
    double readTime() const { return renderArgsSet ? renderArgs.time : 0.0; }

    GenericEffect& effect;
    const XMLEffectDefinition& definition;
    gpu::Runtime& runtime;
    gpu::cudaStream_t stream = nullptr;
    OFX::Image* dstImg = nullptr;
    std::map<std::string, OFX::Image*> images;
    std::map<std::string, ParameterValue> parameterValues;
    std::map<std::string, TextureHandle> textures;
    std::map<std::string, bool> connectionStatus;
    std::string effectNameText;
    OFX::RenderArguments renderArgs;
    bool renderArgsSet = false;
    OfxRectI renderWindow{0, 0, 0, 0};
    RenderBufferManager* bufferManager = nullptr;
    ImageBuffer outputBuffer;
    std::vector<XMLEffectDefinition::KernelDef> kernels;
    int currentPipeline = 0;
    int totalPipelines = 1;
    int currentPipelineExecution = 0;
    int totalPipelineExecutions = 1;
    int currentProcessExecution = 0;
    int totalProcessExecutions = 1;
    BundledResources bundledResourceBlock{};
};

}  // namespace vitrel
