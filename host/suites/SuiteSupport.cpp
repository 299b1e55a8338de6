/*
 * Helpers that every suite function uses to answer the plug-in. They find the host of the calling
 * thread's current action and record refusals and protocol faults there. Each helper returns the
 * status unchanged, so a suite function can simply write `return refuse(...)`. Outside any action
 * nothing is recorded, but the status is still returned.
 */
#include "SuiteSupport.h"

#include "host/ActionContext.h"
#include "host/Host.h"
#include "host/HostError.h"
#include "host/Param.h"

namespace vitrel {
namespace host {
namespace suites {

Host* currentHost()
{
    const ActionContext* context = ActionContext::current();
    return context != nullptr ? context->host : nullptr;
}

std::string nameText(const char* name)
{
    return name ? name : "(null)";
}

OfxStatus refuse(const char* function, OfxStatus status, const std::string& detail)
{
    try {
        if (Host* host = currentHost()) {
            // The recorded message has the form "function: detail -> status name".
            host->recordSuiteError(std::string(function) + ": " + detail + " -> " + statusName(status));
        }
    } catch (...) {
        // Recording is best effort; the status still reaches the plug-in.
    }
    return status;
}

void violation(const char* function, const std::string& detail)
{
    try {
        if (Host* host = currentHost()) {
            host->recordViolation(std::string(function) + ": " + detail);
        }
    } catch (...) {
        // As above.
    }
}

OfxStatus fault(const char* function, OfxStatus status, const std::string& detail)
{
    // A fault is recorded twice: once as a violation and once as a refused answer with the same
    // detail.
    violation(function, detail);
    return refuse(function, status, detail);
}

bool mayChange(const char* function, const Param& param, OfxStatus* status)
{
    if (ActionContext::mayChangeParams()) {
        return true;
    }
    // The message names the running action, or "?" when there is no context or the action has no
    // name.
    const ActionContext* context = ActionContext::current();
    *status = fault(function, kOfxStatFailed,
                    "changed " + param.name() + " during " + (context && context->action ? context->action : "?"));
    return false;
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
