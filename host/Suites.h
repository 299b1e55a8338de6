#pragma once

// The suite tables the host hands out through fetchSuite. Each is a constant
// table of C functions, shared by every host in the process; the functions
// find their host through the handles they receive or the current action.

#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace host {
namespace suites {

const OfxPropertySuiteV1* property();
const OfxImageEffectSuiteV1* imageEffect();
const OfxParameterSuiteV1* parameter();
const OfxParametricParameterSuiteV1* parametric();
const OfxMemorySuiteV1* memory();
const OfxMultiThreadSuiteV1* multiThread();
const OfxMessageSuiteV2* message();
const OfxInteractSuiteV1* interact();
const OfxDrawSuiteV1* draw();

}  // namespace suites
}  // namespace host
}  // namespace vitrel
