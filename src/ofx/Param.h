/*
 * Declares the wrapper hierarchy: Param holds a parameter's name, type tag, host handle and
 * property set, and each subclass fixes the type tag in its constructor. Each subclass adds
 * accessors typed to the value the host stores: one double, one int, an int read as bool, an
 * option index, text, or several doubles per value. Button, group and page parameters carry no
 * value accessors. Curves use a separate host suite.
 */
#pragma once

// Parameter instances, fetched from an effect instance (which owns them).
// Values are read at a time (getValueAtTime, for render-time actions) or
// at the host's current time (getValue, for instance-changed and interact
// actions) and set without a time. A call the host refuses throws
// Exception::Suite with the host's status.

#include <string>
#include <utility>

#include "ofx/OfxApi.h"
#include "ofx/PropertySet.h"
#include "ofx/Types.h"

namespace OFX {

// Base of every parameter wrapper. It holds the four values given at construction and the property
// accessors common to all types.
class Param {
public:
    Param(const std::string& name, ParamTypeEnum type, OfxParamHandle handle, OfxPropertySetHandle props);
    virtual ~Param() = default;
    // Copying is deleted, so parameters are passed by reference or pointer. Every subclass
    // inherits this.
    Param(const Param&) = delete;
    Param& operator=(const Param&) = delete;

    const std::string& getName() const { return name_; }
    ParamTypeEnum getType() const { return type_; }
    // The handle every value call passes to the host.
    OfxParamHandle getHandle() const { return handle_; }
    const PropertySet& getPropertySet() const { return props_; }

    // Falls back to getName() when the host has no label.
    std::string getLabel() const;
    std::string getHint() const;
    void setHint(const std::string& hint);
    bool getIsSecret() const;
    void setIsSecret(bool secret);
    // Absent means enabled. setEnabled writes the same property, as 1 or 0.
    bool getIsEnable() const;
    void setEnabled(bool enabled);

protected:
    // Throws Exception::Suite naming this parameter when status is not OK.
    void check(OfxStatus status, const char* call) const;

private:
    // Appears in every error message check builds, and is the label fallback.
    std::string name_;
    // Fixed by each subclass constructor, never passed in by a subclass's caller.
    ParamTypeEnum type_;
    OfxParamHandle handle_;
    // Wraps the props handle given at construction. Every property getter and setter goes through
    // it.
    PropertySet props_;
};

// A parameter holding one double, which can be read at a time, set now or set at a time.
class DoubleParam : public Param {
public:
    DoubleParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    void getValue(double& value) const;
    // Returns through the reference overload, so it throws on a refused call rather than returning
    // 0.
    double getValue() const;
    void getValueAtTime(double time, double& value) const;
    double getValueAtTime(double time) const;
    void setValue(double value);
    void setValueAtTime(double time, double value);
};

// A parameter holding one int, with the same accessor set as DoubleParam.
class IntParam : public Param {
public:
    IntParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    void getValue(int& value) const;
    int getValue() const;
    void getValueAtTime(double time, int& value) const;
    int getValueAtTime(double time) const;
    void setValue(int value);
    void setValueAtTime(double time, int value);
};

// Stored by the host as an int and exposed as bool. There is no time-keyed setter.
class BooleanParam : public Param {
public:
    BooleanParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    void getValue(bool& value) const;
    bool getValue() const;
    void getValueAtTime(double time, bool& value) const;
    bool getValueAtTime(double time) const;
    void setValue(bool value);
};

class ChoiceParam : public Param {
public:
    ChoiceParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    // The zero-based index of the selected option.
    void getValue(int& value) const;
    int getValue() const;
    void getValueAtTime(double time, int& value) const;
    int getValueAtTime(double time) const;
    void setValue(int value);
    // The number of options currently in the property set. Valid indexes for getOption run from 0
    // to this count minus 1.
    int getNOptions() const;
    std::string getOption(int index) const;
    // As ChoiceParamDescriptor::resetOptions.
    void resetOptions();
    // As ChoiceParamDescriptor::appendOption.
    void appendOption(const std::string& option, const std::string& label = std::string());
};

// Text values, copied into std::string. A null text from the host reads as empty.
class StringParam : public Param {
public:
    StringParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    void getValue(std::string& value) const;
    std::string getValue() const;
    void getValueAtTime(double time, std::string& value) const;
    std::string getValueAtTime(double time) const;
    void setValue(const std::string& value);
};

// Three doubles per value, with no time-keyed setter.
class RGBParam : public Param {
public:
    RGBParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    void getValue(double& r, double& g, double& b) const;
    void getValueAtTime(double time, double& r, double& g, double& b) const;
    void setValue(double r, double g, double b);
};

// Like RGBParam, with alpha as a fourth double.
class RGBAParam : public Param {
public:
    RGBAParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    void getValue(double& r, double& g, double& b, double& a) const;
    void getValueAtTime(double time, double& r, double& g, double& b, double& a) const;
    void setValue(double r, double g, double b, double a);
};

// Two doubles per value, which the value-returning overloads package as OfxPointD.
class Double2DParam : public Param {
public:
    Double2DParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    void getValue(double& x, double& y) const;
    OfxPointD getValue() const;
    void getValueAtTime(double time, double& x, double& y) const;
    OfxPointD getValueAtTime(double time) const;
    void setValue(double x, double y);
    // Forwards to the x, y setter.
    void setValue(const OfxPointD& value) { setValue(value.x, value.y); }
    void setValueAtTime(double time, double x, double y);
};

// Three doubles per value, with no time-keyed setter.
class Double3DParam : public Param {
public:
    Double3DParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    void getValue(double& x, double& y, double& z) const;
    void getValueAtTime(double time, double& x, double& y, double& z) const;
    void setValue(double x, double y, double z);
};

// Carries no value accessors, only what Param offers.
class PushButtonParam : public Param {
public:
    PushButtonParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
};

class GroupParam : public Param {
public:
    GroupParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    // Absent means open.
    bool getIsOpen() const;
};

// Carries no value accessors, only what Param offers.
class PageParam : public Param {
public:
    PageParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
};

// Curves, read and edited through the host's parametric suite. Every call
// throws Exception::HostInadequate when the host lacks that suite.
class ParametricParam : public Param {
public:
    ParametricParam(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    // curve selects one of the parameter's curves, and position is the point along it at which the
    // curve is sampled.
    double getValue(int curve, double time, double position) const;
    int getNControlPoints(int curve, double time) const;
    // (key, value) of the nth control point.
    std::pair<double, double> getNthControlPoint(int curve, double time, int nth) const;
    void setNthControlPoint(int curve, double time, int nth, double key, double value, bool addAnimationKey);
    void addControlPoint(int curve, double time, double key, double value, bool addAnimationKey);
    // Removes the nth control point of the curve.
    void deleteControlPoint(int curve, int nth);
    // Removes every control point of the curve.
    void deleteControlPoint(int curve);
};

}  // namespace OFX
