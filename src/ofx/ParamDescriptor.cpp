/*
 * Writes a parameter's description onto the host property set that each descriptor wraps. Every
 * public setter funnels into the protected setInt, setDouble, setString or trySetString, and each
 * of these checks isDefined first, so a descriptor built on a null property set ignores every
 * call. The typed subclasses map their arguments onto OFX property names. Multi-dimensional values
 * are written one index at a time through setDoubles. Choice options go through the Private
 * helpers, pages count their children in children_, and parametric control points go through the
 * host's parametric suite.
 */
#include "ofx/ParamDescriptor.h"

#include "ofx/ChoiceOptions.h"
#include "ofx/Exceptions.h"
#include "ofx/Suites.h"

namespace OFX {

// Only stores the arguments and makes no host call. The props handle may be null, as
// defineParametricParam passes when the host lacks the parametric suite, and isDefined then stays
// false for the descriptor's lifetime.
ParamDescriptor::ParamDescriptor(const std::string& name, ParamTypeEnum type, OfxPropertySetHandle props)
    : name_(name), type_(type), props_(props)
{}

void ParamDescriptor::setInt(const char* name, int value, int index)
{
    // This guard and its three siblings below keep an inert descriptor from touching the host;
    // public setters carry no guard of their own.
    if (isDefined()) props_.setInt(name, value, index);
}

void ParamDescriptor::setDouble(const char* name, double value, int index)
{
    if (isDefined()) props_.setDouble(name, value, index);
}

void ParamDescriptor::setString(const char* name, const std::string& value, int index)
{
    if (isDefined()) props_.setString(name, value, index);
}

void ParamDescriptor::setDoubles(const char* name, std::initializer_list<double> values)
{
    // Indices follow list order, so {minX, minY} writes minX at index 0 and minY at index 1; each
    // setDouble call repeats the isDefined check.
    int index = 0;
    for (double value : values) setDouble(name, value, index++);
}

void ParamDescriptor::trySetString(const char* name, const std::string& value, int index)
{
    // Goes through PropertySet::trySetString rather than setString, for properties a host may not
    // know (see the declaration).
    if (isDefined()) props_.trySetString(name, value, index);
}

void ParamDescriptor::setLabel(const std::string& label)
{
    setString(kOfxPropLabel, label);
}

void ParamDescriptor::setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel)
{
    // The three labels are written in this order, each with its own isDefined check.
    setString(kOfxPropLabel, label);
    setString(kOfxPropShortLabel, shortLabel);
    setString(kOfxPropLongLabel, longLabel);
}

void ParamDescriptor::setHint(const std::string& hint)
{
    setString(kOfxParamPropHint, hint);
}

std::string ParamDescriptor::getHint() const
{
    // An inert descriptor yields an empty string without reading props_; otherwise getStringOr
    // receives "" as its fallback.
    return isDefined() ? props_.getStringOr(kOfxParamPropHint, "") : std::string();
}

void ParamDescriptor::setScriptName(const std::string& name)
{
    setString(kOfxParamPropScriptName, name);
}

void ParamDescriptor::setIsSecret(bool secret)
{
    // Boolean properties are stored as the ints 1 and 0; setEnabled, the ValueParamDescriptor
    // flags, BooleanParamDescriptor::setDefault and setFilePathExists do the same.
    setInt(kOfxParamPropSecret, secret ? 1 : 0);
}

void ParamDescriptor::setEnabled(bool enabled)
{
    setInt(kOfxParamPropEnabled, enabled ? 1 : 0);
}

void ParamDescriptor::setParent(const GroupParamDescriptor& group)
{
    // The parent is named, not referenced by handle, so the group's getName must match the name it
    // was defined under.
    setString(kOfxParamPropParent, group.getName());
}

void ValueParamDescriptor::setAnimates(bool animates)
{
    setInt(kOfxParamPropAnimates, animates ? 1 : 0);
}

void ValueParamDescriptor::setEvaluateOnChange(bool evaluate)
{
    setInt(kOfxParamPropEvaluateOnChange, evaluate ? 1 : 0);
}

void ValueParamDescriptor::setIsPersistant(bool persistant)
{
    setInt(kOfxParamPropPersistant, persistant ? 1 : 0);
}

void DoubleValuedParamDescriptor::setIncrement(double increment)
{
    // Increment, digits and double type apply to the 1D, 2D and 3D double descriptors alike, since
    // all three derive from this class.
    setDouble(kOfxParamPropIncrement, increment);
}

void DoubleValuedParamDescriptor::setDigits(int digits)
{
    setInt(kOfxParamPropDigits, digits);
}

void DoubleValuedParamDescriptor::setDoubleType(DoubleTypeEnum type)
{
    // The enum is turned into its OFX string by doubleTypeToString before it is stored.
    setString(kOfxParamPropDoubleType, doubleTypeToString(type));
}

// Double

DoubleParamDescriptor::DoubleParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : DoubleValuedParamDescriptor(name, eDoubleParam, props)
{}

