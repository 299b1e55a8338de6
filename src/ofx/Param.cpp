/*
 * Implements the parameter wrappers on top of the host's parameter suite. Each value accessor
 * hands the host pointers or values of exactly the parameter's stored type and passes the returned
 * status to Param::check. check throws with the parameter's name and the call that failed.
 * Property accessors read through PropertySet with a default when the property is absent. Choice
 * options are edited by helpers shared with the descriptor side. Curve methods go through the
 * separate parametric suite, which is looked up on every call.
 */
#include "ofx/Param.h"

#include "ofx/ChoiceOptions.h"
#include "ofx/Exceptions.h"
#include "ofx/Suites.h"

namespace OFX {
namespace {

// The parameter suite, which every value call goes through.
const OfxParameterSuiteV1& suite()
{
    return Private::parameterSuite();
}

// Looked up on every call rather than at construction. A host without the suite therefore only
// fails when a curve method is actually used.
const OfxParametricParameterSuiteV1& parametricSuite()
{
    const OfxParametricParameterSuiteV1* parametric = Private::suites().parametric;
    if (!parametric) throwHostMissingSuiteException(kOfxParametricParameterSuite);
    return *parametric;
}

}  // namespace

// Stores the values without calling the host, so building a wrapper cannot fail on a host status.
Param::Param(const std::string& name, ParamTypeEnum type, OfxParamHandle handle, OfxPropertySetHandle props)
    : name_(name), type_(type), handle_(handle), props_(props)
{}

void Param::check(OfxStatus status, const char* call) const
{
    // For example, a refused read on a parameter named "gain" throws with the text "paramGetValue
    // failed for parameter 'gain' (status N)", where N is the host's numeric status.
    if (status != kOfxStatOK) {
        throw Exception::Suite(status, std::string(call) + " failed for parameter '" + name_ + "' (status " +
                                           std::to_string(status) + ")");
    }
}

std::string Param::getLabel() const
{
    // Falls back to the parameter's name when the host has no label, so the result is never empty
    // while the name is not empty.
    return props_.getStringOr(kOfxPropLabel, name_);
}
std::string Param::getHint() const
{
    // A missing hint reads as an empty string.
    return props_.getStringOr(kOfxParamPropHint, "");
}
void Param::setHint(const std::string& hint)
{
    props_.setString(kOfxParamPropHint, hint);
}
bool Param::getIsSecret() const
{
    // Absent means not secret. Any non-zero value counts as secret.
    return props_.getIntOr(kOfxParamPropSecret, 0) != 0;
}
void Param::setIsSecret(bool secret)
{
    props_.setInt(kOfxParamPropSecret, secret ? 1 : 0);
}
bool Param::getIsEnable() const
{
    // Absent means enabled, so the default here is the opposite of the secret flag's.
    return props_.getIntOr(kOfxParamPropEnabled, 1) != 0;
}
void Param::setEnabled(bool enabled)
{
    props_.setInt(kOfxParamPropEnabled, enabled ? 1 : 0);
}

// The suite's value functions are variadic: each dimension must travel as
// exactly the type the parameter holds, a double or an int; an int passed
// for a double would be read as garbage.

DoubleParam::DoubleParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eDoubleParam, handle, props)
{}

void DoubleParam::getValue(double& value) const
{
    // The address of a double matches the double the parameter holds, as the variadic rule above
    // requires.
    check(suite().paramGetValue(getHandle(), &value), "paramGetValue");
}

double DoubleParam::getValue() const
{
    // Zero-initialised, but check throws before the return when the host refuses, so a failed read
    // never comes back as 0.
    double value = 0.0;
    getValue(value);
    return value;
}

void DoubleParam::getValueAtTime(double time, double& value) const
{
    check(suite().paramGetValueAtTime(getHandle(), time, &value), "paramGetValueAtTime");
}

double DoubleParam::getValueAtTime(double time) const
{
    double value = 0.0;
    getValueAtTime(time, value);
    return value;
}

void DoubleParam::setValue(double value)
{
    check(suite().paramSetValue(getHandle(), value), "paramSetValue");
}

void DoubleParam::setValueAtTime(double time, double value)
{
    check(suite().paramSetValueAtTime(getHandle(), time, value), "paramSetValueAtTime");
}

IntParam::IntParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eIntParam, handle, props)
{}

void IntParam::getValue(int& value) const
{
    // The address of an int, since the parameter holds an int.
    check(suite().paramGetValue(getHandle(), &value), "paramGetValue");
}

int IntParam::getValue() const
{
    int value = 0;
    getValue(value);
    return value;
}

void IntParam::getValueAtTime(double time, int& value) const
{
    check(suite().paramGetValueAtTime(getHandle(), time, &value), "paramGetValueAtTime");
}

int IntParam::getValueAtTime(double time) const
{
    int value = 0;
    getValueAtTime(time, value);
    return value;
}

