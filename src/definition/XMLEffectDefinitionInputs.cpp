// The inputs and resources sections of XMLEffectDefinition.
#include "definition/XMLEffectDefinition.h"

#include "log/Logger.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace vitrel {

void XMLEffectDefinition::parseInputs(const pugi::xml_node& inputs)
{
    Logger& log = Logger::getInstance();
    // Only <source> children are read, in document order.
    for (pugi::xml_node source : inputs.children("source")) {
        InputDef input;
        input.name = source.attribute("name").as_string();
        input.label = source.attribute("label").as_string();
        // border_mode is kept as written, defaulting to "clamp"; unlike the resource settings it
        // is not checked here.
        input.borderMode = source.attribute("border_mode").as_string("clamp");

        pugi::xml_attribute optional = source.attribute("optional");
        // An explicit noinput wins whatever optional says. Without it, optional="true" gives
        // "white" and anything else gives "error". The text is kept as written, so an unknown
        // value later maps to 2 through noInputModeToInt.
        if (pugi::xml_attribute noInput = source.attribute("noinput")) {
            input.noInputMode = noInput.as_string();
            log.logMessage(LogLevel::INFO, "Found noinput attribute: '%s'", input.noInputMode.c_str());
        } else if (optional.as_bool(false)) {
            input.noInputMode = "white";
            log.logMessage(LogLevel::INFO, "No noinput attribute, but optional=true, using 'white'");
        } else {
            input.noInputMode = "error";
            log.logMessage(LogLevel::INFO, "No noinput attribute and not optional, using 'error'");
        }

        // The optional flag is settled after the mode. An explicit attribute wins, so
        // optional="false" with noinput="black" stays required. Without it the flag follows the
        // mode, so noinput="black" alone gives optional true.
        if (optional) {
            input.optional = optional.as_bool();
            log.logMessage(LogLevel::INFO, "Input '%s': optional explicitly set to %d", input.name.c_str(),
                           input.optional ? 1 : 0);
        } else {
            input.optional = input.noInputMode != "error";
            log.logMessage(LogLevel::INFO, "Input '%s': optional inferred as %d from noinput='%s'", input.name.c_str(),
                           input.optional ? 1 : 0, input.noInputMode.c_str());
        }

        // This check runs only after the logging above, so a nameless source still leaves its INFO
        // lines before the throw aborts the parse.
        if (input.name.empty()) throw std::runtime_error("Input source must have a name attribute");
        if (input.label.empty()) input.label = input.name;
        log.logMessage(LogLevel::INFO, "Input parsed - name: %s, noInputMode: %s", input.name.c_str(),
                       input.noInputMode.c_str());
        inputs_.push_back(std::move(input));
    }
}

void XMLEffectDefinition::parseResources(const pugi::xml_node& resources)
{
    Logger& log = Logger::getInstance();
    // Only <texture> children are read. Name and file are required; every other setting has a
    // default.
    for (pugi::xml_node texture : resources.children("texture")) {
        ResourceDef resource;
        resource.name = texture.attribute("name").as_string();
        resource.file = texture.attribute("file").as_string();
        resource.channels = texture.attribute("channels").as_int(4);
        // Sampler and wrap are read with their defaults first, then checked below against the
        // allowed sets: linear or nearest for sampler; clamp, repeat or mirror for wrap.
        resource.sampler = texture.attribute("sampler").as_string("linear");
        resource.wrap = texture.attribute("wrap").as_string("mirror");

        // A missing name or file aborts the whole definition, unlike the repairable settings
        // below.
        if (resource.name.empty()) throw std::runtime_error("Resource texture must have a name attribute");
        if (resource.file.empty()) throw std::runtime_error("Resource texture must have a file attribute");

        // Texture settings have safe replacements, so a bad value is repaired
        // rather than refusing the whole effect.
        if (resource.sampler != "linear" && resource.sampler != "nearest") {
            log.logMessage(LogLevel::INFO, "Resource '%s': invalid sampler '%s', using 'linear'", resource.name.c_str(),
                           resource.sampler.c_str());
            resource.sampler = "linear";
        }
        if (resource.wrap != "clamp" && resource.wrap != "repeat" && resource.wrap != "mirror") {
            log.logMessage(LogLevel::INFO, "Resource '%s': invalid wrap '%s', using 'mirror'", resource.name.c_str(),
                           resource.wrap.c_str());
            resource.wrap = "mirror";
        }
        // For example, channels="0" or "5" becomes 4, with an INFO line naming the resource.
        if (resource.channels < 1 || resource.channels > 4) {
            log.logMessage(LogLevel::INFO, "Resource '%s': invalid channels %d, using 4", resource.name.c_str(),
                           resource.channels);
            resource.channels = 4;
        }

        log.logMessage(LogLevel::INFO, "Resource parsed - name: %s, file: %s, channels: %d, sampler: %s, wrap: %s",
                       resource.name.c_str(), resource.file.c_str(), resource.channels, resource.sampler.c_str(),
                       resource.wrap.c_str());
        bundledResources_.push_back(std::move(resource));
    }
    log.logMessage(LogLevel::INFO, "Parsed %zu bundled resources", bundledResources_.size());
}

}  // namespace vitrel
