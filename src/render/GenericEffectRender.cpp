// The render path of GenericEffect: gathering what the device needs for a
// frame, running the document's pipeline process by process, and the final
// blend.

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "log/Logger.h"
#include "ofx/Exceptions.h"
#include "params/FrameworkNames.h"
#include "render/Elapsed.h"
#include "render/ExecutionCount.h"
#include "render/GenericEffect.h"
#include "render/GenericProcessor.h"
#include "render/RenderBackend.h"

namespace vitrel {

namespace {

// Logger shared by the render path. Every call returns the same instance.
Logger& log()
{
    return Logger::getInstance();
}

// Every host image the engine reads or writes must be RGBA 32-bit float with
// rows no shorter than its pixels.
ImageBuffer describeImage(gpu::Runtime& runtime, const OFX::Image& image, const std::string& name)
{
    // Checked before any pointer is taken. The message names the output or the input, so the
    // host's error shows which image had the wrong format.
    if (image.getPixelComponents() != OFX::ePixelComponentRGBA || image.getPixelDepth() != OFX::eBitDepthFloat) {
        throw OFX::Exception::Suite(kOfxStatErrUnsupported, (name == names::kClipOutputKey ? std::string("Output image")
                                                                                           : "Input image " + name) +
                                                                " is not RGBA 32-bit float");
    }
    ImageBuffer buffer;
    buffer.data = image.getPixelData();
    buffer.rowBytes = image.getRowBytes();
    buffer.bounds = image.getBounds();
    // Records whether the pixels already live in device memory; the input textures use this to
    // decide how they are read.
    buffer.onDevice = memoryTypeOf(runtime, buffer.data) == gpu::cudaMemoryTypeDevice;
    // A buffer with no pixels, or with rows shorter than their width, is rejected with an image
    // format error instead of being read out of range.
    if (!buffer.wellFormed()) {
        throw OFX::Exception::Suite(kOfxStatErrImageFormat,
                                    "Image '" + name + "' has no pixels or rows shorter than its width");
    }
    return buffer;
}

}  // namespace

// Reads the "Blend" amount at `time`. A missing parameter, or a read that throws, gives 1.0, which
// leaves the effect's result unblended.
double GenericEffect::blendAt(double time)
{
    try {
        if (paramExists(names::kParamBlend)) return fetchDoubleParam(names::kParamBlend)->getValueAtTime(time);
    } catch (const std::exception& e) {
        log().logMessage(LogLevel::ERROR, "Failed to read Blend: %s", e.what());
    }
    return 1.0;
}

TextureHandle GenericEffect::getDefaultTexture(int mode)
{
    return inputTextures.getDefaultTexture(mode);
}

RenderBufferManager* GenericEffect::getOrCreateBufferMgr(const void* dstImgBuffer, int width, int height)
{
    // Precondition: adoptBackend has run in this render, since deviceRuntime is dereferenced. Pool
    // entries are keyed on the host output pointer and sized for the current number of pipelines.
    return bufferPool.getOrCreateBufferMgr(*deviceRuntime, dstImgBuffer, width, height, resultBuffers.pipelineCount());
}

std::size_t GenericEffect::calculateMaxPoolSize(int width, int height) const
{
    return BufferPool::calculateMaxPoolSize(width, height, resultBuffers.pipelineCount());
}

bool GenericEffect::inputIsZeroCopy(const std::string& name)
{
    return inputTextures.isZeroCopy(name);
}

void GenericEffect::releaseDeviceObjects()
{
    // Releases textures, bundled resources, result buffers and the pool. Each is rebuilt on demand
    // by the next render on the new runtime.
    inputTextures.cleanupTextures();
    freeBundledResources();
    resultBuffers.release();
    bufferPool.clear();
}

void GenericEffect::adoptBackend(gpu::Runtime& runtime)
{
    // The first render only records the runtime. A later render on a different runtime first drops
    // every device object made on the old one.
    if (deviceRuntime && deviceRuntime != &runtime) {
        log().logMessage(LogLevel::INFO, "Render backend changed from %s to %s: rebuilding the device objects",
                         deviceRuntime->name(), runtime.name());
        releaseDeviceObjects();
    }
    deviceRuntime = &runtime;
}

void GenericEffect::setupAndProcess(const OFX::RenderArguments& args)
{
    log().logMessage(LogLevel::DEBUG, "[setupAndProcess] ENTRY");
    try {
        gpu::Runtime& runtime = chooseRenderBackend(args);
        adoptBackend(runtime);
        const bool onCuda = runtime.backend() == gpu::Backend::Cuda;
        // Only the CUDA backend uses the host's stream; on any other backend the stream is null.
        const gpu::cudaStream_t stream = onCuda ? static_cast<gpu::cudaStream_t>(args.pCudaStream) : nullptr;

        OFX::Clip* outputClip = findClip(names::kClipOutputKey);
        // unique_ptr releases the output image on every exit, including the throws below.
        std::unique_ptr<OFX::Image> output(outputClip ? outputClip->fetchImage(args.time) : nullptr);
        if (!output) throw std::runtime_error("Failed to fetch output image");
        const ImageBuffer outputBuffer = describeImage(runtime, *output, names::kClipOutputKey);
        const int width = outputBuffer.width();
        const int height = outputBuffer.height();

        // The default textures are made once, with the size of the first render's output. A
        // failure is logged and the render goes on.
        if (!inputTextures.defaultTexturesExist()) {
            log().logMessage(LogLevel::INFO, "Creating default textures for noinput feature");
            if (inputTextures.createDefaultTextures(runtime, width, height)) {
                log().logMessage(LogLevel::INFO, "Default textures created successfully");
            } else {
                log().logMessage(LogLevel::ERROR, "Failed to create default textures");
            }
        }

        // Reloads when resources were never loaded, were freed, or were loaded on a different
        // runtime than this render's.
        if (!bundledResourcesLoaded || bundledResourcesRuntime != &runtime) {
            log().logMessage(LogLevel::DEBUG, "[setupAndProcess] Loading bundled resources");
            if (!loadBundledResources(runtime, stream)) {
                log().logMessage(LogLevel::ERROR, "Failed to load bundled resources");
            }
        }

        // The buffer manager is cached in a member so runSinglePipeline can hand it to the
        // processor. It is cleared on both exits of this method.
        currentBufferMgr = getOrCreateBufferMgr(outputBuffer.data, width, height);
        log().logMessage(LogLevel::DEBUG, "Phase B: Using buffer pool for dstImgBuffer=%p (pool size=%zu)",
                         outputBuffer.data, bufferPool.size());

        const auto& processes = definition.getPipelines();
        const bool multiPipeline = definition.hasMultiPipeline();
        // Without multiple processes the single pipeline still uses one result buffer, slot 0.
        const int processCount = multiPipeline ? static_cast<int>(processes.size()) : 1;
        resultBuffers.ensure(runtime, width, height, processCount);

        // Everything the output depends on must succeed, or the render fails
        // at once instead of handing the host an image that is not what it
        // asked for.
        const OfxStatus failure = onCuda ? kOfxStatGPURenderFailed : kOfxStatFailed;
        const auto require = [failure](bool succeeded, const std::string& what) {
            if (!succeeded) throw OFX::Exception::Suite(failure, what);
        };

        std::map<std::string, OFX::Image*> images{{names::kClipOutputKey, output.get()}};
        std::map<std::string, ImageBuffer> buffers;
        // Owns the fetched input images until the end of the render, keeping the raw pointers in
        // `images` valid.
        std::vector<std::unique_ptr<OFX::Image>> inputImages;
        std::map<std::string, TextureHandle> textures;
        std::map<std::string, bool> connectionStatus;
        for (const auto& input : definition.getInputs()) {
            log().logMessage(LogLevel::DEBUG, "Processing input: %s", input.name.c_str());
            const std::string missing = "Required input " + input.name + " not available";
            OFX::Clip* clip = findClip(input.name);
            // A clip that was never fetched is fatal only for a required input.
            if (!clip) {
                if (!input.optional) throw std::runtime_error(missing);
                continue;
            }
            const bool connected = clip->isConnected();
            // Recorded for every input whose clip exists, so the kernels can tell a disconnected
            // optional input from a connected one.
            connectionStatus[input.name] = connected;
            // A required input is fetched even when disconnected, so a missing image throws
            // instead of rendering without it.
            if (input.optional && !connected) {
                log().logMessage(LogLevel::DEBUG, "Optional input %s not connected", input.name.c_str());
                continue;
            }
            std::unique_ptr<OFX::Image> image(clip->fetchImage(args.time));
            if (!image) {
                if (!input.optional) throw std::runtime_error(missing);
                continue;
            }
            const ImageBuffer buffer = describeImage(runtime, *image, input.name);
            const TextureHandle texture = inputTextures.textureFor(runtime, input.name, buffer);
            // A zero handle means no texture, and the render fails at once.
            require(texture != 0, "The texture of input " + input.name + " could not be made");
            textures[input.name] = texture;
            images[input.name] = image.get();
            buffers[input.name] = buffer;
            inputImages.push_back(std::move(image));
        }
        log().logMessage(LogLevel::DEBUG, "Images: %d, Textures: %d (base inputs only)",
                         static_cast<int>(images.size()), static_cast<int>(textures.size()));
        // Adds the result buffers' textures to the same map before any process runs.
        resultBuffers.addTextures(textures);
        log().logMessage(LogLevel::DEBUG, "Final texture count: %d", static_cast<int>(textures.size()));

        std::map<std::string, ParameterValue> parameterValues;
        // Parameter values are sampled once at the render time and shared by every execution and
        // process.
        for (const auto& parameter : definition.getParameters()) {
            parameterValues[parameter.name] = getParameterValue(parameter.name, args.time);
        }

        const auto parameterCount = [&](const std::string& name) { return getIntParameter(name, args.time); };
        const std::string effectExecutionsText = definition.getEffectExecutions();
        // The count is either a fixed number or the value of a named parameter read through
        // getIntParameter, so it is at least 1 in that case.
        const int effectExecutions = executionCount(effectExecutionsText, parameterCount);
        if (!executionParameter(effectExecutionsText).empty()) {
            log().logMessage(LogLevel::DEBUG, "Dynamic effect executions from parameter '%s': %d",
                             executionParameter(effectExecutionsText).c_str(), effectExecutions);
        }

        bool outputWritten = false;
        for (int l = 0; l < effectExecutions; ++l) {
            if (effectExecutions > 1) {
                log().logMessage(LogLevel::DEBUG, "Effect execution %d/%d starting", l + 1, effectExecutions);
            }
            const auto start = Clock::now();
            const bool lastEffectExecution = l == effectExecutions - 1;
            // A worked case: with 2 effect executions, 3 processes and 2 repetitions of the last
            // process, only l=1, m=2, n=1 writes the host output. Every other run writes its
            // process's result buffer.
            if (multiPipeline) {
                log().logMessage(LogLevel::DEBUG, "Phase 3a.4: Multi-pipeline loop - %zu pipelines", processes.size());
                for (int m = 0; m < processCount; ++m) {
                    const auto& process = processes[static_cast<std::size_t>(m)];
                    std::vector<XMLEffectDefinition::KernelDef> kernels;
                    for (const auto& kernel : process.kernels) {
                        // Only kernels marked for the "cuda" platform are collected, whatever
                        // backend this render uses.
                        if (kernel.platform == "cuda") kernels.push_back(kernel);
                    }
                    if (kernels.empty()) {
                        log().logMessage(LogLevel::ERROR,
                                         "Phase 3a.4: Pipeline %d '%s' has no kernels for %s - skipping", m,
                                         process.name.c_str(), "cuda");
                        // A skipped process writes nothing. If it is the last one, the output
                        // stays unwritten and the check after the loop fails the render.
                        continue;
                    }
                    // Each process's repetitions are resolved the same way as the effect count, so
                    // a named parameter can drive them.
                    const int repetitions = executionCount(process.executions, parameterCount);
                    log().logMessage(LogLevel::INFO,
                                     "🚀 Executing pipeline %d/%zu '%s' (%zu kernels, %d pipeline_executions from '%s')",
                                     m + 1, processes.size(), process.name.c_str(), kernels.size(), repetitions,
                                     process.executions.c_str());
                    for (int n = 0; n < repetitions; ++n) {
                        if (repetitions > 1) {
                            log().logMessage(LogLevel::INFO, "🔁 Pipeline '%s' iteration %d/%d (effect iter %d/%d)",
                                             process.name.c_str(), n + 1, repetitions, l + 1, effectExecutions);
                        }
                        const bool final = lastEffectExecution && m == processCount - 1 && n == repetitions - 1;
                        const ImageBuffer target = final ? outputBuffer : resultBuffers.pipelineBuffer(m);
                        if (final) {
                            log().logMessage(LogLevel::INFO, "CUDA Pipeline %d: Writing to _dstImg (final output)", m);
                        } else {
                            log().logMessage(LogLevel::DEBUG,
                                             "CUDA Pipeline %d: Writing to pipelineOutput[%d] array (%p)", m, m,
                                             target.data);
                        }
                        const bool ran =
                            runSinglePipeline(runtime, kernels, images, parameterValues, textures, connectionStatus,
                                              target, args, m, processCount, l, effectExecutions, n, repetitions);
                        // Any failed run ends the render with an error status instead of a partial
                        // image.
                        require(ran, "Process '" + process.name + "' failed");
                        outputWritten |= final;
                    }
                    log().logMessage(LogLevel::DEBUG, "Phase 3a.4: Pipeline %d '%s' complete (%d executions)", m,
                                     process.name.c_str(), repetitions);
                }
                log().logMessage(LogLevel::DEBUG, "Phase 3a.4: All %zu pipelines executed successfully",
                                 processes.size());
            } else {
                const auto kernels = definition.getKernelsForPlatform("cuda");
                log().logMessage(LogLevel::INFO, "Phase 3a.4: Single pipeline (old format) - %zu kernels",
                                 kernels.size());
                // Every effect execution but the last leaves its result where
                // the next one reads it from, as the process form does.
                const ImageBuffer target = lastEffectExecution ? outputBuffer : resultBuffers.pipelineBuffer(0);
                const bool ran = runSinglePipeline(runtime, kernels, images, parameterValues, textures,
                                                   connectionStatus, target, args, 0, 1, l, effectExecutions, 0, 1);
                require(ran, "The pipeline failed");
                outputWritten |= lastEffectExecution;
            }
            if (effectExecutions < 2) {
                log().logMessage(LogLevel::DEBUG, "Total pipeline execution: %lldms", millisecondsSince(start));
            } else {
                log().logMessage(LogLevel::DEBUG, "Effect execution %d/%d: pipeline execution took %lldms", l + 1,
                                 effectExecutions, millisecondsSince(start));
            }
            if (!lastEffectExecution) {
                // Before the next execution, the last process's buffer (slot 0 in the single form)
                // is copied into effectOutput. The next execution reads it from there.
                require(resultBuffers.copyPipelineToEffectOutput(processCount - 1, stream),
                        "The feedback copy into effectOutput failed");
            }
        }

        // Guards against the case where every pass wrote only result buffers.
        require(outputWritten, "No process of the pipeline has kernels that write the output");

        // The final blend mixes with the first required input that has an
        // image, else the first optional one.
        const ImageBuffer* source = nullptr;
        // A worked case: with inputs A (optional), B (required) and C (required), and images only
        // for A and C, the first pass picks C. A is used only when no required input has an image.
        for (const bool optional : {false, true}) {
            for (const auto& input : definition.getInputs()) {
                const auto found = buffers.find(input.name);
                // The pointer into `buffers` stays valid, since that map is not changed after this
                // loop.
                if (!source && input.optional == optional && found != buffers.end()) source = &found->second;
            }
        }
        SystemParameters blend;
        std::memset(&blend, 0, sizeof blend);
        blend.width = width;
        blend.height = height;
        // The frame number assumes 24 per second, truncated: time 10.5 gives frame 252.
        blend.frame = static_cast<int32_t>(std::trunc(args.time * 24.0));
        blend.globalBlend = static_cast<float>(blendAt(args.time));
        // A failed blend is logged but not fatal. The host gets the effect's unblended result
        // instead of an error.
        if (currentBufferMgr && outputBuffer.data &&
            !currentBufferMgr->applyFinalProcessing(nullptr, blend, source, outputBuffer)) {
            log().logMessage(LogLevel::ERROR, "CUDA final processing failed; the output keeps the unblended result");
        }
        // Cleared so no manager pointer outlives this render. The catch below does the same before
        // rethrowing.
        currentBufferMgr = nullptr;
    } catch (const std::exception& e) {
        log().logMessage(LogLevel::ERROR, "ERROR in setupAndProcess: %s", e.what());
        currentBufferMgr = nullptr;
        throw;
    }
}

bool GenericEffect::runSinglePipeline(gpu::Runtime& runtime, const std::vector<XMLEffectDefinition::KernelDef>& kernels,
                                      const std::map<std::string, OFX::Image*>& images,
                                      const std::map<std::string, ParameterValue>& parameterValues,
                                      const std::map<std::string, TextureHandle>& textures,
                                      const std::map<std::string, bool>& connectionStatus, const ImageBuffer& output,
                                      const OFX::RenderArguments& args, int currentPipeline, int totalPipelines,
                                      int currentPipelineExecution, int totalPipelineExecutions,
                                      int currentProcessExecution, int totalProcessExecutions)
{
    log().logMessage(LogLevel::DEBUG, "runSinglePipeline: pipeline %d/%d, output=%p, size=%dx%d, kernels=%zu",
                     currentPipeline, totalPipelines, output.data, output.width(), output.height(), kernels.size());
    // A fresh processor per run, so no state carries over between runs except through the buffers.
    GenericProcessor processor(*this, definition, runtime);
    processor.setOutputBuffer(output);
    processor.setBufferManager(currentBufferMgr);
    processor.setKernels(kernels);
    processor.setPipelineContext(currentPipeline, totalPipelines);
    processor.setExecutionContext(currentPipelineExecution, totalPipelineExecutions, currentProcessExecution,
                                  totalProcessExecutions);
    processor.setImages(images);
    processor.setParameters(parameterValues);
    processor.setTextures(textures);
    processor.setConnectionStatus(connectionStatus);
    processor.setGPURenderArgs(args);
    processor.setRenderWindow(args.renderWindow);
    BundledResources bundled;
    // Zeroed before filling, so slots beyond the loaded resources read as empty.
    std::memset(&bundled, 0, sizeof bundled);
    populateBundledResources(bundled);
    processor.setBundledResources(bundled);

    log().logMessage(LogLevel::DEBUG, "runSinglePipeline: calling processor->process()");
    // The processor's result is returned as is. setupAndProcess turns a false into an exception.
    const bool ran = processor.process();
    log().logMessage(LogLevel::DEBUG, "runSinglePipeline: complete");
    return ran;
}

}  // namespace vitrel
