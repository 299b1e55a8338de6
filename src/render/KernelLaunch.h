#pragma once
// What every pipeline launcher does, for the kernel sets that define
// launchers: choose the pass's working image and launch the kernel in 16 x 16
// blocks over the output with the seven kernel arguments. A kernel set
// defines its launchers with VITREL_PIPELINE_LAUNCHER in one host source:
//
//   VITREL_PIPELINE_LAUNCHER(refract, 2)   // refractKernel, two declared inputs
//
// declares the kernel source's entries (the source must end with
// VITREL_KERNEL_ENTRY(refractKernel)) and defines the C-linkage launcher
// call_refract_kernel_Pass that the registry lists under "refract".

#include "gpu/Kernel.h"
#include "gpu/Runtime.h"
#include "render/KernelArguments.h"

namespace vitrel {

// The image a pass works on when the caller has none (the first pass of a
// processor run), chosen by where the pass stands in the execution:
//   - a repetition of the same process reads that process's own previous
//     result, source numInputs + 1 + currentPipeline;
//   - else the first process of a repetition of the whole pipeline reads
//     "effectOutput", source numInputs, the previous repetition's result;
//   - else a later process reads the previous process's result, source
//     numInputs + currentPipeline, and the first process (or a later one
//     without that result) reads the first declared input, source 0.
// 0 when the chosen source does not exist.
TextureHandle chooseWorkingTexture(const SystemParameters& system, const SourceConnections& sources, int numInputs);

// Launches `kernel` on `runtime`: the working texture is `workingTexture`, or
// chooseWorkingTexture's when that is 0. Launch errors stay in the runtime's
// error state for the caller's check.
void launchPipelineKernel(const gpu::Kernel& kernel, int numInputs, gpu::Runtime& runtime, gpu::cudaStream_t stream,
                          const SystemParameters& system, const PipelineParameters& pipeline,
                          const SourceConnections& sources, const AnimatedParameters& animated,
                          const BundledResources& bundled, TextureHandle workingTexture, SurfaceHandle outputSurface);

}  // namespace vitrel

#define VITREL_PIPELINE_LAUNCHER(stem, numInputs)                                                                      \
    VITREL_DECLARE_KERNEL(stem##Kernel)                                                                                \
    extern "C" void call_##stem##_kernel_Pass(                                                                         \
        gpu::Runtime& runtime, gpu::cudaStream_t stream, const vitrel::SystemParameters& system,                       \
        const vitrel::PipelineParameters& pipeline, const vitrel::SourceConnections& sources,                          \
        const vitrel::AnimatedParameters& animated, const vitrel::BundledResources& bundled, const char*,              \
        vitrel::TextureHandle workingTexture, vitrel::SurfaceHandle outputSurface)                                     \
    {                                                                                                                  \
        vitrel::launchPipelineKernel(VITREL_KERNEL(stem##Kernel), (numInputs), runtime, stream, system, pipeline,      \
                                     sources, animated, bundled, workingTexture, outputSurface);                       \
    }
