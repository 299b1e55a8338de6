// The glass effect's kernels as its document names them, each with the
// launcher that runs one pass of it. The effect declares two inputs (Source
// and HeightMap), which is where the launchers look for a first pass's
// working image.

#include "render/KernelLaunch.h"
#include "render/KernelRegistry.h"

VITREL_PIPELINE_LAUNCHER(jfa_core, 2)
VITREL_PIPELINE_LAUNCHER(prepare_masks, 2)
VITREL_PIPELINE_LAUNCHER(refract, 2)
VITREL_PIPELINE_LAUNCHER(frost, 2)
VITREL_PIPELINE_LAUNCHER(lighting, 2)

namespace vitrel {

const KernelRegistry& kernelRegistry()
{
    static const KernelRegistryEntry entries[] = {
        {"jfa_core", &call_jfa_core_kernel_Pass}, {"prepare_masks", &call_prepare_masks_kernel_Pass},
        {"refract", &call_refract_kernel_Pass},   {"frost", &call_frost_kernel_Pass},
        {"lighting", &call_lighting_kernel_Pass},
    };
    static const KernelRegistry registry{entries, sizeof entries / sizeof entries[0]};
    return registry;
}

}  // namespace vitrel
