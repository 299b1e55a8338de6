#pragma once

// The host and the suites it offers, fetched once when the binary is loaded.
// Core suites (property, image effect, parameter) are required; the others
// are optional and their accessors return nullptr when the host lacks them,
// so that the features built on them can degrade instead of failing.

#include <string>
#include <vector>

#include "ofx/OfxApi.h"

namespace OFX {

// What the host said about itself in its descriptor.
struct ImageEffectHostDescription {
    std::string hostName;
    std::string hostLabel;
    bool supportsOverlays = false;
    bool supportsMultiResolution = false;
    bool supportsTiles = false;
    bool temporalClipAccess = false;
    bool supportsMultipleClipDepths = false;
    bool supportsMultipleClipPARs = false;
    bool supportsParametricParameter = false;
    bool supportsDrawSuite = false;
    bool supportsCudaRender = false;
    bool supportsCudaStream = false;
    bool supportsOpenCLRender = false;
    bool supportsMetalRender = false;
    std::vector<std::string> supportedContexts;
    std::vector<std::string> supportedPixelDepths;
};

// Null until the host has loaded a plug-in of this binary.
const ImageEffectHostDescription* getImageEffectHostDescription();

// The Draw Suite for overlays; null when the host has none.
const OfxDrawSuiteV1* getDrawSuite();

// Throws Exception::HostInadequate naming the suite the host lacks.
[[noreturn]] void throwHostMissingSuiteException(const std::string& suiteName);

namespace Private {

struct HostSuites {
    const OfxHost* host = nullptr;
    const OfxPropertySuiteV1* property = nullptr;
    const OfxImageEffectSuiteV1* imageEffect = nullptr;
    const OfxParameterSuiteV1* parameter = nullptr;
    const OfxMemorySuiteV1* memory = nullptr;
    const OfxMultiThreadSuiteV1* multiThread = nullptr;
    const OfxMessageSuiteV1* message = nullptr;
    const OfxMessageSuiteV2* messageV2 = nullptr;
    const OfxInteractSuiteV1* interact = nullptr;
    const OfxParametricParameterSuiteV1* parametric = nullptr;
    const OfxDrawSuiteV1* draw = nullptr;
};

// Stores the host handed over by setHost; suites are fetched at load.
void setHost(const OfxHost* host);

// Fetches every suite and reads the host descriptor. Throws
// HostInadequate when a core suite is missing. Called for each load
// action; later calls reuse what the first one fetched.
void loadHost();
// Forgets the suites once the last plug-in of the binary is unloaded.
void unloadHost();

const HostSuites& suites();

// The core suites, throwing HostInadequate when the host has not been loaded.
const OfxPropertySuiteV1& propertySuite();
const OfxImageEffectSuiteV1& imageEffectSuite();
const OfxParameterSuiteV1& parameterSuite();

// The status a failed call is reported with: its own, or kOfxStatErrUnknown
// when the host answered OK but handed out nothing.
OfxStatus failureStatus(OfxStatus answered);

// The property set and parameter set of an effect descriptor or instance;
// throw Exception::Suite when the host refuses.
OfxPropertySetHandle effectPropertySet(OfxImageEffectHandle handle);
OfxParamSetHandle effectParamSet(OfxImageEffectHandle handle);

}  // namespace Private
}  // namespace OFX
