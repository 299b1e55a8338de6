#pragma once

// Lets tests make the sample plug-in throw inside a chosen action, to check
// that every kind of failure reaches the host as a status. The environment
// variable VITREL_SAMPLE_THROW holds "<point>:<kind>", for example
// "render:runtime"; kinds are runtime (std::runtime_error), badalloc,
// other (a non-standard exception type), null (getPluginIDs only: yield a
// null factory) and suite<N> (OFX::Exception::Suite with status N).

#include <string>

namespace sample {

// Throws the configured exception when `point` is the configured point.
void maybeThrow(const std::string& point);

// True when the configured point is `point` and the kind is `kind`.
bool injected(const std::string& point, const std::string& kind);

}  // namespace sample
