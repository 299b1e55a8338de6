// The pipeline section of XMLEffectDefinition and the older forms that files
// may still carry: `step` lists and a flat `kernels` list.
#include "definition/XMLEffectDefinition.h"

#include "log/Logger.h"

#include <pugixml.hpp>

#include <cstring>
#include <stdexcept>

namespace vitrel {

namespace {

// In a process, only elements with these three names count as kernels; other children are skipped
// without a message.
bool isKernelPlatform(const char* elementName)
{
    return std::strcmp(elementName, "metal") == 0 || std::strcmp(elementName, "cuda") == 0 ||
           std::strcmp(elementName, "opencl") == 0;
}

// A kernel entry: the element names the platform.
XMLEffectDefinition::KernelDef readKernel(const pugi::xml_node& entry)
{
    XMLEffectDefinition::KernelDef kernel;
    kernel.platform = entry.name();
    kernel.file = entry.attribute("file").as_string();
    // A kernel without an executions attribute runs once. A missing file is not rejected here;
    // each caller decides.
    kernel.executions = entry.attribute("executions").as_int(1);
    return kernel;
}

}  // namespace

void XMLEffectDefinition::parseProcessPipeline(const pugi::xml_node& pipeline)
{
    Logger& log = Logger::getInstance();
    // Stored as text, not a number, with "1" when absent; it is logged only when it differs from
    // "1".
    effectExecutions_ = pipeline.attribute("executions").as_string("1");
    if (effectExecutions_ != "1")
        log.logMessage(LogLevel::INFO, "Effect executions (from <pipeline>): %s", effectExecutions_.c_str());

    for (pugi::xml_node process : pipeline.children("process")) {
        PipelineDef def;
        def.name = process.attribute("name").as_string("unnamed_process");
        // executions and initialization stay empty when absent. The log below shows "1" and "none"
        // in their place, but the stored values are not changed.
        def.executions = process.attribute("executions").as_string();
        def.initialization = process.attribute("initialization").as_string();

        for (pugi::xml_node entry : process.children()) {
            if (entry.type() != pugi::node_element || !isKernelPlatform(entry.name())) continue;
            KernelDef kernel = readKernel(entry);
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

// Checks the forms in a fixed order: pipelines, then pipeline, then kernels. A document carrying
// more than one has only the first read.
void XMLEffectDefinition::parseFilePipeline(const pugi::xml_node& effect)
{
    // Files may carry one of the pipeline forms that preceded `pipeline` with
    // `process` children; only the first form present is read.
    if (pugi::xml_node pipelines = effect.child("pipelines")) {
        // A `pipelines` element is read like a process pipeline, taking its `process` children and
        // its executions attribute.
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
        // A flat kernel list is used only when neither pipeline form is present.
        parseKernelList(kernels);
    }
}

void XMLEffectDefinition::parseStepPipeline(const pugi::xml_node& pipeline)
{
    // Set even when no step children follow, so a `pipeline` element with neither steps nor
    // processes still counts as the step form.
    legacyPipeline_ = true;
    for (pugi::xml_node step : pipeline.children("step")) {
        PipelineStepDef def;
        def.name = step.attribute("name").as_string();
        if (def.name.empty()) throw std::runtime_error("Pipeline step must have a name attribute");
        def.executions = step.attribute("executions").as_int(1);
        // Inside a step, any element name is taken as the platform, unlike the three names a
        // process accepts. A step without a `kernels` child gets no kernels.
        for (pugi::xml_node entry : step.child("kernels").children()) {
            if (entry.type() != pugi::node_element) continue;
            StepKernelDef kernel;
            kernel.platform = entry.name();
            kernel.file = entry.attribute("file").as_string();
            // The step form requires a file on every kernel, while the process form stores an
            // empty file without complaint.
            if (kernel.file.empty()) throw std::runtime_error("Kernel must have a file attribute");
            def.kernels.push_back(std::move(kernel));
        }
        pipelineSteps_.push_back(std::move(def));
    }
}

void XMLEffectDefinition::parseKernelList(const pugi::xml_node& kernels)
{
    // Like step kernels, any element name is accepted as the platform.
    for (pugi::xml_node entry : kernels.children()) {
        if (entry.type() != pugi::node_element) continue;
        KernelDef kernel = readKernel(entry);
        if (kernel.file.empty()) throw std::runtime_error("Kernel must have a file attribute");
        kernels_.push_back(std::move(kernel));
    }
}

}  // namespace vitrel
