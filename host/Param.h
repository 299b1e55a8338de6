#pragma once

// A parameter descriptor or instance: its properties, its value (a current
// value plus optional keys per time, so tests can animate it) and, for
// parametric parameters, the control points of each curve.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "HandleTag.h"
#include "ParamValue.h"
#include "PropertyCatalog.h"
#include "PropertySet.h"
#include "ofx/api/ofx_param.h"

namespace vitrel {
namespace host {

class ParamSet;

class Param : public HandleTag<0x5041524du> {
public:
    using ControlPoint = std::pair<double, double>;  // (position, value)

    Param(ParamSet& owner, std::string type, std::string name);
    // An instance made from a described parameter.
    Param(ParamSet& owner, const Param& descriptor);

    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    const ParamTypeInfo& typeInfo() const { return info_; }
    bool hasValue() const { return info_.dimension > 0; }
    ParamSet& owner() { return owner_; }
    PropertySet& props() { return props_; }
    const PropertySet& props() const { return props_; }

    ParamValue value() const { return current_; }
    ParamValue valueAt(double time) const;
    // Sets the value everywhere, dropping keys.
    void setValue(const ParamValue& value);
    void setValueAtTime(double time, const ParamValue& value);
    // An edit made at `time`: the value everywhere of a parameter without
    // keys, a key at `time` of an animated one.
    void edit(double time, const ParamValue& value);
    const std::map<double, ParamValue>& keys() const { return keys_; }
    void deleteKey(double time) { keys_.erase(time); }
    ParamValue derivativeAt(double time) const;
    ParamValue integral(double time1, double time2) const;
    // Replaces value and keys with another parameter's, keys shifted by `offset` and limited to `range`.
    void copyFrom(const Param& other, double offset, const OfxRangeD* range);

    // Parametric curves (one per dimension of the parameter).
    std::vector<std::vector<ControlPoint>>& curves() { return curves_; }
    const std::vector<std::vector<ControlPoint>>& curves() const { return curves_; }
    double curveValue(int curve, double position) const;

    OfxParamHandle handle() { return reinterpret_cast<OfxParamHandle>(this); }
    static Param* fromHandle(OfxParamHandle handle) { return HandleTag::fromHandle<Param>(handle); }

private:
    ParamValue defaultValue() const;
    bool interpolates() const;

    ParamSet& owner_;
    std::string type_;
    std::string name_;
    ParamTypeInfo info_;
    PropertySet props_;
    ParamValue current_;
    std::map<double, ParamValue> keys_;
    std::vector<std::vector<ControlPoint>> curves_;
};

}  // namespace host
}  // namespace vitrel