void IntParam::setValue(int value)
{
    check(suite().paramSetValue(getHandle(), value), "paramSetValue");
}

void IntParam::setValueAtTime(double time, int value)
{
    check(suite().paramSetValueAtTime(getHandle(), time, value), "paramSetValueAtTime");
}

BooleanParam::BooleanParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eBooleanParam, handle, props)
{}

void BooleanParam::getValue(bool& value) const
{
    // The host carries a boolean as an int, so the value is read into an int and then narrowed.
    // Any non-zero value gives true.
    int v = 0;
    check(suite().paramGetValue(getHandle(), &v), "paramGetValue");
    value = v != 0;
}

bool BooleanParam::getValue() const
{
    bool value = false;
    getValue(value);
    return value;
}

void BooleanParam::getValueAtTime(double time, bool& value) const
{
    int v = 0;
    check(suite().paramGetValueAtTime(getHandle(), time, &v), "paramGetValueAtTime");
    value = v != 0;
}

bool BooleanParam::getValueAtTime(double time) const
{
    bool value = false;
    getValueAtTime(time, value);
    return value;
}

void BooleanParam::setValue(bool value)
{
    // Passed as an explicit int 1 or 0, matching what the getters read back.
    check(suite().paramSetValue(getHandle(), value ? 1 : 0), "paramSetValue");
}

ChoiceParam::ChoiceParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eChoiceParam, handle, props)
{}

void ChoiceParam::getValue(int& value) const
{
    // The selected option's index is an int, exactly like an IntParam value.
    check(suite().paramGetValue(getHandle(), &value), "paramGetValue");
}

int ChoiceParam::getValue() const
{
    int value = 0;
    getValue(value);
    return value;
}

void ChoiceParam::getValueAtTime(double time, int& value) const
{
    check(suite().paramGetValueAtTime(getHandle(), time, &value), "paramGetValueAtTime");
}

int ChoiceParam::getValueAtTime(double time) const
{
    int value = 0;
    getValueAtTime(time, value);
    return value;
}

void ChoiceParam::setValue(int value)
{
    check(suite().paramSetValue(getHandle(), value), "paramSetValue");
}

int ChoiceParam::getNOptions() const
{
    // Counts the options in the instance's property set, using the same helper the descriptor side
    // uses.
    return Private::choiceOptionCount(getPropertySet());
}

std::string ChoiceParam::getOption(int index) const
{
    // Reads the index-th entry of the option property. How an index out of range is handled is
    // left to PropertySet::getString.
    return getPropertySet().getString(kOfxParamPropChoiceOption, index);
}

void ChoiceParam::resetOptions()
{
    // Edits this instance's option properties through the shared helper. The change goes to the
    // host's property set, not to a local copy.
    Private::resetChoiceOptions(getPropertySet());
}

void ChoiceParam::appendOption(const std::string& option, const std::string& label)
{
    Private::appendChoiceOption(getPropertySet(), option, label);
}

StringParam::StringParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eStringParam, handle, props)
{}

void StringParam::getValue(std::string& value) const
{
    // Starts as null so that a host that writes nothing yields an empty string. The text is copied
    // into value at once.
    char* text = nullptr;
    check(suite().paramGetValue(getHandle(), &text), "paramGetValue");
    value = text ? text : "";
}

std::string StringParam::getValue() const
{
    std::string value;
    getValue(value);
    return value;
}

void StringParam::getValueAtTime(double time, std::string& value) const
{
    char* text = nullptr;
    check(suite().paramGetValueAtTime(getHandle(), time, &text), "paramGetValueAtTime");
    value = text ? text : "";
}

std::string StringParam::getValueAtTime(double time) const
{
    std::string value;
    getValueAtTime(time, value);
    return value;
}

void StringParam::setValue(const std::string& value)
{
    // c_str stays valid for the whole call because value outlives it.
    check(suite().paramSetValue(getHandle(), value.c_str()), "paramSetValue");
}

RGBParam::RGBParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eRGBParam, handle, props)
{}

void RGBParam::getValue(double& r, double& g, double& b) const
{
    // Three double pointers, in r, g, b order.
    check(suite().paramGetValue(getHandle(), &r, &g, &b), "paramGetValue");
}

void RGBParam::getValueAtTime(double time, double& r, double& g, double& b) const
{
    check(suite().paramGetValueAtTime(getHandle(), time, &r, &g, &b), "paramGetValueAtTime");
}

void RGBParam::setValue(double r, double g, double b)
{
    check(suite().paramSetValue(getHandle(), r, g, b), "paramSetValue");
}

RGBAParam::RGBAParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eRGBAParam, handle, props)
{}

void RGBAParam::getValue(double& r, double& g, double& b, double& a) const
{
    // Four double pointers. Alpha comes last.
    check(suite().paramGetValue(getHandle(), &r, &g, &b, &a), "paramGetValue");
}

