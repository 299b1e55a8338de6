#pragma once

// What every suite function shares: the host it answers for, how it records
// the plug-in's faults, and the guard that keeps host-side exceptions from
// crossing back into the plug-in.

#include <exception>
#include <new>
#include <string>

#include "ofx/api/ofx_core.h"

namespace vitrel {
namespace host {

class Host;
class Param;

namespace suites {

// The host of the action the calling thread runs, or nullptr outside any action.
Host* currentHost();

// Records a non-OK answer of `function` and returns `status`.
OfxStatus refuse(const char* function, OfxStatus status, const std::string& detail);
// Records a protocol fault of the plug-in that the host tolerates.
void violation(const char* function, const std::string& detail);
// Like refuse, and also records the call as a protocol fault of the plug-in.
OfxStatus fault(const char* function, OfxStatus status, const std::string& detail);

// A name the plug-in passed, for messages; "(null)" for a null pointer.
std::string nameText(const char* name);

// Whether the current action may change `param`'s value; when it may not,
// the change is recorded as a fault and *status set to the answer.
bool mayChange(const char* function, const Param& param, OfxStatus* status);

// Runs a suite function's body; anything it throws becomes an error status.
template <class Body>
OfxStatus guarded(const char* function, Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return refuse(function, kOfxStatErrMemory, "out of memory");
    } catch (const std::exception& e) {
        return refuse(function, kOfxStatErrFatal, std::string("host error: ") + e.what());
    } catch (...) {
        return refuse(function, kOfxStatErrFatal, "host error");
    }
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
