// The kind names a definition document uses, read into enums once so that
// code switches on them instead of comparing text.
#include "definition/XMLEffectDefinition.h"

#include <cstddef>
#include <utility>

namespace vitrel {

namespace {

// Walks the table in order and compares exactly, so case matters and the first matching entry
// wins. Any text not in the table, an empty string included, gives `unsupported`.
template <typename Kind, std::size_t N>
Kind kindFromText(const std::pair<const char*, Kind> (&names)[N], const std::string& text, Kind unsupported)
{
    for (const auto& [name, kind] : names)
        if (text == name) return kind;
    return unsupported;
}

}  // namespace

XMLEffectDefinition::ParameterKind XMLEffectDefinition::parameterKindFromText(const std::string& type)
{
    // The table is built once, on the first call. "double" and "float" both give Double, so later
    // code handles either spelling the same way. Any type text not listed here becomes Unsupported
    // rather than an error.
    static const std::pair<const char*, ParameterKind> names[] = {
        {"double", ParameterKind::Double},
        {"float", ParameterKind::Double},
        {"int", ParameterKind::Int},
        {"bool", ParameterKind::Bool},
        {"string", ParameterKind::String},
        {"filepath", ParameterKind::FilePath},
        {"pushbutton", ParameterKind::PushButton},
        {"curve", ParameterKind::Curve},
        {"choice", ParameterKind::Choice},
        {"color", ParameterKind::Color},
        {"color_rgba", ParameterKind::ColorRGBA},
        {"vec2", ParameterKind::Vec2},
        {"vec3", ParameterKind::Vec3},
        {"vec4", ParameterKind::Vec4},
    };
    // Example: "Float" differs in case from "float", so it matches no entry and gives Unsupported.
    return kindFromText(names, type, ParameterKind::Unsupported);
}

XMLEffectDefinition::IdentityOperator XMLEffectDefinition::identityOperatorFromText(const std::string& name)
{
    // The operator names must match exactly, so "LessThan" or "less_than" give Unsupported.
    static const std::pair<const char*, IdentityOperator> names[] = {
        {"lessThan", IdentityOperator::LessThan},
        {"lessEqual", IdentityOperator::LessEqual},
        {"greaterThan", IdentityOperator::GreaterThan},
        {"greaterEqual", IdentityOperator::GreaterEqual},
        {"equal", IdentityOperator::Equal},
        {"notEqual", IdentityOperator::NotEqual},
    };
    return kindFromText(names, name, IdentityOperator::Unsupported);
}

}  // namespace vitrel
