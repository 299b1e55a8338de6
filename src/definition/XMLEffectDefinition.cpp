/*
 * Loads an effect definition with pugixml, from a file or from an in-memory string, and fills the
 * record vectors section by section. Both entry points wrap their own pipeline reading with
 * parseSectionsBeforePipeline and parseSectionsAfterPipeline. The file constructor accepts several
 * pipeline forms through parseFilePipeline, while the embedded path demands a <pipeline> of
 * processes. The file path reports failure by throwing after an ERROR line; the embedded path
 * catches everything, records it with failParse and returns false. The lookup and kernel-count
 * accessors only read the finished vectors.
 */
#include "definition/XMLEffectDefinition.h"

#include "log/Logger.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include <sys/stat.h>

namespace vitrel {

XMLEffectDefinition::XMLEffectDefinition()
{
    Logger::getInstance().logMessage(LogLevel::INFO, "XMLEffectDefinition default constructor (for embedded XML)");
}

XMLEffectDefinition::XMLEffectDefinition(const std::string& path)
{
    Logger& log = Logger::getInstance();
    log.logMessage(LogLevel::INFO, "XMLEffectDefinition constructor called with file: %s", path.c_str());
    try {
        // A folder, FIFO or device would make the XML library allocate without
        // bound or block forever; only regular files are definitions.
        struct stat status;
        // A failed stat is not refused here: load_file then fails on its own and its description
        // becomes the reason.
        if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            throw std::runtime_error("Failed to load XML file: Not a regular file");
        }
        pugi::xml_document document;
        pugi::xml_parse_result result = document.load_file(path.c_str());
        if (!result) throw std::runtime_error(std::string("Failed to load XML file: ") + result.description());
        pugi::xml_node effect = document.child("effect");
        if (!effect) throw std::runtime_error("XML file does not contain an effect element");
        // Parameters are in parameterIndex_ before the identity conditions, which look their names
        // up there, are read.
        parseSectionsBeforePipeline(effect);
        parseFilePipeline(effect);
        parseSectionsAfterPipeline(effect);
    } catch (const std::exception& e) {
        log.logMessage(LogLevel::ERROR, "XMLEffectDefinition constructor failed: %s", e.what());
        // Rethrown unchanged so the caller sees the original reason; lastError_ is not set on this
        // path.
        throw;
    }
    log.logMessage(LogLevel::INFO, "XMLEffectDefinition parseXML completed successfully");
    log.logMessage(LogLevel::INFO, "Debug level from XML: %s", debugLevel_.c_str());
}

bool XMLEffectDefinition::parseFromEmbeddedXML(const char* xmlText)
{
    Logger& log = Logger::getInstance();
    log.logMessage(LogLevel::INFO, "Parsing XML from embedded string");
    if (!xmlText) {
        // A null text is recorded like any other failure, with offset -1.
        failParse("Embedded XML content is null");
        return false;
    }
    try {
        pugi::xml_document document;
        pugi::xml_parse_result result = document.load_string(xmlText);
        if (!result) {
            // result.offset is the byte position where pugixml stopped, kept so a syntax error can
            // be located.
            failParse(std::string("Failed to parse embedded XML: ") + result.description(), result.offset);
            return false;
        }
        pugi::xml_node effect = document.child("effect");
        if (!effect) {
            failParse("Embedded XML does not contain an effect element");
            return false;
        }

        parseSectionsBeforePipeline(effect);
        pugi::xml_node pipeline = effect.child("pipeline");
        // Thrown so that the catch below turns it into the same single failParse call as any
        // section reader's error.
        if (!pipeline) throw std::runtime_error("Effect must have a <pipeline> section with <process> children");
        parseProcessPipeline(pipeline);
        log.logMessage(LogLevel::INFO, "Parsed %zu processes from <pipeline> section", pipelines_.size());
        parseSectionsAfterPipeline(effect);
    } catch (const std::exception& e) {
        // Records already pushed by earlier sections before the throw are not cleared.
        failParse(std::string("Failed to parse embedded XML: ") + e.what());
        return false;
    }
    log.logMessage(LogLevel::INFO, "Embedded XML parsed successfully: effect '%s'", name_.c_str());
    log.logMessage(LogLevel::INFO, "Debug level from embedded XML: %s", debugLevel_.c_str());
    return true;
}