void RGBAParam::getValueAtTime(double time, double& r, double& g, double& b, double& a) const
{
    check(suite().paramGetValueAtTime(getHandle(), time, &r, &g, &b, &a), "paramGetValueAtTime");
}

void RGBAParam::setValue(double r, double g, double b, double a)
{
    check(suite().paramSetValue(getHandle(), r, g, b, a), "paramSetValue");
}

Double2DParam::Double2DParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eDouble2DParam, handle, props)
{}

void Double2DParam::getValue(double& x, double& y) const
{
    check(suite().paramGetValue(getHandle(), &x, &y), "paramGetValue");
}

OfxPointD Double2DParam::getValue() const
{
    // Filled through the reference overload, so a refused read throws rather than returning (0,
    // 0).
    OfxPointD p = {0.0, 0.0};
    getValue(p.x, p.y);
    return p;
}

void Double2DParam::getValueAtTime(double time, double& x, double& y) const
{
    check(suite().paramGetValueAtTime(getHandle(), time, &x, &y), "paramGetValueAtTime");
}

OfxPointD Double2DParam::getValueAtTime(double time) const
{
    OfxPointD p = {0.0, 0.0};
    getValueAtTime(time, p.x, p.y);
    return p;
}

void Double2DParam::setValue(double x, double y)
{
    // Two doubles, x then y. The OfxPointD overload in the header forwards here.
    check(suite().paramSetValue(getHandle(), x, y), "paramSetValue");
}

void Double2DParam::setValueAtTime(double time, double x, double y)
{
    check(suite().paramSetValueAtTime(getHandle(), time, x, y), "paramSetValueAtTime");
}

Double3DParam::Double3DParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eDouble3DParam, handle, props)
{}

void Double3DParam::getValue(double& x, double& y, double& z) const
{
    // Three double pointers, in x, y, z order.
    check(suite().paramGetValue(getHandle(), &x, &y, &z), "paramGetValue");
}

void Double3DParam::getValueAtTime(double time, double& x, double& y, double& z) const
{
    check(suite().paramGetValueAtTime(getHandle(), time, &x, &y, &z), "paramGetValueAtTime");
}

void Double3DParam::setValue(double x, double y, double z)
{
    check(suite().paramSetValue(getHandle(), x, y, z), "paramSetValue");
}

PushButtonParam::PushButtonParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, ePushButtonParam, handle, props)
{}

GroupParam::GroupParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eGroupParam, handle, props)
{}

bool GroupParam::getIsOpen() const
{
    // Absent means open. Only an explicit 0 reports the group as closed.
    return getPropertySet().getIntOr(kOfxParamPropGroupOpen, 1) != 0;
}

PageParam::PageParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, ePageParam, handle, props)
{}

ParametricParam::ParametricParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props)
    : Param(name, eParametricParam, handle, props)
{}

double ParametricParam::getValue(int curve, double time, double position) const
{
    double value = 0.0;
    // Samples the given curve at a position along it, at the given time, and writes the result
    // into value.
    check(parametricSuite().parametricParamGetValue(getHandle(), curve, time, position, &value),
          "parametricParamGetValue");
    return value;
}

int ParametricParam::getNControlPoints(int curve, double time) const
{
    int count = 0;
    check(parametricSuite().parametricParamGetNControlPoints(getHandle(), curve, time, &count),
          "parametricParamGetNControlPoints");
    return count;
}

std::pair<double, double> ParametricParam::getNthControlPoint(int curve, double time, int nth) const
{
    std::pair<double, double> point(0.0, 0.0);
    // first receives the control point's key and second its value, matching the pair order the
    // header documents.
    check(
        parametricSuite().parametricParamGetNthControlPoint(getHandle(), curve, time, nth, &point.first, &point.second),
        "parametricParamGetNthControlPoint");
    return point;
}

void ParametricParam::setNthControlPoint(int curve, double time, int nth, double key, double value,
                                         bool addAnimationKey)
{
    check(
        parametricSuite().parametricParamSetNthControlPoint(getHandle(), curve, time, nth, key, value, addAnimationKey),
        "parametricParamSetNthControlPoint");
}

void ParametricParam::addControlPoint(int curve, double time, double key, double value, bool addAnimationKey)
{
    // Adds a point at (key, value) on the curve. The host decides where it falls among the
    // existing points.
    check(parametricSuite().parametricParamAddControlPoint(getHandle(), curve, time, key, value, addAnimationKey),
          "parametricParamAddControlPoint");
}

void ParametricParam::deleteControlPoint(int curve, int nth)
{
    // Removes only the nth control point of the curve.
    check(parametricSuite().parametricParamDeleteControlPoint(getHandle(), curve, nth),
          "parametricParamDeleteControlPoint");
}

void ParametricParam::deleteControlPoint(int curve)
{
    // This overload takes no index and removes every control point of the curve in one host call.
    check(parametricSuite().parametricParamDeleteAllControlPoints(getHandle(), curve),
          "parametricParamDeleteAllControlPoints");
}

}  // namespace OFX
