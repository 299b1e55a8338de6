#pragma once
// Pipeline kernels are found by name. A document names a kernel by its
// source file ("refract.cu"); the registry maps the file's stem to the host
// launcher of that kernel. Every launcher has the same signature: it runs one
// pass of its kernel on the given backend and stream with the seven kernel
// arguments (render/KernelArguments.h); the kernel name is informational.

#include <cstddef>
#include <string>

#include "gpu/Runtime.h"
#include "render/KernelArguments.h"

namespace vitrel {

extern "C" {
typedef void (*KernelPassLauncher)(gpu::Runtime& runtime, gpu::cudaStream_t stream, const SystemParameters& system,
                                   const PipelineParameters& pipeline, const SourceConnections& sources,
                                   const AnimatedParameters& animated, const BundledResources& bundled,
                                   const char* kernelName, TextureHandle workingTexture, SurfaceHandle outputSurface);
}

struct KernelRegistryEntry {
    const char* name;  // the kernel file's stem, e.g. "jfa_core"
    KernelPassLauncher launcher;
};

struct KernelRegistry {
    const KernelRegistryEntry* entries;
    std::size_t count;
};

// The kernels of the effect this binary carries. The framework does not
// define it: every effect definition links one source that does
// (vitrel_add_effect_definition's KERNEL_REGISTRY), so a bundle brings its
// own kernel set and tests register theirs through the same seam.
const KernelRegistry& kernelRegistry();

// The launcher for a kernel file name: the name is cut at its first ".cu",
// then at its first ".metal", and the rest is compared exactly with the
// registry's names in table order. Null when none matches.
KernelPassLauncher findKernelPassLauncher(const KernelRegistry& registry, const std::string& kernelFile);

}  // namespace vitrel
