#pragma once

#include <cstdint>
#include <string>

namespace vitrel {

// The value of one effect parameter as it travels between the render engine,
// identity conditions and presets: a double, int, bool, text or a vector of
// two to four doubles (colours travel as vec3 RGB or vec4 RGBA, choices as
// the int index of the option). Every accessor answers for every kind,
// converting where that makes sense and giving a neutral value otherwise.
// Numbers are read and written in the C locale whatever the host has set.
class ParameterValue {
public:
    enum class Type : int { Double = 0, Int = 1, Bool = 2, String = 3, Vec2 = 4, Vec3 = 5, Vec4 = 6 };

    ParameterValue();
    ParameterValue(double value);
    ParameterValue(int value);
    ParameterValue(bool value);
    ParameterValue(const std::string& value);
    ParameterValue(const char* value);
    ParameterValue(double x, double y);
    ParameterValue(double x, double y, double z);
    ParameterValue(double x, double y, double z, double w);

    // asInt truncates reals toward zero, saturating at the int range (NaN gives 0).
    double asDouble() const;
    int asInt() const;
    bool asBool() const;
    float asFloat() const;
    std::string asString() const;

    // The leading components of a vector kind; zeros for the other kinds.
    void asVec2(float& x, float& y) const;
    void asVec3(float& x, float& y, float& z) const;
    void asVec4(float& x, float& y, float& z, float& w) const;

    // "double", "int", "bool", "string", "vec2", "vec3" or "vec4".
    std::string getType() const;
    Type type() const { return type_; }

private:
    Type type_ = Type::Double;
    union Scalar {
        double d;
        std::int32_t i;
        bool b;
    } scalar_{0.0};
    std::string text_;
    double components_[4] = {0.0, 0.0, 0.0, 0.0};
};

}  // namespace vitrel
