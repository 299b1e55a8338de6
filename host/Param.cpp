/*
 * Stores a parameter's value as a current value plus an optional map of keys by time, and answers
 * value, slope and area queries over that curve. valueAt is the core evaluator: it holds the value
 * outside the keyed span, blends double-valued types linearly between keys and steps the others.
 * derivativeAt reads neighbouring keys directly, while integral samples valueAt at the interval
 * ends and at each key inside it. A descriptor takes its properties from PropertyCatalog. An
 * instance copies its descriptor's properties and curves but starts with no keys. Parametric
 * parameters also carry one list of control points per curve, evaluated by curveValue.
 */
#include "Param.h"

#include <algorithm>

#include "ofx/api/ofx_parametric_param.h"

namespace vitrel {
namespace host {

// Builds a descriptor: the type's info comes from the catalog table, and the property set is
// filled with the type's standard properties.
Param::Param(ParamSet& owner, std::string type, std::string name)
    : owner_(owner), type_(std::move(type)), name_(std::move(name)), info_(PropertyCatalog::paramType(type_)),
      props_("parameter " + name_)
{
    // This must run before defaultValue, which reads kOfxParamPropDefault from the properties
    // added here; an unknown type gets no default property.
    PropertyCatalog::paramDescriptor(props_, type_, name_);
    current_ = defaultValue();
}

// Builds an instance from a described parameter. It copies whatever the plug-in set on the
// descriptor, including its default and control points, but never its keys, so the instance starts
// unanimated.
Param::Param(ParamSet& owner, const Param& descriptor)
    : owner_(owner), type_(descriptor.type_), name_(descriptor.name_), info_(descriptor.info_),
      props_(descriptor.props_), curves_(descriptor.curves_)
{
    // The copied set still says it is a descriptor, so only its type string is changed.
    props_.setString(kOfxPropType, 0, kOfxTypeParameterInstance);
    // The default is read again from the copied properties, so a default the plug-in changed
    // during Describe takes effect.
    current_ = defaultValue();
    // A negative parametric dimension is clamped to 0, so the cast to size_t cannot turn it into
    // an enormous list size.
    if (type_ == kOfxParamTypeParametric) {
        // Every curve exists up front, so reads from render threads never resize the list.
        curves_.resize(static_cast<size_t>(std::max(0, props_.getInt(kOfxParamPropParametricDimension))));
    }
}

// Valueless types (push button, group, page, parametric) get an empty ParamValue. String-valued
// types fill text. Integer-valued types, including boolean and choice, are widened to doubles so
// that every numeric value shares one representation; for example, an Integer2D default of {3, 4}
// becomes numbers {3.0, 4.0}.
ParamValue Param::defaultValue() const
{
    if (!hasValue()) {
        return ParamValue();
    }
    if (info_.valueType == PropertyType::String) {
        return ParamValue::of(props_.getString(kOfxParamPropDefault));
    }
    if (info_.valueType == PropertyType::Int) {
        std::vector<double> numbers;
        for (int v : props_.getInts(kOfxParamPropDefault)) {
            numbers.push_back(v);
        }
        return ParamValue::of(numbers);
    }
    return ParamValue::of(props_.getDoubles(kOfxParamPropDefault));
}

// Only double-valued types (double, 2D, 3D, RGB, RGBA) blend between keys; integer, boolean,
// choice and string values hold the earlier key.
bool Param::interpolates() const
{
    return info_.valueType == PropertyType::Double;
}

// Example with keys 0 → {0} and 10 → {10}: valueAt(4) finds key 10 by lower_bound, which is
// neither exact nor first, so the previous key is 0, t = 0.4, and the result is {4}. Times before
// the first key or after the last one return that key's value.
ParamValue Param::valueAt(double time) const
{
    if (keys_.empty()) {
        return current_;
    }
    auto next = keys_.lower_bound(time);
    // Past the last key, the last key's value is held.
    if (next == keys_.end()) {
        return std::prev(next)->second;
    }
    // An exact hit returns the key itself. A time before the first key returns the first key,
    // since there is nothing to blend with.
    if (next->first == time || next == keys_.begin()) {
        return next->second;
    }
    auto previous = std::prev(next);
    if (!interpolates()) {
        return previous->second;
    }
    const double t = (time - previous->first) / (next->first - previous->first);
    // Only the numbers are blended; text comes from the earlier key. Both keys are indexed up to
    // the earlier key's size.
    ParamValue result = previous->second;
    for (size_t i = 0; i < result.numbers.size(); ++i) {
        result.numbers[i] += t * (next->second.numbers[i] - previous->second.numbers[i]);
    }
    return result;
}

void Param::setValue(const ParamValue& value)
{
    // With no keys left, valueAt returns current_ at every time.
    keys_.clear();
    current_ = value;
}

void Param::setValueAtTime(double time, const ParamValue& value)
{
    keys_[time] = value;
    // valueAt finds the key just written, so current_ becomes that value and value() reports the
    // latest edit.
    current_ = valueAt(time);
}

void Param::edit(double time, const ParamValue& value)
{
    if (keys_.empty()) {
        setValue(value);
    } else {
        setValueAtTime(time, value);
    }
}

// The slope per unit time of the segment after `time`, shaped like current_. It is zero with fewer
// than two keys, before the first key and at or after the last one. Example with keys 0 → {0} and
// 10 → {20}: derivativeAt(3) gives {2}.
ParamValue Param::derivativeAt(double time) const
{
    ParamValue result = ParamValue::of(std::vector<double>(current_.numbers.size(), 0.0));
    if (keys_.size() < 2) {
        return result;
    }
    // upper_bound selects the first key strictly after `time`, so at an exact key time the slope
    // of the following segment is used.
    auto next = keys_.upper_bound(time);
    if (next == keys_.begin() || next == keys_.end()) {
        return result;
    }
    auto previous = std::prev(next);
    for (size_t i = 0; i < result.numbers.size(); ++i) {
        result.numbers[i] = (next->second.numbers[i] - previous->second.numbers[i]) / (next->first - previous->first);
    }
    return result;
}

ParamValue Param::integral(double time1, double time2) const
{
    // The curve is piecewise linear between keys, so the trapezoid rule over
    // the key times inside the interval is exact.
    std::vector<double> times = {time1};
    // Example with keys 0 → {0} and 10 → {10}: integral(0, 10) has no interior keys and gives 0.5
    // * (0 + 10) * 10 = 50. Outside the keys the value is flat, which the trapezoids also
    // reproduce.
    for (const auto& key : keys_) {
        if (key.first > time1 && key.first < time2) {
            times.push_back(key.first);
        }
    }
    times.push_back(time2);
    // The result is sized from current_, so it has as many components as the current value.
    ParamValue result = ParamValue::of(std::vector<double>(current_.numbers.size(), 0.0));
    for (size_t k = 1; k < times.size(); ++k) {
        const ParamValue a = valueAt(times[k - 1]);
        const ParamValue b = valueAt(times[k]);
        for (size_t i = 0; i < result.numbers.size(); ++i) {
            result.numbers[i] += 0.5 * (a.numbers[i] + b.numbers[i]) * (times[k] - times[k - 1]);
        }
    }
    return result;
}

// Keys are copied only when no range is given or when their time lies inside it, bounds included,
// and each is shifted by offset. For example, range [0, 10] with offset 5 maps keys at 0 and 12 to
// a single key at 5. The current value and the curves are copied unconditionally.
void Param::copyFrom(const Param& other, double offset, const OfxRangeD* range)
{
    current_ = other.current_;
    keys_.clear();
    for (const auto& [time, value] : other.keys_) {
        if (range == nullptr || (time >= range->min && time <= range->max)) {
            keys_[time + offset] = value;
        }
    }
    curves_ = other.curves_;
}

// at() throws std::out_of_range for a curve index outside the list. The points are searched with
// lower_bound, so they must be sorted by position. Positions outside the points clamp to the end
// values. Example with (0, 0) and (1, 2): position 0.25 gives 0.5.
double Param::curveValue(int curve, double position) const
{
    const auto& points = curves_.at(static_cast<size_t>(curve));
    if (points.empty()) {
        return position;  // the default curve is the identity
    }
    if (position <= points.front().first) {
        return points.front().second;
    }
    if (position >= points.back().first) {
        return points.back().second;
    }
    auto next = std::lower_bound(points.begin(), points.end(), position,
                                 [](const ControlPoint& p, double x) { return p.first < x; });
    auto previous = std::prev(next);
    const double t = (position - previous->first) / (next->first - previous->first);
    return previous->second + t * (next->second - previous->second);
}

}  // namespace host
}  // namespace vitrel
