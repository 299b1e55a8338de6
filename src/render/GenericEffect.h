#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "definition/XMLEffectDefinition.h"
#include "gpu/Runtime.h"
#include "ofx/ImageEffect.h"
#include "params/ParameterValue.h"
#include "render/BufferPool.h"
#include "render/BundledResourceCache.h"
#include "presets/PresetControls.h"
#include "render/DeviceImages.h"
#include "render/InputTextures.h"
#include "render/KernelArguments.h"
#include "render/ResultBuffers.h"

namespace vitrel {

// One instance of the effect. It parses its own copy of the definition,
// fetches its clips at construction and its parameters on first need, and
// answers the host's render and is-identity actions. Its device objects
// (input and default textures, buffer pool, result buffers, bundled
// textures) belong to the backend of the render that made them.
class GenericEffect : public OFX::ImageEffect {
public:
    // Throws std::runtime_error("Failed to parse embedded XML") when the
    // embedded document does not parse.
    GenericEffect(OfxImageEffectHandle handle, const std::string& definitionPath);
    ~GenericEffect() override;

    void render(const OFX::RenderArguments& args) override;
    bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip, double& identityTime) override;
    // The preset and help controls; other parameters need no reaction.
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName) override;

    // Fills the parameter table with the host parameters of the definition
    // and the framework's preset controls; a repeated fill stores the same handles.
    void fetchParametersLazily();

    // The parameter's value at `time`; a double 0.0 when it is not in the table.
    ParameterValue getParameterValue(const std::string& name, double time);

    // A whole-number parameter (int, or double truncated toward zero), at least 1.
    int getIntParameter(const std::string& name, double time);

    bool evaluateIdentityCondition(const XMLEffectDefinition::IdentityConditionDef& condition, double time);

    const XMLEffectDefinition& getDefinition() const { return definition; }

    // The "Blend" amount at `time`; 1 when the effect has no such parameter.
    double blendAt(double time);

    // The constant texture standing in for an unconnected input of noinput
    // mode `mode` (1 black, 2 white, 3 transparent); 0 for other modes.
    TextureHandle getDefaultTexture(int mode);

    // The render buffer manager of the host output buffer `dstImgBuffer`.
    RenderBufferManager* getOrCreateBufferMgr(const void* dstImgBuffer, int width, int height);
    std::size_t calculateMaxPoolSize(int width, int height) const;

    // True when input `name` is read straight from the host's device memory.
    bool inputIsZeroCopy(const std::string& name);

    // The definition's bundled textures (BundledResources.cpp). Loading runs
    // once, on `runtime`, and again only after a free or when a render comes
    // on another runtime; the upload is synchronous, so `stream` goes unused.
    // A resource that fails is logged and left out. Always true.
    bool loadBundledResources(gpu::Runtime& runtime, gpu::cudaStream_t stream);
    void freeBundledResources();
    // The first MAX_BUNDLED_RESOURCES loaded textures, in definition order.
    void populateBundledResources(BundledResources& block);

private:
    void fetchClips();
    bool parameterTableEmpty();
    OFX::Param* fetchDefinitionParameter(const XMLEffectDefinition::ParameterDef& parameter);
    void fetchPresetControls();
    OFX::Clip* findClip(const std::string& name);

    void setupAndProcess(const OFX::RenderArguments& args);
    // One processor run of `kernels` writing `output`; false when it failed.
    bool runSinglePipeline(gpu::Runtime& runtime, const std::vector<XMLEffectDefinition::KernelDef>& kernels,
                           const std::map<std::string, OFX::Image*>& images,
                           const std::map<std::string, ParameterValue>& parameterValues,
                           const std::map<std::string, TextureHandle>& textures,
                           const std::map<std::string, bool>& connectionStatus, const ImageBuffer& output,
                           const OFX::RenderArguments& args, int currentPipeline, int totalPipelines,
                           int currentPipelineExecution, int totalPipelineExecutions, int currentProcessExecution,
                           int totalProcessExecutions);
    // Releases the device objects of another backend before a render on `runtime`.
    void adoptBackend(gpu::Runtime& runtime);
    void releaseDeviceObjects();

    XMLEffectDefinition definition;
    std::string definitionPath;
    std::map<std::string, OFX::Param*> parameterTable;
    std::map<std::string, OFX::Clip*> clipTable;
    std::mutex parameterLock;

    // The backend every device object below belongs to; null before the first render.
    gpu::Runtime* deviceRuntime = nullptr;
    InputTextures inputTextures;  // guarded by its textureLock
    BufferPool bufferPool;        // guarded by its poolLock
    ResultBuffers resultBuffers;
    RenderBufferManager* currentBufferMgr = nullptr;
    // Loaded resources in definition order; their names back the kernel block's name pointers.
    std::vector<BundledResourceCache> bundledResourceCache;
    bool bundledResourcesLoaded = false;
    gpu::Runtime* bundledResourcesRuntime = nullptr;
    PresetControls presets;
};

}  // namespace vitrel
