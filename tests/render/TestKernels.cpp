// The test-only kernel set, registered through the same seam as an effect's
// kernels. Its launchers assume the declared inputs of the fixture that runs
// them: four in fixtures/chain.xml, one in fixtures/resources.xml; the other
// fixtures name kernels it does not have.

#include "render/KernelLaunch.h"
#include "render/KernelRegistry.h"

VITREL_PIPELINE_LAUNCHER(add_one, 4)
VITREL_PIPELINE_LAUNCHER(copy_working, 4)
VITREL_PIPELINE_LAUNCHER(pick, 4)
VITREL_PIPELINE_LAUNCHER(sample_resource, 1)

namespace vitrel {

const KernelRegistry& kernelRegistry()
{
    static const KernelRegistryEntry entries[] = {
        {"add_one", &call_add_one_kernel_Pass},
        {"copy_working", &call_copy_working_kernel_Pass},
        {"pick", &call_pick_kernel_Pass},
        {"sample_resource", &call_sample_resource_kernel_Pass},
    };
    static const KernelRegistry registry{entries, sizeof entries / sizeof entries[0]};
    return registry;
}

}  // namespace vitrel
