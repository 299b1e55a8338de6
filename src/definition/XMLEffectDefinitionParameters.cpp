// The parameters and ui sections of XMLEffectDefinition.
#include "definition/XMLEffectDefinition.h"

#include "framework/Logger.h"

#include <pugixml.hpp>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <stdexcept>

namespace {

bool isNumericType(const std::string& type)
{
    return type == "double" || type == "float" || type == "int";
}

bool hasComponents(const std::string& type)
{
    return type == "color" || type == "vec2" || type == "vec3" || type == "vec4" || type == "color_rgba";
}

// Names given to the entries of a `default` list, by parameter type. vec3
// components are x, y, z because parameter creation looks them up by those
// names.
std::vector<std::string> listComponentNames(const std::string& type)
{
    if (type == "color") return {"r", "g", "b"};
    if (type == "vec2") return {"x", "y"};
    if (type == "vec3") return {"x", "y", "z"};
    return {"r", "g", "b", "a"};
}

std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> entries;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type comma = text.find(',', start);
        entries.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) return entries;
        start = comma + 1;
    }
}

// Reads the number at the start of a list entry (after optional blanks,
// ignoring what follows). Decimal points are always '.', whatever locale the
// host process has set.
double readListNumber(const std::string& entry, const char* listName, const std::string& parameterName)
{
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    const char* begin = entry.c_str();
    char* end = nullptr;
    errno = 0;
    double value = ::strtod_l(begin, &end, cLocale);
    if (end == begin || errno == ERANGE)
        throw std::invalid_argument("Invalid number '" + entry + "' in the " + listName + " list of parameter '"
                                    + parameterName + "'");
    return value;
}

std::vector<double> readNumberList(const pugi::xml_attribute& attribute, const char* listName,
                                   const std::string& parameterName)
{
    std::vector<double> numbers;
    std::string text = attribute.as_string();
    if (text.empty()) return numbers;
    for (const std::string& entry : splitAtCommas(text))
        numbers.push_back(readListNumber(entry, listName, parameterName));
    return numbers;
}

} // namespace

void XMLEffectDefinition::parseParameters(const pugi::xml_node& parameters)
{
    for (pugi::xml_node parameter : parameters.children("parameter")) {
        ParameterDef def;
        def.name = parameter.attribute("name").as_string();
        def.type = parameter.attribute("type").as_string();
        def.label = parameter.attribute("label").as_string();
        def.hint = parameter.attribute("hint").as_string();
        if (def.name.empty()) throw std::runtime_error("Parameter must have a name attribute");
        if (def.type.empty()) throw std::runtime_error("Parameter must have a type attribute");
        if (def.label.empty()) def.label = def.name;
        def.resDependent = parameter.attribute("res_dependent").as_string("none");

        if (isNumericType(def.type)) {
            def.defaultValue = parameter.attribute("default").as_double(0.0);
            def.minValue = parameter.attribute("min").as_double(0.0);
            def.maxValue = parameter.attribute("max").as_double(1.0);
            def.displayMin = parameter.attribute("displayMin").as_double(def.minValue);
            def.displayMax = parameter.attribute("displayMax").as_double(def.maxValue);
            def.increment = parameter.attribute("inc").as_double(0.1);
        } else if (def.type == "bool") {
            def.defaultBool = parameter.attribute("default").as_bool(false);
        } else if (def.type == "string") {
            def.defaultString = parameter.attribute("default").as_string();
        } else if (def.type == "filepath") {
            def.defaultString = parameter.attribute("default").as_string();
            def.mustExist = parameter.attribute("mustexist").as_bool(false);
        } else if (def.type == "curve") {
            def.defaultShape = parameter.attribute("default_shape").as_string("linear");
            def.curveBackground = parameter.attribute("curve_background").as_int(0);
        } else if (def.type == "choice") {
            def.defaultValue = parameter.attribute("default").as_double(0.0);
            for (pugi::xml_node option : parameter.children("option")) {
                ParameterOptionDef optionDef;
                optionDef.value = option.attribute("value").as_string();
                if (optionDef.value.empty()) throw std::runtime_error("Option must have a value attribute");
                optionDef.label = option.attribute("label").as_string();
                if (optionDef.label.empty()) optionDef.label = optionDef.value;
                def.options.push_back(std::move(optionDef));
            }
        } else if (hasComponents(def.type)) {
            parseComponents(parameter, def);
        }

        // A repeated name is kept as a second record; lookups by name then
        // find the later one.
        parameterIndex_[def.name] = parameters_.size();
        parameters_.push_back(std::move(def));
    }
}

