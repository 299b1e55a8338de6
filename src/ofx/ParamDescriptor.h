#pragma once

// Parameter descriptors, defined inside describe-in-context through
// ParamSetDescriptor (which owns them). A descriptor whose kind the host
// does not offer (parametric parameters without the parametric suite) is
// inert: isDefined() is false and its setters do nothing, so that the rest
// of the description still succeeds.

#include <initializer_list>
#include <string>

#include "ofx/OfxApi.h"
#include "ofx/PropertySet.h"
#include "ofx/Types.h"

namespace OFX {

class GroupParamDescriptor;

class ParamDescriptor {
public:
    ParamDescriptor(const std::string& name, ParamTypeEnum type, OfxPropertySetHandle props);
    virtual ~ParamDescriptor() = default;
    ParamDescriptor(const ParamDescriptor&) = delete;
    ParamDescriptor& operator=(const ParamDescriptor&) = delete;

    const std::string& getName() const { return name_; }
    ParamTypeEnum getType() const { return type_; }
    const PropertySet& getPropertySet() const { return props_; }
    bool isDefined() const { return props_.isValid(); }

    void setLabel(const std::string& label);
    void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
    void setHint(const std::string& hint);
    std::string getHint() const;
    void setScriptName(const std::string& name);
    void setIsSecret(bool secret);
    void setEnabled(bool enabled);
    void setParent(const GroupParamDescriptor& group);

protected:
    void setInt(const char* name, int value, int index = 0);
    void setDouble(const char* name, double value, int index = 0);
    void setString(const char* name, const std::string& value, int index = 0);
    // Sets indices 0, 1, ... of a multi-dimensional property.
    void setDoubles(const char* name, std::initializer_list<double> values);
    // For properties that older hosts do not know.
    void trySetString(const char* name, const std::string& value, int index = 0);

private:
    std::string name_;
    ParamTypeEnum type_;
    PropertySet props_;
};

// Parameters that hold a value.
class ValueParamDescriptor : public ParamDescriptor {
public:
    using ParamDescriptor::ParamDescriptor;
    void setAnimates(bool animates);
    void setEvaluateOnChange(bool evaluate);
    void setIsPersistant(bool persistant);
};

// What the one-, two- and three-dimensional double parameters share.
class DoubleValuedParamDescriptor : public ValueParamDescriptor {
public:
    using ValueParamDescriptor::ValueParamDescriptor;
    void setIncrement(double increment);
    void setDigits(int digits);
    void setDoubleType(DoubleTypeEnum type);
};

class DoubleParamDescriptor : public DoubleValuedParamDescriptor {
public:
    DoubleParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(double value);
    void setRange(double min, double max);
    void setDisplayRange(double min, double max);
};

class IntParamDescriptor : public ValueParamDescriptor {
public:
    IntParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(int value);
    void setRange(int min, int max);
    void setDisplayRange(int min, int max);
};

class BooleanParamDescriptor : public ValueParamDescriptor {
public:
    BooleanParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(bool value);
};

class ChoiceParamDescriptor : public ValueParamDescriptor {
public:
    ChoiceParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    // Appends an option. A non-empty label is also added to the hint as a
    // line "option: label"; the first such line is set off by an empty line.
    void appendOption(const std::string& option, const std::string& label = std::string());
    void setDefault(int index);
    int getNOptions() const;
    // Removes every option and the hint's option lines, so that options
    // appended afterwards do not repeat them.
    void resetOptions();
};

class StringParamDescriptor : public ValueParamDescriptor {
public:
    StringParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(const std::string& value);
    void setStringType(StringTypeEnum type);
    // For file paths: whether the file must exist (false allows new names).
    void setFilePathExists(bool mustExist);
};

class RGBParamDescriptor : public ValueParamDescriptor {
public:
    RGBParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(double r, double g, double b);
};

class RGBAParamDescriptor : public ValueParamDescriptor {
public:
    RGBAParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(double r, double g, double b, double a);
};

class Double2DParamDescriptor : public DoubleValuedParamDescriptor {
public:
    Double2DParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(double x, double y);
    void setRange(double minX, double minY, double maxX, double maxY);
    void setDisplayRange(double minX, double minY, double maxX, double maxY);
    void setDefaultCoordinateSystem(CoordinateSystemEnum system);
    void setDimensionLabels(const std::string& x, const std::string& y);
};

class Double3DParamDescriptor : public DoubleValuedParamDescriptor {
public:
    Double3DParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(double x, double y, double z);
    void setRange(double minX, double minY, double minZ, double maxX, double maxY, double maxZ);
    void setDisplayRange(double minX, double minY, double minZ, double maxX, double maxY, double maxZ);
    void setDimensionLabels(const std::string& x, const std::string& y, const std::string& z);
};

class PushButtonParamDescriptor : public ParamDescriptor {
public:
    PushButtonParamDescriptor(const std::string& name, OfxPropertySetHandle props);
};

class GroupParamDescriptor : public ParamDescriptor {
public:
    GroupParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setOpen(bool open);
};

class PageParamDescriptor : public ParamDescriptor {
public:
    PageParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    // Appends a parameter to the page's children, in call order; an undefined one is left out.
    void addChild(const ParamDescriptor& child);

private:
    int children_ = 0;
};

class ParametricParamDescriptor : public ValueParamDescriptor {
public:
    // `handle` is the descriptor's parameter handle, used to add control
    // points through the parametric suite; null for an inert descriptor.
    ParametricParamDescriptor(const std::string& name, OfxParamHandle handle, OfxPropertySetHandle props);
    void setDimension(int curves);
    void setRange(double min, double max);
    void setDimensionLabel(const std::string& label, int curve);
    void setUIColour(int curve, const OfxRGBColourD& colour);
    // Adds a control point to the default curve.
    void addControlPoint(int curve, double time, double key, double value, bool addAnimationKey);

private:
    OfxParamHandle handle_;
};

}  // namespace OFX
