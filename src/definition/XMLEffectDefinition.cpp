#include "definition/XMLEffectDefinition.h"

#include "framework/Logger.h"

#include <pugixml.hpp>

#include <cstring>
#include <stdexcept>

struct XMLEffectDefinition::Impl {
    pugi::xml_document document;
};

namespace {

bool isKernelPlatform(const char* elementName)
{
    return std::strcmp(elementName, "metal") == 0 || std::strcmp(elementName, "cuda") == 0
           || std::strcmp(elementName, "opencl") == 0;
}

} // namespace

XMLEffectDefinition::XMLEffectDefinition() : document_(std::make_unique<Impl>())
{
    Logger::getInstance().logMessage(LogLevel::INFO, "XMLEffectDefinition default constructor (for embedded XML)");
}

XMLEffectDefinition::XMLEffectDefinition(const std::string& path) : document_(std::make_unique<Impl>())
{
    Logger& log = Logger::getInstance();
    log.logMessage(LogLevel::INFO, "XMLEffectDefinition constructor called with file: %s", path.c_str());
    try {
        pugi::xml_parse_result result = document_->document.load_file(path.c_str());
        if (!result) throw std::runtime_error(std::string("Failed to load XML file: ") + result.description());
        pugi::xml_node effect = document_->document.child("effect");
        if (!effect) throw std::runtime_error("XML file does not contain an effect element");
        parseSectionsFromFile(effect);
    } catch (const std::exception& e) {
        log.logMessage(LogLevel::ERROR, "XMLEffectDefinition constructor failed: %s", e.what());
        throw;
    }
    log.logMessage(LogLevel::INFO, "XMLEffectDefinition parseXML completed successfully");
    log.logMessage(LogLevel::INFO, "Debug level from XML: %s", debugLevel_.c_str());
}

XMLEffectDefinition::~XMLEffectDefinition() = default;
XMLEffectDefinition::XMLEffectDefinition(XMLEffectDefinition&&) noexcept = default;
XMLEffectDefinition& XMLEffectDefinition::operator=(XMLEffectDefinition&&) noexcept = default;

bool XMLEffectDefinition::parseFromEmbeddedXML(const char* xmlText)
{
    Logger& log = Logger::getInstance();
    log.logMessage(LogLevel::INFO, "Parsing XML from embedded string");
    if (!xmlText) {
        log.logMessage(LogLevel::ERROR, "Embedded XML content is null");
        return false;
    }
    try {
        pugi::xml_parse_result result = document_->document.load_string(xmlText);
        if (!result) {
            log.logMessage(LogLevel::ERROR, "Failed to parse embedded XML: %s", result.description());
            return false;
        }
        pugi::xml_node effect = document_->document.child("effect");
        if (!effect) {
            log.logMessage(LogLevel::ERROR, "Embedded XML does not contain an effect element");
            return false;
        }

        // Sections are read in dependency order, whatever their order in the
        // document: the interface groups and identity conditions refer to
        // parameters.
        parseEffectAttributes(effect);
        if (pugi::xml_node inputs = effect.child("inputs")) parseInputs(inputs);
        if (pugi::xml_node resources = effect.child("resources")) parseResources(resources);
        if (pugi::xml_node parameters = effect.child("parameters")) parseParameters(parameters);
        if (pugi::xml_node ui = effect.child("ui")) parseUI(ui);
        pugi::xml_node pipeline = effect.child("pipeline");
        if (!pipeline) throw std::runtime_error("Effect must have a <pipeline> section with <process> children");
        parseProcessPipeline(pipeline);
        log.logMessage(LogLevel::INFO, "Parsed %zu processes from <pipeline> section", pipelines_.size());
        if (pugi::xml_node conditions = effect.child("identity_conditions")) parseIdentityConditions(conditions);
        if (pugi::xml_node overlays = effect.child("overlays")) parseOverlays(overlays);
    } catch (const std::exception& e) {
        log.logMessage(LogLevel::ERROR, "Failed to parse embedded XML: %s", e.what());
        return false;
    }
    log.logMessage(LogLevel::INFO, "Embedded XML parsed successfully: effect '%s'", name_.c_str());
    log.logMessage(LogLevel::INFO, "Debug level from embedded XML: %s", debugLevel_.c_str());
    return true;
}

