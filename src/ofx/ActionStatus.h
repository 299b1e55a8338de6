#pragma once

// Maps the exception being handled to the OFX status the host should see.
// Call only from inside a catch block. The status is never OK and never
// "reply default", so a failure can never read as success; a line naming
// the action and the error goes to standard error.

#include "ofx/OfxApi.h"

namespace OFX {
namespace Private {

OfxStatus statusOfCurrentException(const char* action);

}  // namespace Private
}  // namespace OFX