void XMLEffectDefinition::parseComponents(const pugi::xml_node& parameter, ParameterDef& def)
{
    if (parameter.child("component")) {
        for (pugi::xml_node component : parameter.children("component")) {
            ParameterComponentDef componentDef;
            componentDef.name = component.attribute("name").as_string();
            if (componentDef.name.empty()) throw std::runtime_error("Component must have a name attribute");
            componentDef.defaultValue = component.attribute("default").as_double(0.0);
            componentDef.minValue = component.attribute("min").as_double(0.0);
            componentDef.maxValue = component.attribute("max").as_double(1.0);
            componentDef.increment = component.attribute("inc").as_double(0.01);
            def.components.push_back(std::move(componentDef));
        }
        return;
    }

    pugi::xml_attribute defaults = parameter.attribute("default");
    if (!defaults) return;
    std::vector<std::string> defaultEntries = splitAtCommas(defaults.as_string());
    std::vector<double> minimums = readNumberList(parameter.attribute("min"), "min", def.name);
    std::vector<double> maximums = readNumberList(parameter.attribute("max"), "max", def.name);
    std::vector<std::string> names = listComponentNames(def.type);

    for (std::size_t i = 0; i < names.size() && i < defaultEntries.size(); ++i) {
        ParameterComponentDef componentDef;
        componentDef.name = names[i];
        componentDef.defaultValue = readListNumber(defaultEntries[i], "default", def.name);
        componentDef.minValue = i < minimums.size() ? minimums[i] : 0.0;
        componentDef.maxValue = i < maximums.size() ? maximums[i] : 1.0;
        def.components.push_back(std::move(componentDef));
    }
}

void XMLEffectDefinition::parseUI(const pugi::xml_node& ui)
{
    Logger& log = Logger::getInstance();
    log.logMessage(LogLevel::INFO, "XMLEffectDefinition::parseUI called");
    for (pugi::xml_node group : ui.children("group")) {
        UIGroupDef groupDef;
        groupDef.name = group.attribute("name").as_string();
        if (groupDef.name.empty()) throw std::runtime_error("group must have a name attribute");
        groupDef.tooltip = group.attribute("tooltip").as_string();
        groupDef.open = group.attribute("open").as_bool(true);

        for (pugi::xml_node column : group.children("column")) {
            UIColumnDef columnDef;
            columnDef.name = column.attribute("name").as_string();
            if (columnDef.name.empty()) throw std::runtime_error("Column must have a name attribute");
            columnDef.tooltip = column.attribute("tooltip").as_string();
            for (pugi::xml_node reference : column.children("parameter"))
                columnDef.parameters.push_back(parseParameterReference(reference));
            groupDef.columns.push_back(std::move(columnDef));
        }
        for (pugi::xml_node reference : group.children("parameter"))
            groupDef.parameters.push_back(parseParameterReference(reference));

        if (groupDef.columns.empty() && groupDef.parameters.empty())
            throw std::runtime_error("group must contain either columns or direct parameter references");
        uiGroups_.push_back(std::move(groupDef));
    }
    log.logMessage(LogLevel::INFO, "XMLEffectDefinition::parseUI completed, parsed %d groups",
                   static_cast<int>(uiGroups_.size()));
}

XMLEffectDefinition::UIParameterDef XMLEffectDefinition::parseParameterReference(
    const pugi::xml_node& reference) const
{
    UIParameterDef def;
    def.name = reference.child_value();
    if (def.name.empty()) throw std::runtime_error("Parameter reference cannot be empty");
    if (parameterIndex_.find(def.name) == parameterIndex_.end())
        throw std::runtime_error("Referenced parameter does not exist: " + def.name);
    return def;
}
