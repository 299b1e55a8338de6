/*
 * Implements PropertySet on top of the host's property suite. The throwing setters and getters
 * reach the suite through suite(), which itself throws when no property suite is loaded, and pass
 * every status to check(), which turns anything but OK into an exception chosen by the status. The
 * try* setters and *Or getters read the suite pointer directly instead, and turn a missing suite
 * or any failed call into false or the fallback. That lets them run in destructors and after the
 * suites have been forgotten.
 */
#include "ofx/PropertySet.h"

#include "ofx/Exceptions.h"
#include "ofx/Suites.h"

namespace OFX {
namespace {

// Throws the exception matching a failed property call.
[[noreturn]] void throwPropertyStatus(OfxStatus status, const char* name)
{
    // A null name still yields a message; the property part is then empty.
    const std::string property = name ? name : "";
    switch (status) {
    // Two statuses get their own exception types so callers can tell an unknown property from a
    // refused value; every other status becomes Exception::Suite with the status number in its
    // text.
    case kOfxStatErrUnknown: throw Exception::PropertyUnknownToHost("property unknown to host: " + property);
    case kOfxStatErrValue: throw Exception::PropertyValueIllegalToHost("property value illegal to host: " + property);
    default:
        throw Exception::Suite(status, "property call failed (status " + std::to_string(status) + "): " + property);
    }
}

void check(OfxStatus status, const char* name)
{
    if (status != kOfxStatOK) throwPropertyStatus(status, name);
}

const OfxPropertySuiteV1& suite()
{
    return Private::propertySuite();
}

// For the non-throwing calls, which also run in destructors: null when the
// host (and so the suite) is gone.
const OfxPropertySuiteV1* optionalSuite()
{
    // Null after the last unloadHost has reset the suites, so every caller must test it before
    // use.
    return Private::suites().property;
}

}  // namespace

void PropertySet::setInt(const char* name, int value, int index) const
{
    check(suite().propSetInt(handle_, name, index, value), name);
}

void PropertySet::setDouble(const char* name, double value, int index) const
{
    check(suite().propSetDouble(handle_, name, index, value), name);
}

void PropertySet::setString(const char* name, const std::string& value, int index) const
{
    check(suite().propSetString(handle_, name, index, value.c_str()), name);
}

void PropertySet::setPointer(const char* name, void* value, int index) const
{
    check(suite().propSetPointer(handle_, name, index, value), name);
}

bool PropertySet::trySetInt(const char* name, int value, int index) const
{
    const OfxPropertySuiteV1* s = optionalSuite();
    return s && s->propSetInt(handle_, name, index, value) == kOfxStatOK;
}

bool PropertySet::trySetDouble(const char* name, double value, int index) const
{
    const OfxPropertySuiteV1* s = optionalSuite();
    return s && s->propSetDouble(handle_, name, index, value) == kOfxStatOK;
}

bool PropertySet::trySetString(const char* name, const std::string& value, int index) const
{
    const OfxPropertySuiteV1* s = optionalSuite();
    return s && s->propSetString(handle_, name, index, value.c_str()) == kOfxStatOK;
}

bool PropertySet::trySetPointer(const char* name, void* value, int index) const
{
    const OfxPropertySuiteV1* s = optionalSuite();
    return s && s->propSetPointer(handle_, name, index, value) == kOfxStatOK;
}

int PropertySet::getInt(const char* name, int index) const
{
    int value = 0;
    // The host writes the value only on success; on failure check throws, so the 0 is never
    // returned.
    check(suite().propGetInt(handle_, name, index, &value), name);
    return value;
}

double PropertySet::getDouble(const char* name, int index) const
{
    double value = 0.0;
    check(suite().propGetDouble(handle_, name, index, &value), name);
    return value;
}

std::string PropertySet::getString(const char* name, int index) const
{
    char* value = nullptr;
    check(suite().propGetString(handle_, name, index, &value), name);
    // A host that answers OK but hands back a null pointer gives an empty string rather than a
    // crash.
    return value ? std::string(value) : std::string();
}

void* PropertySet::getPointer(const char* name, int index) const
{
    void* value = nullptr;
    check(suite().propGetPointer(handle_, name, index, &value), name);
    return value;
}

int PropertySet::getIntOr(const char* name, int fallback, int index) const
{
    const OfxPropertySuiteV1* s = optionalSuite();
    int value = 0;
    // The fallback wins when the suite is gone or on any status but OK. For example, an unknown
    // property with fallback 0 returns 0, whatever the failed call left in value.
    return s && s->propGetInt(handle_, name, index, &value) == kOfxStatOK ? value : fallback;
}

double PropertySet::getDoubleOr(const char* name, double fallback, int index) const
{
    const OfxPropertySuiteV1* s = optionalSuite();
    double value = 0.0;
    return s && s->propGetDouble(handle_, name, index, &value) == kOfxStatOK ? value : fallback;
}

std::string PropertySet::getStringOr(const char* name, const std::string& fallback, int index) const
{
    const OfxPropertySuiteV1* s = optionalSuite();
    char* value = nullptr;
    // Unlike getString, a null string from a successful call counts as failure here and returns
    // the fallback.
    if (!s || s->propGetString(handle_, name, index, &value) != kOfxStatOK || !value) return fallback;
    return value;
}

void* PropertySet::getPointerOr(const char* name, void* fallback, int index) const
{
    const OfxPropertySuiteV1* s = optionalSuite();
    void* value = nullptr;
    // A successful call that yields a null pointer returns null, not the fallback.
    return s && s->propGetPointer(handle_, name, index, &value) == kOfxStatOK ? value : fallback;
}

int PropertySet::getDimension(const char* name) const
{
    int count = 0;
    // Throws like the other strict calls, so an unknown property raises PropertyUnknownToHost
    // instead of giving a count of 0.
    check(suite().propGetDimension(handle_, name, &count), name);
    return count;
}

void PropertySet::reset(const char* name) const
{
    check(suite().propReset(handle_, name), name);
}

}  // namespace OFX
