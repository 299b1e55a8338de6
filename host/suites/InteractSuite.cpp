// The interact suite: redraw and swap requests are counted for the tests.

#include "SuiteSupport.h"
#include "host/Interact.h"
#include "host/Suites.h"
#include "ofx/api/ofx_interact.h"

namespace vitrel {
namespace host {
namespace suites {

namespace {

// Nothing is drawn; the call only adds one to the interact's swapBufferRequests count, which tests
// can read.
OfxStatus interactSwapBuffers(OfxInteractHandle handle)
{
    return guarded("interactSwapBuffers", [&]() {
        Interact* interact = Interact::fromHandle(handle);
        if (interact == nullptr) return fault("interactSwapBuffers", kOfxStatErrBadHandle, "not an interact");
        ++interact->swapBufferRequests;
        return kOfxStatOK;
    });
}

// Like swap, a redraw only adds one to redrawRequests; no draw action is started here.
OfxStatus interactRedraw(OfxInteractHandle handle)
{
    return guarded("interactRedraw", [&]() {
        Interact* interact = Interact::fromHandle(handle);
        if (interact == nullptr) return fault("interactRedraw", kOfxStatErrBadHandle, "not an interact");
        ++interact->redrawRequests;
        return kOfxStatOK;
    });
}

OfxStatus interactGetPropertySet(OfxInteractHandle handle, OfxPropertySetHandle* props)
{
    return guarded("interactGetPropertySet", [&]() {
        Interact* interact = Interact::fromHandle(handle);
        if (interact == nullptr) return fault("interactGetPropertySet", kOfxStatErrBadHandle, "not an interact");
        // A missing result pointer is checked after the handle, so a bad handle is reported first.
        if (props == nullptr) return fault("interactGetPropertySet", kOfxStatErrValue, "no place for the result");
        *props = interact->props().handle();
        return kOfxStatOK;
    });
}

// The order must match OfxInteractSuiteV1's members: swap, redraw, then property set.
const OfxInteractSuiteV1 table = {interactSwapBuffers, interactRedraw, interactGetPropertySet};

}  // namespace

const OfxInteractSuiteV1* interact()
{
    return &table;
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