void XMLEffectDefinition::parseSectionsFromFile(const pugi::xml_node& effect)
{
    parseEffectAttributes(effect);
    if (pugi::xml_node inputs = effect.child("inputs")) parseInputs(inputs);
    if (pugi::xml_node resources = effect.child("resources")) parseResources(resources);
    if (pugi::xml_node parameters = effect.child("parameters")) parseParameters(parameters);
    if (pugi::xml_node ui = effect.child("ui")) parseUI(ui);

    // Files may carry one of the pipeline forms that preceded `pipeline` with
    // `process` children; only the first form present is read.
    if (pugi::xml_node pipelines = effect.child("pipelines")) {
        parseProcessPipeline(pipelines);
        Logger::getInstance().logMessage(LogLevel::INFO, "Parsed %zu pipelines (new multipipeline architecture)",
                                         pipelines_.size());
    } else if (pugi::xml_node pipeline = effect.child("pipeline")) {
        // A `pipeline` of `process` children is the current form, as in the
        // embedded documents; reading it as steps would lose every process.
        if (!pipeline.child("step") && pipeline.child("process"))
            parseProcessPipeline(pipeline);
        else
            parseStepPipeline(pipeline);
    } else if (pugi::xml_node kernels = effect.child("kernels")) {
        parseKernelList(kernels);
    }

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
    timelineSupported_ = effect.attribute("supports_timeline").as_bool(false);
    matteSupported_ = effect.attribute("supports_matte").as_bool(false);
    if (pugi::xml_node description = effect.child("description")) description_ = description.child_value();
}

