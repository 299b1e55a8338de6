#pragma once
// Which device backend a render runs on. A host that enables CUDA rendering
// hands its images in CUDA memory: the render runs on the CUDA backend, or
// fails with kOfxStatGPURenderFailed (naming the cause in the log) when that
// backend cannot run, so that the host can render again without CUDA. Every
// other render runs the same kernels on the CPU backend, spread over the
// host's threads through its multithread suite.

#include "gpu/Runtime.h"
#include "ofx/ActionArguments.h"

namespace vitrel {

// Throws OFX::Exception::Suite(kOfxStatGPURenderFailed) when the render asks
// for a GPU API this plug-in cannot render with.
gpu::Runtime& chooseRenderBackend(const OFX::RenderArguments& args);

}  // namespace vitrel
