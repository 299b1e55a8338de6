#pragma once

// An interact descriptor or instance (an overlay over the viewer): its
// properties and what the plug-in asked of the host through the interact suite.

#include <atomic>

#include "HandleTag.h"
#include "PropertySet.h"
#include "ofx/api/ofx_interact.h"

namespace vitrel {
namespace host {

class Interact : public HandleTag<0x49414354u> {
public:
    // A descriptor has no effect instance.
    explicit Interact(void* effectHandle = nullptr);

    PropertySet& props() { return props_; }
    std::atomic<int> redrawRequests{0};
    std::atomic<int> swapBufferRequests{0};

    OfxInteractHandle handle() { return reinterpret_cast<OfxInteractHandle>(this); }
    static Interact* fromHandle(OfxInteractHandle handle) { return HandleTag::fromHandle<Interact>(handle); }

private:
    PropertySet props_;
};

}  // namespace host
}  // namespace vitrel
