#pragma once
// The last step of a render: the host's output image is blended with the
// effect's source by the "Blend" amount (1 keeps the effect's result, 0 gives
// back the source). The blend covers the part of the output that the source
// image also covers; elsewhere the effect's result stays, and nothing outside
// the source image is read.

#include "gpu/Runtime.h"
#include "render/DeviceImages.h"
#include "render/KernelArguments.h"

extern "C" {
// Launches the blend kernel over width x height pixels of the two surfaces
// (the source surface is read only when system.globalBlend < 1).
gpu::cudaError_t launchFinalProcessing(gpu::Runtime& runtime, gpu::cudaStream_t stream, vitrel::SurfaceHandle output,
                                       vitrel::SurfaceHandle source, const vitrel::SystemParameters& system, int width,
                                       int height);
}

namespace vitrel {

// Blends `output` in place. Returns false, with the output as the pipeline
// wrote it, when a step fails. Without a source or with a blend amount of 1
// (or NaN) there is nothing to mix and the output is left as it is.
bool blendWithSource(gpu::Runtime& runtime, gpu::cudaStream_t stream, const SystemParameters& system,
                     const ImageBuffer* source, const ImageBuffer& output);

}  // namespace vitrel
