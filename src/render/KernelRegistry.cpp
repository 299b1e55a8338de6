/*
 * Maps a kernel file to its launcher: "blur.cu" is cut at its first ".cu", then at any ".metal",
 * to "blur", and the first table entry whose name equals that exactly wins; with no match the
 * result is null.
 */
#include "render/KernelRegistry.h"

namespace vitrel {

KernelPassLauncher findKernelPassLauncher(const KernelRegistry& registry, const std::string& kernelFile)
{
    std::string stem = kernelFile.substr(0, kernelFile.find(".cu"));
    stem = stem.substr(0, stem.find(".metal"));
    for (std::size_t i = 0; i < registry.count; ++i) {
        if (stem == registry.entries[i].name) return registry.entries[i].launcher;
    }
    return nullptr;
}

}  // namespace vitrel
