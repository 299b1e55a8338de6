// The parameter suite: definition, values through C varargs, keys, copies
// and undo brackets. Values are checked against what the action may do:
// a plug-in that sets values while rendering is refused.

#include <cmath>
#include <cstdarg>
#include <memory>

#include "SuiteSupport.h"
#include "host/EffectInstance.h"
#include "host/Host.h"
#include "host/ParamSet.h"
#include "host/Suites.h"
#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace host {
namespace suites {

namespace {

// Goes from the parameter to its set and then to the set's owner; asInstance gives null when that
// owner is not an effect instance, and valued reports that case as a descriptor.
EffectInstance* instanceOf(Param& param)
{
    return param.owner().owner().asInstance();
}

// The parameter behind a handle when it is an instance parameter with a value.
Param* valued(const char* function, OfxParamHandle handle, OfxStatus* status)
{
    // Checks run in a fixed order: bad handle, then descriptor, then a type with no value. Each
    // failure stores its status in *status and returns null, so callers can simply return that
    // status.
    Param* param = Param::fromHandle(handle);
    if (param == nullptr) {
        *status = fault(function, kOfxStatErrBadHandle, "not a parameter");
        return nullptr;
    }
    if (instanceOf(*param) == nullptr) {
        *status = fault(function, kOfxStatErrBadHandle, param->name() + " is a descriptor; it has no value");
        return nullptr;
    }
    if (!param->hasValue()) {
        *status = fault(function, kOfxStatErrUnsupported, param->name() + " (" + param->type() + ") has no value");
        return nullptr;
    }
    return param;
}

// True only for parameters whose value type is Double; derivative and integral reads use this to
// refuse integer, string and other value types.
bool isNumericDouble(const Param& param)
{
    return param.typeInfo().valueType == PropertyType::Double;
}

// The value host-owned strings are handed out from; valid until the calling thread's next call.
thread_local std::string returnedText;

// Hands a value to the plug-in through the pointers it passed: one char** for a string, otherwise
// one int* or double* per dimension, taken in order, so the caller must pass exactly that many
// pointers of the matching type.
void writeValue(const ParamValue& value, const Param& param, va_list args)
{
    const ParamTypeInfo& info = param.typeInfo();
    if (info.valueType == PropertyType::String) {
        // The text is copied into the thread-local so the returned pointer outlives this call's
        // ParamValue; the next string read on the same thread overwrites it.
        returnedText = value.text;
        *va_arg(args, char**) = const_cast<char*>(returnedText.c_str());
        return;
    }
    for (int i = 0; i < info.dimension; ++i) {
        // Dimensions beyond the stored numbers are written as 0.0; for example, a two-dimensional
        // value holding only {1.6} gives 1.6 and 0.0.
        const double number =
            static_cast<size_t>(i) < value.numbers.size() ? value.numbers[static_cast<size_t>(i)] : 0.0;
        // Integer parameters are rounded half away from zero by lround, so 2.5 becomes 3 and -2.5
        // becomes -3.
        if (info.valueType == PropertyType::Int) {
            *va_arg(args, int*) = static_cast<int>(std::lround(number));
        } else {
            *va_arg(args, double*) = number;
        }
    }
}

// Reads one value per dimension; false when a string value is null.
bool readValue(const Param& param, va_list args, ParamValue* value)
{
    // Mirrors writeValue: a string parameter takes one const char*, other types take one value per
    // dimension read as int or double, and all numbers are kept as doubles in the ParamValue.
    const ParamTypeInfo& info = param.typeInfo();
    if (info.valueType == PropertyType::String) {
        const char* given = va_arg(args, const char*);
        if (given == nullptr) {
            return false;
        }
        *value = ParamValue::of(std::string(given));
        return true;
    }
    std::vector<double> numbers;
    for (int i = 0; i < info.dimension; ++i) {
        // The va_arg type must match what the plug-in passed, so an integer parameter expects int
        // arguments and every other numeric type expects double.
        numbers.push_back(info.valueType == PropertyType::Int ? va_arg(args, int) : va_arg(args, double));
    }
    *value = ParamValue::of(numbers);
    return true;
}

// The value at the timeline's position (a parameter without keys has one value everywhere).
ParamValue currentValue(const Param& param, const EffectInstance& instance)
{
    // The time comes from the instance, so this only serves instance parameters; both callers here
    // reach it after valued has made sure of that.
    return param.valueAt(instance.currentTime);
}

// Adds a parameter to a descriptor's set after checking, in this order: the set handle, that the
// set is not an instance's, the type and name, that the type is known, parametric support and name
// uniqueness. The first failing check decides the status.
OfxStatus paramDefine(OfxParamSetHandle handle, const char* type, const char* name, OfxPropertySetHandle* props)
{
    return guarded("paramDefine", [&]() {
        ParamSet* set = ParamSet::fromHandle(handle);
        if (set == nullptr) return fault("paramDefine", kOfxStatErrBadHandle, "not a parameter set");
        if (set->owner().isInstance()) {
            return fault("paramDefine", kOfxStatErrBadHandle, "parameters are defined on descriptors only");
        }
        if (type == nullptr || name == nullptr || *name == '\0') {
            return fault("paramDefine", kOfxStatErrValue, "null type or empty name");
        }
        const ParamTypeInfo info = PropertyCatalog::paramType(type);
        if (!info.known) return fault("paramDefine", kOfxStatErrUnknown, "unknown parameter type " + nameText(type));
        const HostConfig& config = set->owner().host().config();
        // Parametric parameters are accepted only when the host configuration offers the optional
        // parametric suite.
        if (std::string(type) == kOfxParamTypeParametric && !config.offers(OptionalSuite::Parametric)) {
            return refuse("paramDefine", kOfxStatErrUnsupported, "this host has no parametric parameters");
        }
        // A repeated name fails with kOfxStatErrExists and leaves the first definition in place.
        if (set->find(name) != nullptr) {
            return fault("paramDefine", kOfxStatErrExists, "parameter " + nameText(name) + " defined twice");
        }
        // The set takes ownership of the new parameter and returns a reference to it, used below
        // for its property set.
        Param& param = set->add(std::make_unique<Param>(*set, type, name));
        // Names listed in the host's unknownProperties setting are hidden on the new parameter's
        // properties before its property handle is handed out.
        param.props().hideNames(config.unknownProperties);
        // The property handle is optional; with a null props the parameter is still defined.
        if (props != nullptr) {
            *props = param.props().handle();
        }
        return kOfxStatOK;
    });
}

// Looks a parameter up by name in either a descriptor or an instance set. An unknown name goes
// through refuse rather than fault, and props is optional as in paramDefine.
OfxStatus paramGetHandle(OfxParamSetHandle handle, const char* name, OfxParamHandle* paramHandle,
                         OfxPropertySetHandle* props)
{
    return guarded("paramGetHandle", [&]() {
        ParamSet* set = ParamSet::fromHandle(handle);
        if (set == nullptr) return fault("paramGetHandle", kOfxStatErrBadHandle, "not a parameter set");
        if (name == nullptr || paramHandle == nullptr) {
            return fault("paramGetHandle", kOfxStatErrValue, "null name or result");
        }
        Param* param = set->find(name);
        if (param == nullptr) return refuse("paramGetHandle", kOfxStatErrUnknown, "no parameter " + nameText(name));
        *paramHandle = param->handle();
        if (props != nullptr) {
            *props = param->props().handle();
        }
        return kOfxStatOK;
    });
}

// Gives the set's own property set; only the handle and the result pointer are checked.
OfxStatus paramSetGetPropertySet(OfxParamSetHandle handle, OfxPropertySetHandle* props)
{
    return guarded("paramSetGetPropertySet", [&]() {
        ParamSet* set = ParamSet::fromHandle(handle);
        if (set == nullptr) return fault("paramSetGetPropertySet", kOfxStatErrBadHandle, "not a parameter set");
        if (props == nullptr) return fault("paramSetGetPropertySet", kOfxStatErrValue, "no place for the result");
        *props = set->props().handle();
        return kOfxStatOK;
    });
}

// Works on descriptor and instance parameters alike, since it does not go through valued.
OfxStatus paramGetPropertySet(OfxParamHandle handle, OfxPropertySetHandle* props)
{
    return guarded("paramGetPropertySet", [&]() {
        Param* param = Param::fromHandle(handle);
        if (param == nullptr) return fault("paramGetPropertySet", kOfxStatErrBadHandle, "not a parameter");
        if (props == nullptr) return fault("paramGetPropertySet", kOfxStatErrValue, "no place for the result");
        *props = param->props().handle();
        return kOfxStatOK;
    });
}

// A value read through varargs: `valueOf` picks the value handed out.
template <class ValueOf>
OfxStatus read(const char* function, OfxParamHandle handle, bool doublesOnly, va_list args, ValueOf&& valueOf)
{
    // Shared body of the getters: valued checks the handle, and doublesOnly limits the call to
    // Double-valued parameters. Only then is valueOf evaluated and written through the caller's
    // pointers.
    return guarded(function, [&]() {
        OfxStatus refused = kOfxStatOK;
        Param* param = valued(function, handle, &refused);
        if (param == nullptr) return refused;
        if (doublesOnly && !isNumericDouble(*param)) {
            return fault(function, kOfxStatErrUnsupported, param->name() + " is not double-valued");
        }
        writeValue(valueOf(*param), *param, args);
        return kOfxStatOK;
    });
}

// A value written through varargs where the action allows it: `store` keeps it.
template <class Store>
OfxStatus write(const char* function, OfxParamHandle handle, va_list args, Store&& store)
{
    // Shared body of the setters: the handle and the action's permission are checked before any
    // vararg is read, so on refusal the plug-in's arguments stay unread. mayChange leaves its
    // status in refused.
    return guarded(function, [&]() {
        OfxStatus refused = kOfxStatOK;
        Param* param = valued(function, handle, &refused);
        if (param == nullptr || !mayChange(function, *param, &refused)) return refused;
        ParamValue value;
        // A null string fails with kOfxStatErrValue before anything is stored.
        if (!readValue(*param, args, &value)) {
            return fault(function, kOfxStatErrValue, "null string for " + param->name());
        }
        EffectInstance& instance = *instanceOf(*param);
        // The edit is noted by parameter name after the store, and only when every check has
        // passed.
        store(*param, instance, value);
        instance.notePluginEdit(param->name());
        return kOfxStatOK;
    });
}

// Reads the value at the instance's current time.
OfxStatus paramGetValue(OfxParamHandle handle, ...)
{
    va_list args;
    va_start(args, handle);
    const OfxStatus status =
        read("paramGetValue", handle, false, args, [](Param& p) { return currentValue(p, *instanceOf(p)); });
    va_end(args);
    return status;
}

// Reads at the given time; va_start is anchored on time, the last named parameter, so the result
// pointers follow it.
OfxStatus paramGetValueAtTime(OfxParamHandle handle, OfxTime time, ...)
{
    va_list args;
    va_start(args, time);
    const OfxStatus status =
        read("paramGetValueAtTime", handle, false, args, [&](const Param& p) { return p.valueAt(time); });
    va_end(args);
    return status;
}

// Only Double-valued parameters are accepted; any other value type fails with
// kOfxStatErrUnsupported before derivativeAt runs.
OfxStatus paramGetDerivative(OfxParamHandle handle, OfxTime time, ...)
{
    va_list args;
    va_start(args, time);
    const OfxStatus status =
        read("paramGetDerivative", handle, true, args, [&](const Param& p) { return p.derivativeAt(time); });
    va_end(args);
    return status;
}

// Integrates between time1 and time2. The varargs start after time2, and as for the derivative
// only Double-valued parameters are accepted.
OfxStatus paramGetIntegral(OfxParamHandle handle, OfxTime time1, OfxTime time2, ...)
{
    va_list args;
    va_start(args, time2);
    const OfxStatus status =
        read("paramGetIntegral", handle, true, args, [&](const Param& p) { return p.integral(time1, time2); });
    va_end(args);
    return status;
}

// Changes the value at the instance's current time through Param::edit, behind the permission
// check in write.
OfxStatus paramSetValue(OfxParamHandle handle, ...)
{
    va_list args;
    va_start(args, handle);
    const OfxStatus status =
        write("paramSetValue", handle, args, [](Param& p, const EffectInstance& instance, const ParamValue& value) {
            p.edit(instance.currentTime, value);
        });
    va_end(args);
    return status;
}

// Stores the value at the given time through setValueAtTime rather than at the instance's current
// time.
OfxStatus paramSetValueAtTime(OfxParamHandle handle, OfxTime time, ...)
{
    va_list args;
    va_start(args, time);
    const OfxStatus status =
        write("paramSetValueAtTime", handle, args,
              [&](Param& p, const EffectInstance&, const ParamValue& value) { p.setValueAtTime(time, value); });
    va_end(args);
    return status;
}

// Counts the keys of an instance parameter; descriptors and value-less types are refused by valued
// before the result pointer is checked.
OfxStatus paramGetNumKeys(OfxParamHandle handle, unsigned int* count)
{
    return guarded("paramGetNumKeys", [&]() {
        OfxStatus refused = kOfxStatOK;
        Param* param = valued("paramGetNumKeys", handle, &refused);
        if (param == nullptr) return refused;
        if (count == nullptr) return fault("paramGetNumKeys", kOfxStatErrValue, "no place for the result");
        *count = static_cast<unsigned int>(param->keys().size());
        return kOfxStatOK;
    });
}

OfxStatus paramGetKeyTime(OfxParamHandle handle, unsigned int nth, OfxTime* time)
{
    return guarded("paramGetKeyTime", [&]() {
        OfxStatus refused = kOfxStatOK;
        Param* param = valued("paramGetKeyTime", handle, &refused);
        if (param == nullptr) return refused;
        if (time == nullptr) return fault("paramGetKeyTime", kOfxStatErrValue, "no place for the result");
        // Valid indices run from 0 to the key count minus one; anything else fails with
        // kOfxStatErrBadIndex.
        if (nth >= param->keys().size()) {
            return fault("paramGetKeyTime", kOfxStatErrBadIndex, param->name() + " has no key " + std::to_string(nth));
        }
        *time = std::next(param->keys().begin(), static_cast<long>(nth))->first;
        return kOfxStatOK;
    });
}

// Finds a key index by direction: zero wants a key exactly at time, a positive direction the first
// key after it, and a negative one the last key before it. A miss leaves -1 and fails with
// kOfxStatFailed.
OfxStatus paramGetKeyIndex(OfxParamHandle handle, OfxTime time, int direction, int* index)
{
    return guarded("paramGetKeyIndex", [&]() {
        OfxStatus refused = kOfxStatOK;
        Param* param = valued("paramGetKeyIndex", handle, &refused);
        if (param == nullptr) return refused;
        if (index == nullptr) return fault("paramGetKeyIndex", kOfxStatErrValue, "no place for the result");
        *index = -1;
        int i = 0;
        int previous = -1;
        // Example with keys at 0, 10 and 20 and time 10: direction 0 gives 1, a positive direction
        // gives 2 and a negative one gives 0. Time 5 with direction 0 finds nothing.
        for (const auto& key : param->keys()) {
            // Times are compared exactly, so a time off by any rounding error is not found.
            if (direction == 0 && key.first == time) *index = i;
            if (direction > 0 && key.first > time) {
                *index = i;
                break;
            }
            // There is no break here, so previous ends as the last key before time met during the
            // walk.
            if (direction < 0 && key.first < time) previous = i;
            ++i;
        }
        if (direction < 0) *index = previous;
        return *index < 0 ? refuse("paramGetKeyIndex", kOfxStatFailed, "no such key on " + param->name()) : kOfxStatOK;
    });
}

OfxStatus paramDeleteKey(OfxParamHandle handle, OfxTime time)
{
    return guarded("paramDeleteKey", [&]() {
        OfxStatus refused = kOfxStatOK;
        Param* param = valued("paramDeleteKey", handle, &refused);
        if (param == nullptr || !mayChange("paramDeleteKey", *param, &refused)) return refused;
        // Only a key at exactly this time can be deleted; otherwise the call fails with
        // kOfxStatErrBadIndex and nothing changes.
        if (param->keys().count(time) == 0) {
            return fault("paramDeleteKey", kOfxStatErrBadIndex,
                         param->name() + " has no key at " + std::to_string(time));
        }
        param->deleteKey(time);
        instanceOf(*param)->notePluginEdit(param->name());
        return kOfxStatOK;
    });
}

OfxStatus paramDeleteAllKeys(OfxParamHandle handle)
{
    return guarded("paramDeleteAllKeys", [&]() {
        OfxStatus refused = kOfxStatOK;
        Param* param = valued("paramDeleteAllKeys", handle, &refused);
        // currentValue is computed as the argument before setValue runs, so it still reads the
        // keys as they were.
        if (param == nullptr || !mayChange("paramDeleteAllKeys", *param, &refused)) return refused;
        // The value the parameter showed at the current time stays as its constant value.
        param->setValue(currentValue(*param, *instanceOf(*param)));
        instanceOf(*param)->notePluginEdit(param->name());
        return kOfxStatOK;
    });
}

// Copies one instance parameter into another. The target is checked first, then the source, then
// whether the action may change the target; the source needs no permission.
OfxStatus paramCopy(OfxParamHandle to, OfxParamHandle from, OfxTime offset, const OfxRangeD* range)
{
    return guarded("paramCopy", [&]() {
        OfxStatus refused = kOfxStatOK;
        Param* target = valued("paramCopy", to, &refused);
        if (target == nullptr) return refused;
        Param* source = valued("paramCopy", from, &refused);
        if (source == nullptr || !mayChange("paramCopy", *target, &refused)) return refused;
        // Only the type strings are compared; offset and the optional range go to copyFrom
        // unchanged.
        if (source->type() != target->type()) {
            return fault("paramCopy", kOfxStatErrValue,
                         "cannot copy " + source->type() + " " + source->name() + " to " + target->type());
        }
        target->copyFrom(*source, offset, range);
        instanceOf(*target)->notePluginEdit(target->name());
        return kOfxStatOK;
    });
}

// Opens an edit bracket on the set: the depth counts nested brackets, and each label is appended
// in call order.
OfxStatus paramEditBegin(OfxParamSetHandle handle, const char* label)
{
    return guarded("paramEditBegin", [&]() {
        ParamSet* set = ParamSet::fromHandle(handle);
        if (set == nullptr) return fault("paramEditBegin", kOfxStatErrBadHandle, "not a parameter set");
        ++set->editDepth;
        set->editLabels.push_back(nameText(label));
        return kOfxStatOK;
    });
}

OfxStatus paramEditEnd(OfxParamSetHandle handle)
{
    return guarded("paramEditEnd", [&]() {
        ParamSet* set = ParamSet::fromHandle(handle);
        if (set == nullptr) return fault("paramEditEnd", kOfxStatErrBadHandle, "not a parameter set");
        // An end without a matching begin fails and leaves the depth at zero.
        if (set->editDepth == 0) return fault("paramEditEnd", kOfxStatFailed, "no edit block is open");
        // Only the depth is lowered; the label pushed by the matching begin stays in editLabels.
        --set->editDepth;
        return kOfxStatOK;
    });
}

// The initialisation is positional, so the order must follow the members of OfxParameterSuiteV1.
const OfxParameterSuiteV1 table = {
    paramDefine,         paramGetHandle,     paramSetGetPropertySet, paramGetPropertySet, paramGetValue,
    paramGetValueAtTime, paramGetDerivative, paramGetIntegral,       paramSetValue,       paramSetValueAtTime,
    paramGetNumKeys,     paramGetKeyTime,    paramGetKeyIndex,       paramDeleteKey,      paramDeleteAllKeys,
    paramCopy,           paramEditBegin,     paramEditEnd,
};

}  // namespace

// The table has static storage, so the pointer stays valid for the life of the program.
const OfxParameterSuiteV1* parameter()
{
    return &table;
}

}  // namespace suites
}  // namespace host
}  // namespace vitrel
