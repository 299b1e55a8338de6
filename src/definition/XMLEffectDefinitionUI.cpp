// The ui section of XMLEffectDefinition: interface groups referring to the
// document's parameters.
#include "definition/XMLEffectDefinition.h"

#include "log/Logger.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace vitrel {

// References are checked against parameterIndex_, so parseParameters must already have run;
// otherwise every reference throws. The first group or column without a name also throws and stops
// the parse.
void XMLEffectDefinition::parseUI(const pugi::xml_node& ui)
{
    Logger& log = Logger::getInstance();
    log.logMessage(LogLevel::INFO, "XMLEffectDefinition::parseUI called");
    for (pugi::xml_node group : ui.children("group")) {
        UIGroupDef groupDef;
        groupDef.name = group.attribute("name").as_string();
        if (groupDef.name.empty()) throw std::runtime_error("group must have a name attribute");
        groupDef.tooltip = group.attribute("tooltip").as_string();
        // A group is open unless its open attribute says otherwise.
        groupDef.open = group.attribute("open").as_bool(true);

        for (pugi::xml_node column : group.children("column")) {
            UIColumnDef columnDef;
            columnDef.name = column.attribute("name").as_string();
            if (columnDef.name.empty()) throw std::runtime_error("Column must have a name attribute");
            columnDef.tooltip = column.attribute("tooltip").as_string();
            // References inside columns and references placed directly in the group are kept in
            // separate lists, each in document order.
            for (pugi::xml_node reference : column.children("parameter"))
                columnDef.parameters.push_back(parseParameterReference(reference));
            groupDef.columns.push_back(std::move(columnDef));
        }
        for (pugi::xml_node reference : group.children("parameter"))
            groupDef.parameters.push_back(parseParameterReference(reference));

        // A group whose columns list no parameters still passes, because only the number of
        // columns is counted.
        if (groupDef.columns.empty() && groupDef.parameters.empty())
            throw std::runtime_error("group must contain either columns or direct parameter references");
        uiGroups_.push_back(std::move(groupDef));
    }
    log.logMessage(LogLevel::INFO, "XMLEffectDefinition::parseUI completed, parsed %d groups",
                   static_cast<int>(uiGroups_.size()));
}

XMLEffectDefinition::UIParameterDef XMLEffectDefinition::parseParameterReference(const pugi::xml_node& reference) const
{
    UIParameterDef def;
    // Takes the element's text content and compares it exactly with the indexed names, with no
    // trimming here, so the text must equal a parameter name as stored.
    def.name = reference.child_value();
    if (def.name.empty()) throw std::runtime_error("Parameter reference cannot be empty");
    if (parameterIndex_.find(def.name) == parameterIndex_.end())
        throw std::runtime_error("Referenced parameter does not exist: " + def.name);
    return def;
}

}  // namespace vitrel
