/*
 * Drives a multi-pass CUDA render for one process execution. The setters copy images, parameter
 * values, textures, connection flags, render arguments and pipeline and execution counters into
 * members, and process() reads all of them. process() chooses the kernel list, adds up the passes,
 * prepares the buffer manager, and then rebuilds the system, pipeline, source and animated structs
 * before each launch. Each pass goes through RunGenericCudaKernelPass, which finds the registered
 * launcher, runs it and synchronizes the stream. The buffer manager and the output buffer must be
 * set before process() is called, and the other setters should come first if their values are to
 * reach the kernels.
 */
#include "render/GenericProcessor.h"

#include <cmath>
#include <cstring>
#include <exception>

#include "log/Logger.h"
#include "ofx/api/ofx_image_effect.h"
#include "params/FrameworkNames.h"
#include "render/Elapsed.h"
#include "render/GenericEffect.h"
#include "render/RenderBufferManager.h"

namespace vitrel {

namespace {

// Shorthand for the shared logger instance used by every method in the file.
Logger& log()
{
    return Logger::getInstance();
}

// Matches only these exact lowercase strings. Anything else gives BorderClamp, including an empty
// string or "Mirror" with a capital.
int borderModeOf(const std::string& text)
{
    if (text == "repeat") return BorderRepeat;
    if (text == "mirror") return BorderMirror;
    if (text == "black") return BorderBlack;
    return BorderClamp;
}

// Has static storage, so the pointer that PipelineParameters keeps stays valid after
// createPipelineParameters returns.
constexpr const char* pipelineVersion = "1.0";

}  // namespace

// Keeps references only, so the effect, the definition and the runtime must outlive the processor.
GenericProcessor::GenericProcessor(GenericEffect& effect, const XMLEffectDefinition& definition, gpu::Runtime& runtime)
    : effect(effect), definition(definition), runtime(runtime)
{
    log().logMessage(LogLevel::DEBUG, "GenericProcessor created for effect: %s", definition.getName().c_str());
}

// dstImg changes only when the map holds the output key; otherwise it keeps its earlier value,
// which starts as nullptr. createSystemParameters then uses a pixel aspect of 1.0.
void GenericProcessor::setImages(const std::map<std::string, OFX::Image*>& imageMap)
{
    images = imageMap;
    const auto output = images.find(names::kClipOutputKey);
    if (output != images.end()) dstImg = output->second;
    log().logMessage(LogLevel::DEBUG, "GenericProcessor: Set %d images", static_cast<int>(images.size()));
}

// These values feed only the Double, Int, Choice and Bool slots in createAnimatedParameters.
// Vector and colour values are fetched from the host instead.
void GenericProcessor::setParameters(const std::map<std::string, ParameterValue>& values)
{
    parameterValues = values;
    log().logMessage(LogLevel::DEBUG, "GenericProcessor: Set %d parameters", static_cast<int>(values.size()));
}

// Keys are declared input names, plus "effectOutput" and "pipelineOutput_N" entries that
// createSourceConnections adds after the inputs.
void GenericProcessor::setTextures(const std::map<std::string, TextureHandle>& textureMap)
{
    textures = textureMap;
    log().logMessage(LogLevel::DEBUG, "GenericProcessor: Set %d texture objects", static_cast<int>(textures.size()));
}

// An input with no entry here counts as connected in createSourceConnections.
void GenericProcessor::setConnectionStatus(const std::map<std::string, bool>& status)
{
    connectionStatus = status;
    log().logMessage(LogLevel::DEBUG, "GenericProcessor: Set connection status for %d inputs",
                     static_cast<int>(status.size()));
}

// The stream is taken from the arguments only when CUDA rendering is enabled; otherwise it is a
// null stream handle. renderArgsSet makes createSystemParameters and readTime use these arguments
// instead of their defaults.
void GenericProcessor::setGPURenderArgs(const OFX::RenderArguments& args)
{
    renderArgs = args;
    renderArgsSet = true;
    stream = args.isEnabledCudaRender ? static_cast<gpu::cudaStream_t>(args.pCudaStream) : nullptr;
}

// These counters are copied into every SystemParameters. They default to 0 of 1 when this setter
// is never called.
void GenericProcessor::setPipelineContext(int current, int total)
{
    currentPipeline = current;
    totalPipelines = total;
}

void GenericProcessor::setExecutionContext(int currentPipelineExec, int totalPipelineExecs, int currentProcessExec,
                                           int totalProcessExecs)
{
    currentPipelineExecution = currentPipelineExec;
    totalPipelineExecutions = totalPipelineExecs;
    currentProcessExecution = currentProcessExec;
    totalProcessExecutions = totalProcessExecs;
}

// Zeroing first gives every field not assigned below a value of zero, including currentKernel,
// currentExecution and currentPass, which process() fills in for each pass.
SystemParameters GenericProcessor::createSystemParameters(int width, int height) const
{
    SystemParameters system;
    std::memset(&system, 0, sizeof system);
    system.width = width;
    system.height = height;
    if (renderArgsSet) {
        system.time = static_cast<float>(renderArgs.time);
        // The frame is truncated, not rounded. For example, a time of 2.5 gives 2.5 × 24 = 60, and
        // 2.49 gives 59.76, which becomes 59.
        system.frame = static_cast<int32_t>(std::trunc(renderArgs.time * 24.0));
    }
    // Falls back to 0.0 when the effect's property set has no frame rate.
    system.frameRate = static_cast<float>(effect.getPropertySet().getDoubleOr(kOfxImageEffectPropFrameRate, 0.0));
    system.reserved20 = 100.0f;
    system.pixelAspect = dstImg ? static_cast<float>(dstImg->getPixelAspectRatio()) : 1.0f;
    // For example, a pixel aspect of 1.0 with a width of 1920 and a height of 1080 gives an image
    // aspect of 1.777…
    system.imageAspect = system.pixelAspect * static_cast<float>(width) / static_cast<float>(height);
    // Without render arguments, the scale is 1 × 1 and interactive and sequential stay 0 from the
    // memset.
    if (renderArgsSet) {
        system.renderScaleX = static_cast<float>(renderArgs.renderScale.x);
        system.renderScaleY = static_cast<float>(renderArgs.renderScale.y);
        system.interactive = renderArgs.interactiveRenderStatus ? 1 : 0;
        system.sequential = renderArgs.sequentialRenderStatus ? 1 : 0;
        log().logMessage(LogLevel::INFO, "RenderScale: %.3f x %.3f, Interactive: %d, Sequential: %d",
                         renderArgs.renderScale.x, renderArgs.renderScale.y, system.interactive, system.sequential);
    } else {
        system.renderScaleX = 1.0f;
        system.renderScaleY = 1.0f;
    }
    // The render window is the zero rectangle unless setRenderWindow was called.
    system.renderWindowX1 = renderWindow.x1;
    system.renderWindowY1 = renderWindow.y1;
    system.renderWindowX2 = renderWindow.x2;
    system.renderWindowY2 = renderWindow.y2;
    // Single-kernel defaults. process() overwrites totalKernels and totalPasses with the real
    // counts.
    system.totalKernels = 1;
    system.totalPasses = 1;
    system.currentPipelineExecution = currentPipelineExecution;
    system.totalPipelineExecutions = totalPipelineExecutions;
    system.currentPipeline = currentPipeline;
    system.totalPipelines = totalPipelines;
    system.currentProcessExecution = currentProcessExecution;
    system.totalProcessExecutions = totalProcessExecutions;
    system.reserved112 = 32;
    system.reserved116 = 32;
    system.reserved120 = 3;
    system.reserved128 = 1.0f;
    // The blend is evaluated at system.time, so it is sampled at time 0 when no render arguments
    // were set.
    system.globalBlend = static_cast<float>(effect.blendAt(system.time));
    system.reserved152 = -1;
    system.reserved156 = -1;

    log().logMessage(LogLevel::DEBUG, "=== SYSTEMPARAMETERS STRUCT LAYOUT ===");
    log().logMessage(LogLevel::DEBUG, "Struct size: %zu bytes", sizeof(SystemParameters));
    log().logMessage(LogLevel::DEBUG, "Execution state (XML hierarchy: pipeline → process → kernel):");
    log().logMessage(LogLevel::DEBUG, "  currentPipeline offset: %zu, value: %d",
                     offsetof(SystemParameters, currentPipeline), system.currentPipeline);
    log().logMessage(LogLevel::DEBUG, "  totalPipelines offset: %zu, value: %d",
                     offsetof(SystemParameters, totalPipelines), system.totalPipelines);
    log().logMessage(LogLevel::DEBUG, "  currentPipelineExecution offset: %zu, value: %d",
                     offsetof(SystemParameters, currentPipelineExecution), system.currentPipelineExecution);
    log().logMessage(LogLevel::DEBUG, "  totalPipelineExecutions offset: %zu, value: %d",
                     offsetof(SystemParameters, totalPipelineExecutions), system.totalPipelineExecutions);
    log().logMessage(LogLevel::DEBUG, "  currentProcessExecution offset: %zu, value: %d",
                     offsetof(SystemParameters, currentProcessExecution), system.currentProcessExecution);
    log().logMessage(LogLevel::DEBUG, "  totalProcessExecutions offset: %zu, value: %d",
                     offsetof(SystemParameters, totalProcessExecutions), system.totalProcessExecutions);
    log().logMessage(LogLevel::DEBUG, "=======================================");
    return system;
}

// Not const, because the name is stored in effectNameText. The c_str pointer inside the returned
// struct stays valid until the next call or until the processor is destroyed.
PipelineParameters GenericProcessor::createPipelineParameters()
{
    effectNameText = definition.getName();
    PipelineParameters pipeline{effectNameText.c_str(), pipelineVersion};
    log().logMessage(LogLevel::DEBUG, "Created PipelineParameters with effect name: '%s'", effectNameText.c_str());
    return pipeline;
}

// Slots follow a fixed order: declared inputs in definition order, then effectOutput, then
// pipelineOutput_0, _1 and so on. The name pointers point into the definition and into the
// textures map, so both must stay unchanged while the result is in use.
SourceConnections GenericProcessor::createSourceConnections() const
{
    SourceConnections sources;
    std::memset(&sources, 0, sizeof sources);

    for (const auto& input : definition.getInputs()) {
        const int border = borderModeOf(input.borderMode);
        const int noInput = XMLEffectDefinition::noInputModeToInt(input.noInputMode);
        const auto texture = textures.find(input.name);
        if (texture != textures.end()) {
            const auto status = connectionStatus.find(input.name);
            // A missing status entry means connected. For example, a texture named "src" with no
            // entry in connectionStatus is passed as connected.
            const bool connected = status == connectionStatus.end() || status->second;
            sources.addExternalInput(texture->second, connected, input.name.c_str(), border, noInput, 0, 0);
            continue;
        }
        // A declared input with no texture still takes a slot, so later inputs keep their
        // declaration positions. The handle stays 0 when the input is required or when no default
        // texture can be had.
        TextureHandle fallback = 0;
        if (noInput != NoInputError) {
            fallback = effect.getDefaultTexture(noInput);
            if (fallback) {
                log().logMessage(LogLevel::DEBUG, "Using default texture for '%s' (mode=%d, isConnected=false)",
                                 input.name.c_str(), noInput);
            } else {
                log().logMessage(LogLevel::ERROR, "Failed to get default texture for '%s'", input.name.c_str());
            }
        } else {
            log().logMessage(LogLevel::ERROR, "Required input '%s' not connected", input.name.c_str());
        }
        sources.addExternalInput(fallback, false, input.name.c_str(), border, noInput, 0, 0);
    }

    // The extra sources are added with border and no-input modes of 0 and are always marked
    // connected.
    const auto effectOutput = textures.find("effectOutput");
    if (effectOutput != textures.end()) {
        sources.addExternalInput(effectOutput->second, true, effectOutput->first.c_str(), 0, 0, 0, 0);
        log().logMessage(LogLevel::DEBUG, "Phase 3a.5: Added effectOutput to SourceConnections at index %d",
                         sources.sourceCount - 1);
    }
    // Stops at the first missing index. For example, pipelineOutput_0, _1 and _3 add only _0 and
    // _1.
    for (int k = 0;; ++k) {
        const auto result = textures.find("pipelineOutput_" + std::to_string(k));
        if (result == textures.end()) break;
        sources.addExternalInput(result->second, true, result->first.c_str(), 0, 0, 0, 0);
        log().logMessage(LogLevel::DEBUG, "Phase 3a.5: Added %s to SourceConnections at index %d",
                         result->first.c_str(), sources.sourceCount - 1);
    }
    log().logMessage(LogLevel::DEBUG,
                     "Phase 3a.5: SourceConnections complete - %d total sources (base inputs + pipeline outputs)",
                     sources.sourceCount);
    return sources;
}

// Each kind fills its own array in definition order up to its MAX_* limit. Values past the limit
// are dropped without being logged.
AnimatedParameters GenericProcessor::createAnimatedParameters() const
{
    AnimatedParameters animated;
    std::memset(&animated, 0, sizeof animated);
    // The same time is used for every vector fetch, and it is 0 when no render arguments were set.
    const double time = readTime();

    // Vector and colour values come from the host's parameters themselves;
    // one that cannot be fetched gets no slot.
    using Kind = XMLEffectDefinition::ParameterKind;
    // Returns before fetching when the array is full. slots is the flattened two-dimensional
    // array, indexed count × components + c. For example, the third Vec3 (count 2) writes slots 6,
    // 7 and 8.
    const auto place = [&](const XMLEffectDefinition::ParameterDef& parameter, int32_t& count, float* slots,
                           int components) {
        if (count >= MAX_VECTOR_VALUES) return;
        double values[4] = {0.0, 0.0, 0.0, 0.0};
        const std::string& name = parameter.name;
        try {
            switch (parameter.kind) {
            case Kind::Vec2: effect.fetchDouble2DParam(name)->getValueAtTime(time, values[0], values[1]); break;
            case Kind::Vec3:
                effect.fetchDouble3DParam(name)->getValueAtTime(time, values[0], values[1], values[2]);
                break;
            case Kind::Color: effect.fetchRGBParam(name)->getValueAtTime(time, values[0], values[1], values[2]); break;
            // Only Vec2, Vec3, Color and ColorRGBA reach this lambda, so the default case serves
            // ColorRGBA.
            default:
                effect.fetchRGBAParam(name)->getValueAtTime(time, values[0], values[1], values[2], values[3]);
                break;
            }
        } catch (const std::exception& e) {
            log().logMessage(LogLevel::ERROR, "Failed to fetch %s param %s: %s", parameter.type.c_str(), name.c_str(),
                             e.what());
            return;
        }
        // Only the first `components` values are copied, so the unused zero entries of a Vec2 or
        // Color are never written.
        for (int c = 0; c < components; ++c) slots[count * components + c] = static_cast<float>(values[c]);
        ++count;
    };

    // A scalar missing from parameterValues is skipped rather than zero-filled, so the next
    // parameter of that kind moves into its slot.
    for (const auto& parameter : definition.getParameters()) {
        const auto value = parameterValues.find(parameter.name);
        const bool present = value != parameterValues.end();
        switch (parameter.kind) {
        case Kind::Double:
            if (present && animated.floatCount < MAX_FLOAT_VALUES) {
                animated.floatValues[animated.floatCount++] = static_cast<float>(value->second.asDouble());
            }
            break;
        case Kind::Int:
        // A Choice is passed as the integer that asInt returns, sharing the int array with Int
        // parameters.
        case Kind::Choice:
            if (present && animated.intCount < MAX_INT_VALUES) {
                animated.intValues[animated.intCount++] = value->second.asInt();
            }
            break;
        case Kind::Bool:
            if (present && animated.boolCount < MAX_BOOL_VALUES) {
                animated.boolValues[animated.boolCount++] = value->second.asBool() ? 1 : 0;
            }
            break;
        case Kind::Vec2: place(parameter, animated.vec2Count, &animated.vec2Values[0][0], 2); break;
        case Kind::Vec3: place(parameter, animated.vec3Count, &animated.vec3Values[0][0], 3); break;
        case Kind::Color: place(parameter, animated.colorCount, &animated.colorValues[0][0], 3); break;
        case Kind::ColorRGBA: place(parameter, animated.colorRgbaCount, &animated.colorRgbaValues[0][0], 4); break;
        default: break;  // strings, file paths, buttons and curves take no slot
        }
    }
    return animated;
}

// Looks up the launcher by kernel file name. RunGenericCudaKernelPass treats a launcher that tests
// false as not found.
KernelPassLauncher GenericProcessor::getKernelPassFunction(const std::string& kernelFile) const
{
    return findKernelPassLauncher(kernelRegistry(), kernelFile);
}

void GenericProcessor::logOutputBuffer(int width, int height) const
{
    // For example, a width of 1920 gives 1920 × bytesPerPixel. The stride is taken as an absolute
    // value because rowBytes may be negative, so the padding is never computed from a negative row
    // length.
    const long long expected = static_cast<long long>(width) * bytesPerPixel;
    const long long stride = outputBuffer.rowBytes < 0 ? -outputBuffer.rowBytes : outputBuffer.rowBytes;
    log().logMessage(LogLevel::DEBUG, "=== OUTPUT BUFFER INFO ===");
    log().logMessage(LogLevel::DEBUG, "📤 Output buffer: Pointer=%p", outputBuffer.data);
    log().logMessage(LogLevel::DEBUG, "Image dimensions: %dx%d", width, height);
    log().logMessage(LogLevel::DEBUG, "Row bytes (actual): %d", static_cast<int>(outputBuffer.rowBytes));
    log().logMessage(LogLevel::DEBUG, "Row bytes (expected): %d", static_cast<int>(expected));
    log().logMessage(LogLevel::DEBUG, "Padding per row: %d bytes", static_cast<int>(stride - expected));
    gpu::cudaError_t queryError = gpu::cudaSuccess;
    // A failed memory-type query is only logged and does not stop the render.
    const gpu::cudaMemoryType type = memoryTypeOf(runtime, outputBuffer.data, &queryError);
    if (queryError != gpu::cudaSuccess) {
        log().logMessage(LogLevel::ERROR, "cudaPointerGetAttributes failed: %s", gpu::cudaGetErrorString(queryError));
    } else {
        log().logMessage(LogLevel::DEBUG, "Memory type: %d (0=unregistered, 1=host, 2=device, 3=managed)",
                         static_cast<int>(type));
    }
    log().logMessage(LogLevel::DEBUG, "==========================");
}

bool GenericProcessor::process()
{
    log().logMessage(LogLevel::DEBUG, "GenericProcessor::processImagesCUDA called");
    // A list set through setKernels takes precedence. The definition's CUDA kernels are used only
    // when that list is empty.
    std::vector<XMLEffectDefinition::KernelDef> list = kernels;
    if (list.empty()) list = definition.getKernelsForPlatform("cuda");
    if (list.empty()) {
        log().logMessage(LogLevel::ERROR, "No CUDA kernels defined");
        return false;
    }
    int totalPasses = 0;
    // Passes are numbered across all kernels. For example, executions of 2 and 3 give 5 passes,
    // numbered 0 to 4.
    for (const auto& kernel : list) totalPasses += kernel.executions;
    log().logMessage(LogLevel::DEBUG, "CUDA multi-pass rendering: %d kernels, %d total passes",
                     static_cast<int>(list.size()), totalPasses);

    // The output buffer is checked before the buffer manager, because its width and height size
    // the render buffers.
    if (!outputBuffer.wellFormed()) {
        log().logMessage(LogLevel::ERROR, "GenericProcessor: no usable output buffer");
        return false;
    }
    const int width = outputBuffer.width();
    const int height = outputBuffer.height();
    log().logMessage(LogLevel::DEBUG, "✓ Custom output buffer: %p (multipipeline path)", outputBuffer.data);
    logOutputBuffer(width, height);

    if (!bufferManager) {
        log().logMessage(LogLevel::ERROR, "No buffer manager provided to GenericProcessor!");
        return false;
    }
    // The buffer manager is given the output pointer and the pass count, so it can size its images
    // for the pass sequence used below.
    if (!bufferManager->initializeCUDA(width, height, outputBuffer.data, totalPasses)) {
        log().logMessage(LogLevel::ERROR, "Failed to initialize CUDA render buffers - aborting");
        return false;
    }

    int pass = 0;
    const int kernelCount = static_cast<int>(list.size());
    for (int kernelIndex = 0; kernelIndex < kernelCount; ++kernelIndex) {
        const auto& kernel = list[static_cast<std::size_t>(kernelIndex)];
        log().logMessage(LogLevel::DEBUG, "CUDA Kernel %d/%d (%s): %d executions", kernelIndex + 1, kernelCount,
                         kernel.file.c_str(), kernel.executions);
        for (int execution = 0; execution < kernel.executions; ++execution, ++pass) {
            // Pass 0 has no working texture; it reads only the sources. Every later pass reads the
            // buffer manager's input texture for its own index, for example getInputTexture(3) on
            // pass 3.
            const TextureHandle workingTex = pass == 0 ? 0 : bufferManager->getInputTexture(pass);
            const SurfaceHandle outputSurface = bufferManager->getOutputSurface(pass);

            // Rebuilt on every pass, then the per-pass fields replace the single-kernel defaults
            // set in createSystemParameters.
            SystemParameters system = createSystemParameters(width, height);
            system.currentKernel = kernelIndex;
            system.currentExecution = execution;
            system.totalExecutions = kernel.executions;
            system.totalKernels = kernelCount;
            system.currentPass = pass;
            system.totalPasses = totalPasses;
            log().logMessage(LogLevel::DEBUG, "Pass %d/%d: Kernel %d, Execution %d", pass + 1, totalPasses, kernelIndex,
                             execution);

            auto start = Clock::now();
            // All three structs are rebuilt on every pass, so vector and colour parameters are
            // fetched from the host again for each launch.
            const PipelineParameters pipeline = createPipelineParameters();
            const long long pipelineMicros = microsecondsSince(start);
            start = Clock::now();
            const SourceConnections sources = createSourceConnections();
            const long long sourceMicros = microsecondsSince(start);
            const AnimatedParameters animated = createAnimatedParameters();
            log().logMessage(LogLevel::DEBUG, "[TIMING] Setup: params=%lld μs, sources=%lld μs", pipelineMicros,
                             sourceMicros);

            start = Clock::now();
            const bool ran =
                RunGenericCudaKernelPass(system, pipeline, sources, animated, kernel.file, workingTex, outputSurface);
            log().logMessage(LogLevel::DEBUG, "⏱️  %s (exec %d/%d) took: %lldms", kernel.file.c_str(),
                             execution + 1, kernel.executions, millisecondsSince(start));
            // Later passes and the output depend on this one: stop here and
            // leave the output as it was.
            if (!ran) return false;
        }
    }

    // The copy runs only after every pass has succeeded; an earlier failure returns before
    // reaching it.
    const auto copyStart = Clock::now();
    if (!bufferManager->copyFinalArrayToBuffer(stream, totalPasses, outputBuffer)) {
        log().logMessage(LogLevel::ERROR, "Failed to copy final cudaArray to output buffer");
        return false;
    }
    log().logMessage(LogLevel::DEBUG, "⏱️  Final copy took: %lldms", millisecondsSince(copyStart));
    log().logMessage(LogLevel::INFO, "CUDA multi-pass rendering completed successfully");
    return true;
}

// Finds the launcher, runs it with exceptions caught, then checks both the launch error and the
// result of synchronizing the stream. Either error is logged and makes the result false.
bool GenericProcessor::RunGenericCudaKernelPass(const SystemParameters& system, const PipelineParameters& pipeline,
                                                const SourceConnections& sources, const AnimatedParameters& animated,
                                                const std::string& kernelName, TextureHandle workingTex,
                                                SurfaceHandle outputSurface)
{
    log().logMessage(LogLevel::DEBUG, "Calling CUDA kernel: %s (pass %d/%d, %d sources)", kernelName.c_str(),
                     system.currentPass, system.totalPasses, sources.sourceCount);
    auto start = Clock::now();
    const KernelPassLauncher launcher = getKernelPassFunction(kernelName);
    if (!launcher) {
        log().logMessage(LogLevel::ERROR, "No multi-pass kernel function found for kernel: %s (effect: %s)",
                         kernelName.c_str(), definition.getName().c_str());
        return false;
    }
    log().logMessage(LogLevel::DEBUG, "[TIMING] Kernel lookup: %lld μs", microsecondsSince(start));
    log().logMessage(LogLevel::INFO, "Executing kernel pass: kernel=%s, execution=%d/%d, pass=%d/%d",
                     kernelName.c_str(), system.currentExecution, system.totalExecutions, system.currentPass,
                     system.totalPasses);

    start = Clock::now();
    try {
        // The launcher gets the runtime, the stream and the bundled resources together with the
        // four parameter structs and the two handles for this pass.
        launcher(runtime, stream, system, pipeline, sources, animated, bundledResourceBlock, kernelName.c_str(),
                 workingTex, outputSurface);
    } catch (const std::exception& e) {
        log().logMessage(LogLevel::ERROR, "Exception in CUDA kernel pass: %s", e.what());
        return false;
    } catch (...) {
        log().logMessage(LogLevel::ERROR, "Unknown exception in CUDA kernel pass");
        return false;
    }
    log().logMessage(LogLevel::DEBUG, "[TIMING] Kernel launch+exec: %lld μs", microsecondsSince(start));

    bool ok = true;
    // The launch error is read before synchronizing, so a failed launch is reported apart from an
    // execution fault.
    const gpu::cudaError_t launchError = runtime.getLastError();
    if (launchError != gpu::cudaSuccess) {
        log().logMessage(LogLevel::ERROR, "❌ CUDA kernel LAUNCH error (pass %d): %s", system.currentPass,
                         gpu::cudaGetErrorString(launchError));
        ok = false;
    }
    // Waits for the work on the stream, so execution faults show up here and the pass has finished
    // before the next pass or the final copy starts.
    const gpu::cudaError_t executionError = runtime.streamSynchronize(stream);
    if (executionError != gpu::cudaSuccess) {
        // The returned value is discarded; the call only reads the last-error state after an
        // execution failure.
        runtime.getLastError();
        log().logMessage(LogLevel::ERROR, "❌ CUDA kernel EXECUTION error (pass %d): %s", system.currentPass,
                         gpu::cudaGetErrorString(executionError));
        ok = false;
    } else {
        log().logMessage(LogLevel::INFO, "✅ Kernel pass %d completed successfully", system.currentPass);
    }
    return ok;
}

}  // namespace vitrel
