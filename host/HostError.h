#pragma once

// Errors the host library reports to its caller (a bundle that cannot be
// loaded, or an action the plug-in answered with a failure), and how the
// host reads and names the statuses it gets.

#include <stdexcept>
#include <string>

#include "ofx/api/ofx_core.h"

namespace vitrel {
namespace host {

class HostError : public std::runtime_error {
public:
    explicit HostError(const std::string& what) : std::runtime_error(what) {}
};

class ActionError : public HostError {
public:
    ActionError(std::string action, OfxStatus status, const std::string& what)
        : HostError(what), action_(std::move(action)), status_(status)
    {}
    const std::string& action() const { return action_; }
    OfxStatus status() const { return status_; }

private:
    std::string action_;
    OfxStatus status_;
};

// Readable name of a status code ("kOfxStatErrBadIndex"), for messages.
const char* statusName(OfxStatus status);

// Whether the plug-in carried out an action: OK, or "reply default" (the
// host then does its default). Any other status is a failure.
inline bool succeeded(OfxStatus status)
{
    return status == kOfxStatOK || status == kOfxStatReplyDefault;
}

}  // namespace host
}  // namespace vitrel
