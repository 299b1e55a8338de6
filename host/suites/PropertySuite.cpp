// The property suite: typed access to every property set the host hands out.

#include "SuiteSupport.h"
#include "host/PropertySet.h"
#include "host/Suites.h"
#include "ofx/api/ofx_property.h"

namespace vitrel {
namespace host {
namespace suites {

namespace {

// Builds the text from the set's kind in quotes, the name through nameText, and the index or count
// in brackets.
std::string describe(const PropertySet& set, const char* name, int index)
{
    return "'" + set.kind() + "' " + nameText(name) + " [" + std::to_string(index) + "]";
}

// Unknown names are answered without a fault: plug-ins probe for newer
// properties. A wrong type or index is a fault of the plug-in.
OfxStatus answer(const char* function, OfxStatus status, const PropertySet& set, const char* name, int index)
{
    // Success passes through untouched, so the lookup below runs only on failure.
    if (status == kOfxStatOK) {
        return status;
    }
    std::string detail = describe(set, name, index);
    // A null name counts as undeclared, so it is refused rather than reported as a fault.
    const Property* declared = name ? set.find(name) : nullptr;
    if (declared == nullptr) {
        return refuse(function, status, detail);
    }
    // For a declared property, a value or unknown-type status gets the declared type added to the
    // text, which shows that the wrong accessor type was used.
    if (status == kOfxStatErrValue || status == kOfxStatErrUnknown) {
        detail += ", which is of type " + std::string(propertyTypeName(declared->type));
    }
    return fault(function, status, detail);
}

template <class Access>
OfxStatus access(const char* function, OfxPropertySetHandle handle, const char* name, int index, Access&& call)
{
    // Every accessor goes through here: the handle is checked first, then the call runs and answer
    // classifies its status. index carries the count for the N variants and 0 for reset and
    // dimension.
    return guarded(function, [&]() {
        PropertySet* set = PropertySet::fromHandle(handle);
        if (set == nullptr) {
            return fault(function, kOfxStatErrBadHandle, "not a property set: " + nameText(name));
        }
        return answer(function, call(*set), *set, name, index);
    });
}

OfxStatus propSetPointer(OfxPropertySetHandle h, const char* name, int index, void* value)
{
    // set receives the address of the parameter copy, not the pointer value itself, as the typed
    // setters all pass an address.
    return access("propSetPointer", h, name, index,
                  [&](PropertySet& s) { return s.set(name, PropertyType::Pointer, index, &value, true); });
}

OfxStatus propSetString(OfxPropertySetHandle h, const char* name, int index, const char* value)
{
    return access("propSetString", h, name, index, [&](PropertySet& s) {
        // A null string fails with kOfxStatErrValue before set runs; on a declared property,
        // answer turns this into a fault that names the property's type.
        return value == nullptr ? kOfxStatErrValue : s.set(name, PropertyType::String, index, &value, true);
    });
}

OfxStatus propSetDouble(OfxPropertySetHandle h, const char* name, int index, double value)
{
    return access("propSetDouble", h, name, index,
                  [&](PropertySet& s) { return s.set(name, PropertyType::Double, index, &value, true); });
}

OfxStatus propSetInt(OfxPropertySetHandle h, const char* name, int index, int value)
{
    return access("propSetInt", h, name, index,
                  [&](PropertySet& s) { return s.set(name, PropertyType::Int, index, &value, true); });
}

OfxStatus propSetPointerN(OfxPropertySetHandle h, const char* name, int count, void* const* value)
{
    return access("propSetPointerN", h, name, count,
                  [&](PropertySet& s) { return s.setN(name, PropertyType::Pointer, count, value, true); });
}

OfxStatus propSetStringN(OfxPropertySetHandle h, const char* name, int count, const char* const* value)
{
    return access("propSetStringN", h, name, count, [&](PropertySet& s) {
        // Each of the count strings must be non-null; a null array skips this check and goes
        // straight to setN.
        for (int i = 0; value != nullptr && i < count; ++i) {
            if (value[i] == nullptr) {
                return kOfxStatErrValue;
            }
        }
        return s.setN(name, PropertyType::String, count, value, true);
    });
}

OfxStatus propSetDoubleN(OfxPropertySetHandle h, const char* name, int count, const double* value)
{
    return access("propSetDoubleN", h, name, count,
                  [&](PropertySet& s) { return s.setN(name, PropertyType::Double, count, value, true); });
}

OfxStatus propSetIntN(OfxPropertySetHandle h, const char* name, int count, const int* value)
{
    return access("propSetIntN", h, name, count,
                  [&](PropertySet& s) { return s.setN(name, PropertyType::Int, count, value, true); });
}

OfxStatus propGetPointer(OfxPropertySetHandle h, const char* name, int index, void** value)
{
    // Getters pass the caller's result pointer straight through; the type argument gives the type
    // this accessor expects the property to have.
    return access("propGetPointer", h, name, index,
                  [&](PropertySet& s) { return s.get(name, PropertyType::Pointer, index, value); });
}

OfxStatus propGetString(OfxPropertySetHandle h, const char* name, int index, char** value)
{
    return access("propGetString", h, name, index,
                  [&](PropertySet& s) { return s.get(name, PropertyType::String, index, value); });
}

OfxStatus propGetDouble(OfxPropertySetHandle h, const char* name, int index, double* value)
{
    return access("propGetDouble", h, name, index,
                  [&](PropertySet& s) { return s.get(name, PropertyType::Double, index, value); });
}

OfxStatus propGetInt(OfxPropertySetHandle h, const char* name, int index, int* value)
{
    return access("propGetInt", h, name, index,
                  [&](PropertySet& s) { return s.get(name, PropertyType::Int, index, value); });
}

OfxStatus propGetPointerN(OfxPropertySetHandle h, const char* name, int count, void** value)
{
    return access("propGetPointerN", h, name, count,
                  [&](PropertySet& s) { return s.getN(name, PropertyType::Pointer, count, value); });
}

OfxStatus propGetStringN(OfxPropertySetHandle h, const char* name, int count, char** value)
{
    return access("propGetStringN", h, name, count,
                  [&](PropertySet& s) { return s.getN(name, PropertyType::String, count, value); });
}

OfxStatus propGetDoubleN(OfxPropertySetHandle h, const char* name, int count, double* value)
{
    return access("propGetDoubleN", h, name, count,
                  [&](PropertySet& s) { return s.getN(name, PropertyType::Double, count, value); });
}

OfxStatus propGetIntN(OfxPropertySetHandle h, const char* name, int count, int* value)
{
    return access("propGetIntN", h, name, count,
                  [&](PropertySet& s) { return s.getN(name, PropertyType::Int, count, value); });
}

OfxStatus propReset(OfxPropertySetHandle h, const char* name)
{
    // Reset and dimension have no index, so 0 appears in any fault text they produce.
    return access("propReset", h, name, 0, [&](PropertySet& s) { return s.reset(name); });
}

OfxStatus propGetDimension(OfxPropertySetHandle h, const char* name, int* count)
{
    return access("propGetDimension", h, name, 0, [&](PropertySet& s) { return s.dimension(name, count); });
}

// The order follows the members of OfxPropertySuiteV1.
const OfxPropertySuiteV1 table = {
    propSetPointer,  propSetString,  propSetDouble,  propSetInt,    propSetPointerN, propSetStringN,
    propSetDoubleN,  propSetIntN,    propGetPointer, propGetString, propGetDouble,   propGetInt,
    propGetPointerN, propGetStringN, propGetDoubleN, propGetIntN,   propReset,       propGetDimension,
};

}  // namespace

// The table has static storage, so the pointer stays valid for the program's life.
const OfxPropertySuiteV1* property()
{
    return &table;
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
