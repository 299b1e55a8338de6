// The kernel registry of an effect whose document runs no kernels of its own
// (identity-only or description-only effects, and tests that never render).
#include "render/KernelRegistry.h"

namespace vitrel {

const KernelRegistry& kernelRegistry()
{
    static const KernelRegistry none{nullptr, 0};
    return none;
}

}  // namespace vitrel
