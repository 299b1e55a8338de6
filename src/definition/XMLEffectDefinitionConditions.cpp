// The identity_conditions section of XMLEffectDefinition.
#include "definition/XMLEffectDefinition.h"

#include "definition/XMLNumbers.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace vitrel {

void XMLEffectDefinition::parseIdentityConditions(const pugi::xml_node& conditions)
{
    for (pugi::xml_node condition : conditions.children("condition")) {
        pugi::xml_node test = condition.child("parameter");
        // A condition without a parameter element stops the whole parse instead of being skipped.
        if (!test) throw std::runtime_error("Condition must have a parameter element");
        IdentityConditionDef def;
        def.parameterName = test.attribute("name").as_string();
        def.operatorName = test.attribute("operator").as_string();
        def.operatorKind = identityOperatorFromText(def.operatorName);
        // A missing value reads as 0.0.
        def.value = XMLNumbers::readDouble(test.attribute("value"), 0.0);
        // An empty name or operator is refused; the name is then looked up, so a misspelt one
        // throws as well.
        if (def.parameterName.empty()) throw std::runtime_error("Parameter in condition must have a name attribute");
        if (def.operatorName.empty())
            throw std::runtime_error("Parameter in condition must have an operator attribute");
        // Operators are judged when the condition is evaluated; an unknown one
        // never holds.
        if (parameterIndex_.find(def.parameterName) == parameterIndex_.end())
            throw std::runtime_error("Referenced parameter does not exist: " + def.parameterName);
        // Conditions keep document order; the existence check above works only because parameters
        // are read before this section.
        identityConditions_.push_back(std::move(def));
    }
}

}  // namespace vitrel
