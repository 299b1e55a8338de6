/*
 * Holds the shared body of every pipeline launcher. When the caller passes no working texture, it
 * picks one from the source list by the pass's position in the execution. It then logs that choice
 * and every source handle, and launches the kernel over a grid sized from the output width and
 * height.
 */
#include "render/KernelLaunch.h"

#include "log/Logger.h"

namespace vitrel {

namespace {

TextureHandle sourceTexture(const SourceConnections& sources, int index)
{
    // Checks both sourceCount and the array size, so a count above MAX_SOURCES cannot read past
    // sources; out of range gives 0.
    if (index < 0 || index >= sources.sourceCount || index >= MAX_SOURCES) return 0;
    return sources.sources[index].textureObject;
}

}  // namespace

TextureHandle chooseWorkingTexture(const SystemParameters& system, const SourceConnections& sources, int numInputs)
{
    // With numInputs 2 and currentPipeline 1, a process repetition reads index 4,
    // pipelineOutput_1, this process's own earlier result.
    if (system.currentProcessExecution > 0) {
        return sourceTexture(sources, numInputs + 1 + system.currentPipeline);
    }
    if (system.currentPipelineExecution > 0 && system.currentPipeline == 0) {
        return sourceTexture(sources, numInputs);
    }
    // With numInputs 2 and currentPipeline 1, index 3 is pipelineOutput_0, the previous process's
    // result; when that index is past sourceCount, source 0 is used.
    if (system.currentPipeline > 0 && numInputs + system.currentPipeline < sources.sourceCount) {
        return sourceTexture(sources, numInputs + system.currentPipeline);
    }
    return sourceTexture(sources, 0);
}

void launchPipelineKernel(const gpu::Kernel& kernel, int numInputs, gpu::Runtime& runtime, gpu::cudaStream_t stream,
                          const SystemParameters& system, const PipelineParameters& pipeline,
                          const SourceConnections& sources, const AnimatedParameters& animated,
                          const BundledResources& bundled, TextureHandle workingTexture, SurfaceHandle outputSurface)
{
    if (workingTexture == 0) {
        workingTexture = chooseWorkingTexture(system, sources, numInputs);
    }
    Logger& log = Logger::getInstance();
    log.logMessage(LogLevel::ERROR,
                   "[SMART DEBUG] pipelineExec=%d processExec=%d currentPipeline=%d: workingImageTex=%p "
                   "(numInputs=%d, sourceCount=%d)",
                   system.currentPipelineExecution, system.currentProcessExecution, system.currentPipeline,
                   reinterpret_cast<void*>(workingTexture), numInputs, sources.sourceCount);
    for (int i = 0; i < sources.sourceCount && i < MAX_SOURCES; ++i) {
        log.logMessage(LogLevel::ERROR, "[SMART DEBUG]   sources[%d].textureObject = %p", i,
                       reinterpret_cast<void*>(sources.sources[i].textureObject));
    }
    // The arguments follow the order KernelArguments.h fixes, and the grid covers system.width x
    // system.height.
    runtime.launch(kernel, gpu::gridFor(system.width, system.height), gpu::imageBlock(), stream, system, pipeline,
                   workingTexture, sources, outputSurface, animated, bundled);
}

}  // namespace vitrel