void DoubleParamDescriptor::setDefault(double value)
{
    setDouble(kOfxParamPropDefault, value);
}

void DoubleParamDescriptor::setRange(double min, double max)
{
    // Min is written before max, and the values are passed on unchecked; setDisplayRange below
    // follows the same order.
    setDouble(kOfxParamPropMin, min);
    setDouble(kOfxParamPropMax, max);
}

void DoubleParamDescriptor::setDisplayRange(double min, double max)
{
    setDouble(kOfxParamPropDisplayMin, min);
    setDouble(kOfxParamPropDisplayMax, max);
}

// Int

IntParamDescriptor::IntParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ValueParamDescriptor(name, eIntParam, props)
{}

void IntParamDescriptor::setDefault(int value)
{
    // Same property name as the double version, but stored with setInt, so the host receives an
    // integer default.
    setInt(kOfxParamPropDefault, value);
}

void IntParamDescriptor::setRange(int min, int max)
{
    setInt(kOfxParamPropMin, min);
    setInt(kOfxParamPropMax, max);
}

void IntParamDescriptor::setDisplayRange(int min, int max)
{
    setInt(kOfxParamPropDisplayMin, min);
    setInt(kOfxParamPropDisplayMax, max);
}

// Boolean

BooleanParamDescriptor::BooleanParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ValueParamDescriptor(name, eBooleanParam, props)
{}

void BooleanParamDescriptor::setDefault(bool value)
{
    setInt(kOfxParamPropDefault, value ? 1 : 0);
}

// Choice

ChoiceParamDescriptor::ChoiceParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ValueParamDescriptor(name, eChoiceParam, props)
{}

void ChoiceParamDescriptor::appendOption(const std::string& option, const std::string& label)
{
    // The option and label are handed to Private::appendChoiceOption together with the whole
    // property set, because the hint lines described in the header live in another property.
    if (isDefined()) Private::appendChoiceOption(getPropertySet(), option, label);
}

void ChoiceParamDescriptor::setDefault(int index)
{
    // The default is an option index, so it counts the options in the order appendOption added
    // them.
    setInt(kOfxParamPropDefault, index);
}

int ChoiceParamDescriptor::getNOptions() const
{
    // An inert descriptor reports 0 options; otherwise the count comes from
    // Private::choiceOptionCount.
    return isDefined() ? Private::choiceOptionCount(getPropertySet()) : 0;
}

void ChoiceParamDescriptor::resetOptions()
{
    // Does nothing on an inert descriptor; otherwise Private::resetChoiceOptions works on the
    // property set.
    if (isDefined()) Private::resetChoiceOptions(getPropertySet());
}

// String

StringParamDescriptor::StringParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ValueParamDescriptor(name, eStringParam, props)
{}

void StringParamDescriptor::setDefault(const std::string& value)
{
    setString(kOfxParamPropDefault, value);
}

void StringParamDescriptor::setStringType(StringTypeEnum type)
{
    // The string type is stored as the OFX string that stringTypeToString returns for the enum.
    setString(kOfxParamPropStringMode, stringTypeToString(type));
}

void StringParamDescriptor::setFilePathExists(bool mustExist)
{
    setInt(kOfxParamPropStringFilePathExists, mustExist ? 1 : 0);
}

// Colours

RGBParamDescriptor::RGBParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ValueParamDescriptor(name, eRGBParam, props)
{}

void RGBParamDescriptor::setDefault(double r, double g, double b)
{
    // Components land at indices 0, 1 and 2 in r, g, b order; the RGBA version below adds alpha at
    // index 3.
    setDoubles(kOfxParamPropDefault, {r, g, b});
}

RGBAParamDescriptor::RGBAParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ValueParamDescriptor(name, eRGBAParam, props)
{}

void RGBAParamDescriptor::setDefault(double r, double g, double b, double a)
{
    setDoubles(kOfxParamPropDefault, {r, g, b, a});
}

// 2D

Double2DParamDescriptor::Double2DParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : DoubleValuedParamDescriptor(name, eDouble2DParam, props)
{}

void Double2DParamDescriptor::setDefault(double x, double y)
{
    setDoubles(kOfxParamPropDefault, {x, y});
}

void Double2DParamDescriptor::setRange(double minX, double minY, double maxX, double maxY)
{
    // Arguments arrive as the minimum pair, then the maximum pair: setRange(0, 0, 1, 1) writes Min
    // = {0, 0} and Max = {1, 1}.
    setDoubles(kOfxParamPropMin, {minX, minY});
    setDoubles(kOfxParamPropMax, {maxX, maxY});
}

void Double2DParamDescriptor::setDisplayRange(double minX, double minY, double maxX, double maxY)
{
    setDoubles(kOfxParamPropDisplayMin, {minX, minY});
    setDoubles(kOfxParamPropDisplayMax, {maxX, maxY});
}

