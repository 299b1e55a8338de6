/*
 * Fills the interact's properties from the instance catalog, tied to the effect handle, when one
 * is given, and from the descriptor catalog otherwise.
 */
#include "Interact.h"

#include "PropertyCatalog.h"

namespace vitrel {
namespace host {

Interact::Interact(void* effectHandle) : props_(effectHandle ? "interact instance" : "interact descriptor")
{
    if (effectHandle != nullptr) {
        PropertyCatalog::interactInstance(props_, effectHandle);
    } else {
        PropertyCatalog::interactDescriptor(props_);
    }
}

}  // namespace host
}  // namespace vitrel
