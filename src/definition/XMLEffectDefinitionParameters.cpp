// The parameters section of XMLEffectDefinition.
#include "definition/XMLEffectDefinition.h"

#include "definition/XMLNumbers.h"

#include <pugixml.hpp>

#include <stdexcept>
#include <string_view>

namespace vitrel {

namespace {

using ParameterKind = XMLEffectDefinition::ParameterKind;

// Names given to the entries of a `default` list, by parameter kind. vec3
// components are x, y, z because parameter creation looks them up by those
// names.
std::vector<std::string> listComponentNames(ParameterKind kind)
{
    // The default branch covers Vec4 and ColorRGBA, so a vec4 read from a list gets components
    // named r, g, b, a rather than x, y, z, w.
    switch (kind) {
    case ParameterKind::Color: return {"r", "g", "b"};
    case ParameterKind::Vec2: return {"x", "y"};
    case ParameterKind::Vec3: return {"x", "y", "z"};
    default: return {"r", "g", "b", "a"};
    }
}

// The first `count` numbers of a min or max list; an absent or empty list
// gives none. Later entries are not kept, but each must still be a number.
std::vector<double> readNumberList(const pugi::xml_attribute& attribute, std::size_t count, const char* listName,
                                   const std::string& parameterName)
{
    // Example with count 3: min="0,0.5,1,2" gives {0, 0.5, 1}, and the 2 is checked but dropped.
    // min="0,abc" throws at "abc" even though that entry would have been kept.
    std::vector<double> numbers;
    const char* text = attribute.as_string();
    // as_string gives an empty text for an absent attribute, so an absent list and an empty one
    // both give no numbers and never reach the comma reader.
    if (*text == '\0') return numbers;
    XMLNumbers::CommaList entries(text);
    for (std::string_view entry; entries.next(entry);) {
        const double number = XMLNumbers::readListNumber(entry, listName, parameterName);
        if (numbers.size() < count) numbers.push_back(number);
    }
    return numbers;
}

}  // namespace

void XMLEffectDefinition::parseParameters(const pugi::xml_node& parameters)
{
    for (pugi::xml_node parameter : parameters.children("parameter")) {
        ParameterDef def;
        def.name = parameter.attribute("name").as_string();
        def.type = parameter.attribute("type").as_string();
        def.label = parameter.attribute("label").as_string();
        def.hint = parameter.attribute("hint").as_string();
        // A missing name or type throws and stops the whole parse. A missing label quietly becomes
        // the name.
        if (def.name.empty()) throw std::runtime_error("Parameter must have a name attribute");
        if (def.type.empty()) throw std::runtime_error("Parameter must have a type attribute");
        if (def.label.empty()) def.label = def.name;
        def.resDependent = parameter.attribute("res_dependent").as_string("none");

        // def.type keeps the text as written, while def.kind is what the switch and later code
        // use. An unknown type is still stored as a record with no defaults read.
        def.kind = parameterKindFromText(def.type);

        switch (def.kind) {
        case ParameterKind::Double:
        case ParameterKind::Int:
            // Int values are read as doubles here too. min and max fall back to 0 and 1, and the
            // display range copies them after they are read. Example: min="2" with no displayMin
            // gives displayMin 2.
            def.defaultValue = XMLNumbers::readDouble(parameter.attribute("default"), 0.0);
            def.minValue = XMLNumbers::readDouble(parameter.attribute("min"), 0.0);
            def.maxValue = XMLNumbers::readDouble(parameter.attribute("max"), 1.0);
            def.displayMin = XMLNumbers::readDouble(parameter.attribute("displayMin"), def.minValue);
            def.displayMax = XMLNumbers::readDouble(parameter.attribute("displayMax"), def.maxValue);
            def.increment = XMLNumbers::readDouble(parameter.attribute("inc"), 0.1);
            break;
        // An absent default gives false.
        case ParameterKind::Bool: def.defaultBool = parameter.attribute("default").as_bool(false); break;
        case ParameterKind::String: def.defaultString = parameter.attribute("default").as_string(); break;
        case ParameterKind::FilePath:
            def.defaultString = parameter.attribute("default").as_string();
            def.mustExist = parameter.attribute("mustexist").as_bool(false);
            break;
        case ParameterKind::Curve:
            def.defaultShape = parameter.attribute("default_shape").as_string("linear");
            def.curveBackground = parameter.attribute("curve_background").as_int(0);
            break;
        case ParameterKind::Choice:
            // The choice default is read as a number and is not checked against the option values.
            def.defaultValue = XMLNumbers::readDouble(parameter.attribute("default"), 0.0);
            // Options are kept in document order, and duplicate values are kept. A missing value
            // throws, and a missing label becomes the value.
            for (pugi::xml_node option : parameter.children("option")) {
                ParameterOptionDef optionDef;
                optionDef.value = option.attribute("value").as_string();
                if (optionDef.value.empty()) throw std::runtime_error("Option must have a value attribute");
                optionDef.label = option.attribute("label").as_string();
                if (optionDef.label.empty()) optionDef.label = optionDef.value;
                def.options.push_back(std::move(optionDef));
            }
            break;
        // "color_rgba" reads its components like "vec4", so a document can
        // give its defaults.
        case ParameterKind::Color:
        case ParameterKind::ColorRGBA:
        case ParameterKind::Vec2:
        case ParameterKind::Vec3:
        case ParameterKind::Vec4: parseComponents(parameter, def); break;
        case ParameterKind::PushButton:
        case ParameterKind::Unsupported: break;
        }

        // A repeated name is kept as a second record; lookups by name then
        // find the later one.
        parameterIndex_[def.name] = parameters_.size();
        // The index entry above was taken from the size before this push, so it equals the new
        // record's position.
        parameters_.push_back(std::move(def));
    }
}

// A parameter's components come from one of two forms: explicit component children or comma lists
// in the default, min and max attributes.
void XMLEffectDefinition::parseComponents(const pugi::xml_node& parameter, ParameterDef& def)
{
    // If even one component child exists, only the children are read, and any default, min or max
    // list attributes are ignored. Children may use any names and get an increment of 0.01 unless
    // inc says otherwise.
    if (parameter.child("component")) {
        for (pugi::xml_node component : parameter.children("component")) {
            ParameterComponentDef componentDef;
            componentDef.name = component.attribute("name").as_string();
            if (componentDef.name.empty()) throw std::runtime_error("Component must have a name attribute");
            componentDef.defaultValue = XMLNumbers::readDouble(component.attribute("default"), 0.0);
            componentDef.minValue = XMLNumbers::readDouble(component.attribute("min"), 0.0);
            componentDef.maxValue = XMLNumbers::readDouble(component.attribute("max"), 1.0);
            componentDef.increment = XMLNumbers::readDouble(component.attribute("inc"), 0.01);
            def.components.push_back(std::move(componentDef));
        }
        return;
    }

    pugi::xml_attribute defaults = parameter.attribute("default");
    // Without a default list no components are made, even when min or max lists are present.
    if (!defaults) return;
    const std::vector<std::string> names = listComponentNames(def.kind);
    // Both bound lists are fully checked before any default entry is read, so a bad min or max
    // entry throws even if the default list is fine.
    const std::vector<double> minimums = readNumberList(parameter.attribute("min"), names.size(), "min", def.name);
    const std::vector<double> maximums = readNumberList(parameter.attribute("max"), names.size(), "max", def.name);

    // Entries beyond the components the kind holds are not read.
    XMLNumbers::CommaList defaultEntries(defaults.as_string());
    std::string_view entry;
    // Example for vec2 with default="0.5,0.25,9" and min="0": x gets 0.5 with min 0 and max 1, y
    // gets 0.25 with min 0 and max 1, and the 9 is ignored. default="0.5" on a vec3 gives only x.
    // default="" holds one empty entry, which throws.
    for (std::size_t i = 0; i < names.size() && defaultEntries.next(entry); ++i) {
        ParameterComponentDef componentDef;
        componentDef.name = names[i];
        componentDef.defaultValue = XMLNumbers::readListNumber(entry, "default", def.name);
        componentDef.minValue = i < minimums.size() ? minimums[i] : 0.0;
        componentDef.maxValue = i < maximums.size() ? maximums[i] : 1.0;
        def.components.push_back(std::move(componentDef));
    }
}

}  // namespace vitrel
