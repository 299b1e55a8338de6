// The test-only kernel set, registered through the same seam as an effect's
// kernels. Its launchers assume the two declared inputs of the render test
// fixtures.

#include "render/KernelLaunch.h"
#include "render/KernelRegistry.h"

VITREL_PIPELINE_LAUNCHER(copy_working, 2)

namespace vitrel {

const KernelRegistry& kernelRegistry()
{
    static const KernelRegistryEntry entries[] = {
        {"copy_working", &call_copy_working_kernel_Pass},
    };
    static const KernelRegistry registry{entries, sizeof entries / sizeof entries[0]};
    return registry;
}

}  // namespace vitrel
