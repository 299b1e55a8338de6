/*
 * Keeps the host pointer and its suites in globals that every plug-in of the binary shares,
 * guarded by a mutex and a load count. setHost records the host only while nothing is loaded. The
 * first loadHost fetches the suites, requires the three core ones and takes a snapshot of the
 * host's description. Later loads only raise the count, and the last unloadHost clears every suite
 * but keeps the host pointer. The accessors read the globals without taking the lock.
 */
#include "ofx/Suites.h"

#include <mutex>

#include "ofx/Exceptions.h"
#include "ofx/PropertySet.h"

namespace OFX {
namespace {

// The host and its suites are shared by every plug-in of this binary: the
// host hands the same pointers to all of them.
Private::HostSuites gSuites;
// Valid while a plug-in of this binary is loaded.
ImageEffectHostDescription gDescription;
// Load actions not yet balanced by an unload. At 0 the suites are empty and the description is not
// handed out.
int gLoadCount = 0;
std::mutex gHostMutex;

template <typename Suite>
const Suite* fetch(const OfxHost* host, const char* name, int version)
{
    // A null host or a missing fetchSuite yields null. The core-suite checks in loadHost then turn
    // that into HostInadequate.
    if (!host || !host->fetchSuite) return nullptr;
    return static_cast<const Suite*>(host->fetchSuite(host->host, name, version));
}

bool isTrue(const PropertySet& props, const char* name)
{
    // Both "true" and "needed" count as support. A missing property or any other string counts as
    // none.
    const std::string value = props.getStringOr(name, "false");
    return value == "true" || value == "needed";
}

std::vector<std::string> stringList(const PropertySet& props, const char* name)
{
    std::vector<std::string> values;
    int count = 0;
    // Calls the suite directly rather than getDimension, so a property the host does not know
    // yields an empty list instead of an exception. The property suite is non-null here because
    // loadHost checked it first.
    if (gSuites.property->propGetDimension(props.getHandle(), name, &count) != kOfxStatOK) return values;
    // An entry that fails to read becomes an empty string, so the list length still matches the
    // reported dimension.
    for (int i = 0; i < count; ++i) values.push_back(props.getStringOr(name, "", i));
    return values;
}

void readHostDescription()
{
    PropertySet props(gSuites.host->host);
    ImageEffectHostDescription& d = gDescription;
    // Starts from defaults so no field from an earlier load survives a reload.
    d = ImageEffectHostDescription();
    d.hostName = props.getStringOr(kOfxPropName, "");
    // A host without a label shows its name instead.
    d.hostLabel = props.getStringOr(kOfxPropLabel, d.hostName);
    d.supportsOverlays = props.getIntOr(kOfxImageEffectPropSupportsOverlays, 0) != 0;
    d.supportsMultiResolution = props.getIntOr(kOfxImageEffectPropSupportsMultiResolution, 0) != 0;
    d.supportsTiles = props.getIntOr(kOfxImageEffectPropSupportsTiles, 0) != 0;
    d.temporalClipAccess = props.getIntOr(kOfxImageEffectPropTemporalClipAccess, 0) != 0;
    d.supportsMultipleClipDepths = props.getIntOr(kOfxImageEffectPropSupportsMultipleClipDepths, 0) != 0;
    d.supportsMultipleClipPARs = props.getIntOr(kOfxImageEffectPropSupportsMultipleClipPARs, 0) != 0;
    // These two flags come from whether the suites were fetched, not from host properties.
    d.supportsParametricParameter = gSuites.parametric != nullptr;
    d.supportsDrawSuite = gSuites.draw != nullptr;
    d.supportsCudaRender = isTrue(props, kOfxImageEffectPropCudaRenderSupported);
    d.supportsCudaStream = isTrue(props, kOfxImageEffectPropCudaStreamSupported);
    d.supportsOpenCLRender = isTrue(props, kOfxImageEffectPropOpenCLRenderSupported);
    d.supportsMetalRender = isTrue(props, kOfxImageEffectPropMetalRenderSupported);
    d.supportedContexts = stringList(props, kOfxImageEffectPropSupportedContexts);
    d.supportedPixelDepths = stringList(props, kOfxImageEffectPropSupportedPixelDepths);
}

}  // namespace

const ImageEffectHostDescription* getImageEffectHostDescription()
{
    // Hands out the description only while the count shows a load, since unloadHost leaves stale
    // contents behind.
    return gLoadCount > 0 ? &gDescription : nullptr;
}

const OfxDrawSuiteV1* getDrawSuite()
{
    return gSuites.draw;
}

void throwHostMissingSuiteException(const std::string& suiteName)
{
    throw Exception::HostInadequate("the host does not offer the suite " + suiteName);
}

namespace Private {

void setHost(const OfxHost* host)
{
    // The lock orders setHost against load and unload, which compare and change the count.
    std::lock_guard<std::mutex> lock(gHostMutex);
    // A plug-in whose binary is already loaded keeps the suites it fetched;
    // the host hands the same pointers to every plug-in of the binary.
    if (gLoadCount == 0) gSuites.host = host;
}

void loadHost()
{
    std::lock_guard<std::mutex> lock(gHostMutex);
    // Already loaded: only count. The suites and description from the first load are reused
    // unchanged.
    if (gLoadCount > 0) {
        ++gLoadCount;
        return;
    }
    const OfxHost* h = gSuites.host;
    // setHost must have run before the first load action.
    if (!h) throw Exception::HostInadequate("the host did not call setHost before load");
    // Builds into a local so that a missing core suite throws before gSuites changes and the count
    // stays 0.
    HostSuites s;
    s.host = h;
    s.property = fetch<OfxPropertySuiteV1>(h, kOfxPropertySuite, 1);
    s.imageEffect = fetch<OfxImageEffectSuiteV1>(h, kOfxImageEffectSuite, 1);
    s.parameter = fetch<OfxParameterSuiteV1>(h, kOfxParameterSuite, 1);
    if (!s.property) throwHostMissingSuiteException(kOfxPropertySuite);
    if (!s.imageEffect) throwHostMissingSuiteException(kOfxImageEffectSuite);
    if (!s.parameter) throwHostMissingSuiteException(kOfxParameterSuite);
    s.memory = fetch<OfxMemorySuiteV1>(h, kOfxMemorySuite, 1);
    s.multiThread = fetch<OfxMultiThreadSuiteV1>(h, kOfxMultiThreadSuite, 1);
    s.message = fetch<OfxMessageSuiteV1>(h, kOfxMessageSuite, 1);
    // Version 1 and version 2 of the message suite are fetched separately, and either may be null.
    s.messageV2 = fetch<OfxMessageSuiteV2>(h, kOfxMessageSuite, 2);
    s.interact = fetch<OfxInteractSuiteV1>(h, kOfxInteractSuite, 1);
    s.parametric = fetch<OfxParametricParameterSuiteV1>(h, kOfxParametricParameterSuite, 1);
    s.draw = fetch<OfxDrawSuiteV1>(h, kOfxDrawSuite, 1);
    gSuites = s;
    readHostDescription();
    // Set last, so the count reads 1 only after every fetch and the description have succeeded.
    gLoadCount = 1;
}

void unloadHost()
{
    std::lock_guard<std::mutex> lock(gHostMutex);
    // An unload without a matching load is ignored, so the count never goes negative.
    if (gLoadCount == 0) return;
    if (--gLoadCount > 0) return;
    const OfxHost* h = gSuites.host;
    // Keeps the host so a later load works even though setHost is not called again in between.
    gSuites = HostSuites();
    gSuites.host = h;
}

const HostSuites& suites()
{
    return gSuites;
}

const OfxPropertySuiteV1& propertySuite()
{
    // Throws when no load has fetched the suite, or after the last unload.
    if (!gSuites.property) throwHostMissingSuiteException(kOfxPropertySuite);
    return *gSuites.property;
}

const OfxImageEffectSuiteV1& imageEffectSuite()
{
    if (!gSuites.imageEffect) throwHostMissingSuiteException(kOfxImageEffectSuite);
    return *gSuites.imageEffect;
}

const OfxParameterSuiteV1& parameterSuite()
{
    if (!gSuites.parameter) throwHostMissingSuiteException(kOfxParameterSuite);
    return *gSuites.parameter;
}

OfxStatus failureStatus(OfxStatus answered)
{
    // For example, OK becomes kOfxStatErrUnknown, while kOfxStatErrBadHandle stays as it is.
    return answered == kOfxStatOK ? kOfxStatErrUnknown : answered;
}

OfxPropertySetHandle effectPropertySet(OfxImageEffectHandle handle)
{
    OfxPropertySetHandle props = nullptr;
    const OfxStatus status = imageEffectSuite().getPropertySet(handle, &props);
    // The status is kept in the exception so the host receives the same code back.
    if (status != kOfxStatOK) throw Exception::Suite(status, "getPropertySet failed on an effect handle");
    return props;
}

OfxParamSetHandle effectParamSet(OfxImageEffectHandle handle)
{
    OfxParamSetHandle paramSet = nullptr;
    const OfxStatus status = imageEffectSuite().getParamSet(handle, &paramSet);
    if (status != kOfxStatOK) throw Exception::Suite(status, "getParamSet failed on an effect handle");
    return paramSet;
}

}  // namespace Private
}  // namespace OFX