void XMLEffectDefinition::parseInputs(const pugi::xml_node& inputs)
{
    Logger& log = Logger::getInstance();
    for (pugi::xml_node source : inputs.children("source")) {
        InputDef input;
        input.name = source.attribute("name").as_string();
        input.label = source.attribute("label").as_string();
        input.borderMode = source.attribute("border_mode").as_string("clamp");

        pugi::xml_attribute optional = source.attribute("optional");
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

        if (optional) {
            input.optional = optional.as_bool();
            log.logMessage(LogLevel::INFO, "Input '%s': optional explicitly set to %d", input.name.c_str(),
                           input.optional ? 1 : 0);
        } else {
            input.optional = input.noInputMode != "error";
            log.logMessage(LogLevel::INFO, "Input '%s': optional inferred as %d from noinput='%s'",
                           input.name.c_str(), input.optional ? 1 : 0, input.noInputMode.c_str());
        }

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
    for (pugi::xml_node texture : resources.children("texture")) {
        ResourceDef resource;
        resource.name = texture.attribute("name").as_string();
        resource.file = texture.attribute("file").as_string();
        resource.channels = texture.attribute("channels").as_int(4);
        resource.sampler = texture.attribute("sampler").as_string("linear");
        resource.wrap = texture.attribute("wrap").as_string("mirror");

        if (resource.name.empty()) throw std::runtime_error("Resource texture must have a name attribute");
        if (resource.file.empty()) throw std::runtime_error("Resource texture must have a file attribute");

        // Texture settings have safe replacements, so a bad value is repaired
        // rather than refusing the whole effect.
        if (resource.sampler != "linear" && resource.sampler != "nearest") {
            log.logMessage(LogLevel::INFO, "Resource '%s': invalid sampler '%s', using 'linear'",
                           resource.name.c_str(), resource.sampler.c_str());
            resource.sampler = "linear";
        }
        if (resource.wrap != "clamp" && resource.wrap != "repeat" && resource.wrap != "mirror") {
            log.logMessage(LogLevel::INFO, "Resource '%s': invalid wrap '%s', using 'mirror'", resource.name.c_str(),
                           resource.wrap.c_str());
            resource.wrap = "mirror";
        }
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

void XMLEffectDefinition::parseProcessPipeline(const pugi::xml_node& pipeline)
{
    Logger& log = Logger::getInstance();
    effectExecutions_ = pipeline.attribute("executions").as_string("1");
    if (effectExecutions_ != "1")
        log.logMessage(LogLevel::INFO, "Effect executions (from <pipeline>): %s", effectExecutions_.c_str());

    for (pugi::xml_node process : pipeline.children("process")) {
        PipelineDef def;
        def.name = process.attribute("name").as_string("unnamed_process");
        def.executions = process.attribute("executions").as_string();
        def.initialization = process.attribute("initialization").as_string();

        for (pugi::xml_node entry : process.children()) {
            if (entry.type() != pugi::node_element || !isKernelPlatform(entry.name())) continue;
            KernelDef kernel;
            kernel.platform = entry.name();
            kernel.file = entry.attribute("file").as_string();
            kernel.executions = entry.attribute("executions").as_int(1);
            log.logMessage(LogLevel::DEBUG, "    Kernel: %s (platform=%s, executions=%d)", kernel.file.c_str(),
                           kernel.platform.c_str(), kernel.executions);
            def.kernels.push_back(std::move(kernel));
        }

        log.logMessage(LogLevel::INFO, "  Process '%s': %zu kernels, executions=%s, init=%s", def.name.c_str(),
                       def.kernels.size(), def.executions.empty() ? "1" : def.executions.c_str(),
                       def.initialization.empty() ? "none" : def.initialization.c_str());
        pipelines_.push_back(std::move(def));
    }
}

void XMLEffectDefinition::parseStepPipeline(const pugi::xml_node& pipeline)
{
    legacyPipeline_ = true;
    for (pugi::xml_node step : pipeline.children("step")) {
        PipelineStepDef def;
        def.name = step.attribute("name").as_string();
        if (def.name.empty()) throw std::runtime_error("Pipeline step must have a name attribute");
        def.executions = step.attribute("executions").as_int(1);
        for (pugi::xml_node entry : step.child("kernels").children()) {
            if (entry.type() != pugi::node_element) continue;
            StepKernelDef kernel;
            kernel.platform = entry.name();
            kernel.file = entry.attribute("file").as_string();
            if (kernel.file.empty()) throw std::runtime_error("Kernel must have a file attribute");
            def.kernels.push_back(std::move(kernel));
        }
        pipelineSteps_.push_back(std::move(def));
    }
}

void XMLEffectDefinition::parseKernelList(const pugi::xml_node& kernels)
{
    for (pugi::xml_node entry : kernels.children()) {
        if (entry.type() != pugi::node_element) continue;
        KernelDef kernel;
        kernel.platform = entry.name();
        kernel.file = entry.attribute("file").as_string();
        if (kernel.file.empty()) throw std::runtime_error("Kernel must have a file attribute");
        kernel.executions = entry.attribute("executions").as_int(1);
        kernels_.push_back(std::move(kernel));
    }
}

int XMLEffectDefinition::noInputModeToInt(const std::string& mode)
{
    if (mode == "error") return 0;
    if (mode == "black") return 1;
    if (mode == "white") return 2;
    if (mode == "transparent") return 3;
    return 2;
}

const XMLEffectDefinition::ParameterDef& XMLEffectDefinition::getParameter(const std::string& name) const
{
    auto found = parameterIndex_.find(name);
    if (found == parameterIndex_.end()) throw std::out_of_range("Parameter not found: " + name);
    return parameters_[found->second];
}

std::vector<XMLEffectDefinition::KernelDef> XMLEffectDefinition::getKernelsForPlatform(
    const std::string& platform) const
{
    std::vector<KernelDef> result;
    for (const KernelDef& kernel : kernels_)
        if (kernel.platform == platform) result.push_back(kernel);
    return result;
}

int XMLEffectDefinition::getTotalPasses(const std::string& platform) const
{
    std::vector<KernelDef> kernels = getKernelsForPlatform(platform);
    int total = 0;
    for (const KernelDef& kernel : kernels) total += kernel.executions;
    Logger::getInstance().logMessage(LogLevel::DEBUG, "Effect '%s' on %s: %d total passes across %zu kernels",
                                     name_.c_str(), platform.c_str(), total, kernels.size());
    return total;
}

std::size_t XMLEffectDefinition::getTotalKernels(const std::string& platform) const
{
    return getKernelsForPlatform(platform).size();
}