void Double2DParamDescriptor::setDefaultCoordinateSystem(CoordinateSystemEnum system)
{
    // Uses trySetString, the path for properties a host may not know.
    trySetString(kOfxParamPropDefaultCoordinateSystem, coordinateSystemToString(system));
}

void Double2DParamDescriptor::setDimensionLabels(const std::string& x, const std::string& y)
{
    // Dimension labels are one property indexed by dimension: x at 0 and y at 1.
    setString(kOfxParamPropDimensionLabel, x, 0);
    setString(kOfxParamPropDimensionLabel, y, 1);
}

// 3D

Double3DParamDescriptor::Double3DParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : DoubleValuedParamDescriptor(name, eDouble3DParam, props)
{}

void Double3DParamDescriptor::setDefault(double x, double y, double z)
{
    setDoubles(kOfxParamPropDefault, {x, y, z});
}

void Double3DParamDescriptor::setRange(double minX, double minY, double minZ, double maxX, double maxY, double maxZ)
{
    // Same layout as the 2D version with a third index: min and max each get {x, y, z} at indices
    // 0 to 2.
    setDoubles(kOfxParamPropMin, {minX, minY, minZ});
    setDoubles(kOfxParamPropMax, {maxX, maxY, maxZ});
}

void Double3DParamDescriptor::setDisplayRange(double minX, double minY, double minZ, double maxX, double maxY,
                                              double maxZ)
{
    setDoubles(kOfxParamPropDisplayMin, {minX, minY, minZ});
    setDoubles(kOfxParamPropDisplayMax, {maxX, maxY, maxZ});
}

void Double3DParamDescriptor::setDimensionLabels(const std::string& x, const std::string& y, const std::string& z)
{
    setString(kOfxParamPropDimensionLabel, x, 0);
    setString(kOfxParamPropDimensionLabel, y, 1);
    setString(kOfxParamPropDimensionLabel, z, 2);
}

// Push button, group, page

PushButtonParamDescriptor::PushButtonParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ParamDescriptor(name, ePushButtonParam, props)
{}

GroupParamDescriptor::GroupParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ParamDescriptor(name, eGroupParam, props)
{}

void GroupParamDescriptor::setOpen(bool open)
{
    // There is no protected trySetInt, so the property set is called directly and the isDefined
    // guard is repeated here.
    if (isDefined()) getPropertySet().trySetInt(kOfxParamPropGroupOpen, open ? 1 : 0);
}

PageParamDescriptor::PageParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ParamDescriptor(name, ePageParam, props)
{}

void PageParamDescriptor::addChild(const ParamDescriptor& child)
{
    // A parameter the host could not define is no child of any page.
    if (!child.isDefined()) return;
    // children_ is the next free index: the first child goes to index 0, the second to 1. A
    // skipped undefined child does not use up an index, and adding the same child twice stores it
    // at two indices.
    setString(kOfxParamPropPageChild, child.getName(), children_);
    ++children_;
}

// Parametric

ParametricParamDescriptor::ParametricParamDescriptor(const std::string& name, OfxParamHandle handle,
                                                     OfxPropertySetHandle props)
    : ValueParamDescriptor(name, eParametricParam, props), handle_(handle)
{}

void ParametricParamDescriptor::setDimension(int curves)
{
    // The curve count given here sets how many curves the per-curve label and colour indices
    // address.
    setInt(kOfxParamPropParametricDimension, curves);
}

void ParametricParamDescriptor::setRange(double min, double max)
{
    setDoubles(kOfxParamPropParametricRange, {min, max});
}

void ParametricParamDescriptor::setDimensionLabel(const std::string& label, int curve)
{
    setString(kOfxParamPropDimensionLabel, label, curve);
}

void ParametricParamDescriptor::setUIColour(int curve, const OfxRGBColourD& colour)
{
    // The colour property is flat, with three entries per curve: curve 2 writes r, g and b at
    // indices 6, 7 and 8.
    setDouble(kOfxParamPropParametricUIColour, colour.r, curve * 3);
    setDouble(kOfxParamPropParametricUIColour, colour.g, curve * 3 + 1);
    setDouble(kOfxParamPropParametricUIColour, colour.b, curve * 3 + 2);
}

void ParametricParamDescriptor::addControlPoint(int curve, double time, double key, double value, bool addAnimationKey)
{
    const OfxParametricParameterSuiteV1* suite = Private::suites().parametric;
    // Returns silently for an inert descriptor, a missing parametric suite or a null handle; only
    // a failure reported by the host throws.
    if (!isDefined() || !suite || !handle_) return;
    const OfxStatus status = suite->parametricParamAddControlPoint(handle_, curve, time, key, value, addAnimationKey);
    if (status != kOfxStatOK) {
        // The exception carries the host's status and the parameter's name.
        throw Exception::Suite(status, "parametricParamAddControlPoint failed for '" + getName() + "'");
    }
}

}  // namespace OFX