void XMLEffectDefinition::failParse(const std::string& message, std::ptrdiff_t offset)
{
    Logger::getInstance().logMessage(LogLevel::ERROR, "%s", message.c_str());
    lastError_.message = message;
    // Each failure overwrites the previous error; a later successful parse does not clear it.
    lastError_.offset = offset;
}

// Sections are read in dependency order, whatever their order in the
// document: the interface groups and identity conditions refer to parameters.
void XMLEffectDefinition::parseSectionsBeforePipeline(const pugi::xml_node& effect)
{
    parseEffectAttributes(effect);
    if (pugi::xml_node inputs = effect.child("inputs")) parseInputs(inputs);
    if (pugi::xml_node resources = effect.child("resources")) parseResources(resources);
    if (pugi::xml_node parameters = effect.child("parameters")) parseParameters(parameters);
    if (pugi::xml_node ui = effect.child("ui")) parseUI(ui);
}

void XMLEffectDefinition::parseSectionsAfterPipeline(const pugi::xml_node& effect)
{
    if (pugi::xml_node conditions = effect.child("identity_conditions")) parseIdentityConditions(conditions);
    if (pugi::xml_node overlays = effect.child("overlays")) parseOverlays(overlays);
}

void XMLEffectDefinition::parseEffectAttributes(const pugi::xml_node& effect)
{
    name_ = effect.attribute("name").as_string();
    if (name_.empty()) throw std::runtime_error("Effect must have a name attribute");
    category_ = effect.attribute("category").as_string();
    if (category_.empty()) throw std::runtime_error("Effect must have a category attribute");
    debugLevel_ = effect.attribute("debug_level").as_string("none");
    version_ = effect.attribute("version").as_string();
    author_ = effect.attribute("author").as_string();
    copyright_ = effect.attribute("copyright").as_string();
    // Both support flags read as false when the attribute is missing.
    timelineSupported_ = effect.attribute("supports_timeline").as_bool(false);
    matteSupported_ = effect.attribute("supports_matte").as_bool(false);
    if (pugi::xml_node description = effect.child("description")) description_ = description.child_value();
}

int XMLEffectDefinition::noInputModeToInt(const std::string& mode)
{
    if (mode == "error") return 0;
    if (mode == "black") return 1;
    if (mode == "white") return 2;
    if (mode == "transparent") return 3;
    return 2;
}

const XMLEffectDefinition::ParameterDef* XMLEffectDefinition::findParameter(const std::string& name) const
{
    auto found = parameterIndex_.find(name);
    // parameterIndex_ holds positions in parameters_, so the returned pointer stays valid as long
    // as parameters_ is not resized.
    return found == parameterIndex_.end() ? nullptr : &parameters_[found->second];
}

const XMLEffectDefinition::ParameterDef& XMLEffectDefinition::getParameter(const std::string& name) const
{
    const ParameterDef* parameter = findParameter(name);
    if (!parameter) throw std::out_of_range("Parameter not found: " + name);
    return *parameter;
}

std::vector<XMLEffectDefinition::KernelDef>
XMLEffectDefinition::getKernelsForPlatform(const std::string& platform) const
{
    std::vector<KernelDef> result;
    for (const KernelDef& kernel : kernels_)
        if (kernel.platform == platform) result.push_back(kernel);
    return result;
}

int XMLEffectDefinition::getTotalPasses(const std::string& platform) const
{
    std::vector<KernelDef> kernels = getKernelsForPlatform(platform);
    // Counts come from the document as written: summed in 64 bits and kept
    // within 0..INT_MAX, huge or negative ones cannot wrap the total.
    std::int64_t sum = 0;
    for (const KernelDef& kernel : kernels) sum += kernel.executions;
    // For example, kernels of 3 and 2 executions give 5, a single kernel of -4 gives 0, and counts
    // summing past INT_MAX give INT_MAX.
    const int total = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
    Logger::getInstance().logMessage(LogLevel::DEBUG, "Effect '%s' on %s: %d total passes across %zu kernels",
                                     name_.c_str(), platform.c_str(), total, kernels.size());
    return total;
}

std::size_t XMLEffectDefinition::getTotalKernels(const std::string& platform) const
{
    // Builds the filtered copy only to count it.
    return getKernelsForPlatform(platform).size();
}

}  // namespace vitrel
