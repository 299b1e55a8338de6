#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace vitrel {

// The read-only model of an effect definition document: identity, input
// clips, bundled textures, parameters and their interface groups, GPU
// pipeline, identity conditions and on-screen overlays. Records are plain
// structures held by value in document order; nothing changes after parsing.
// The XML tree itself is dropped once read: every instance of an effect keeps
// a definition for its whole life.
class XMLEffectDefinition {
public:
    struct InputDef {
        std::string name;
        std::string label;
        bool optional = false;
        std::string borderMode = "clamp";
        // "error" (required), "black", "white" or "transparent": what the
        // render engine supplies while the input is not connected.
        std::string noInputMode = "error";
    };

    struct ResourceDef {
        std::string name;
        std::string file;
        int channels = 4;
        std::string sampler = "linear";
        std::string wrap = "mirror";
    };

    struct KernelDef {
        std::string platform;  // the element name: "cuda", "metal", "opencl", ...
        std::string file;
        int executions = 1;
    };

    struct PipelineDef {
        std::string name = "unnamed_process";
        std::vector<KernelDef> kernels;  // every platform, in document order
        // A decimal count or "param:" followed by an integer parameter's name;
        // empty means once.
        std::string executions;
        std::string initialization;
    };

    struct StepKernelDef {
        std::string platform;
        std::string file;
    };

    struct PipelineStepDef {
        std::string name;
        int executions = 1;
        std::vector<StepKernelDef> kernels;
    };

    struct ParameterOptionDef {
        std::string value;
        std::string label;
    };

    struct ParameterComponentDef {
        std::string name;
        double defaultValue = 0.0;
        double minValue = 0.0;
        double maxValue = 1.0;
        double increment = 0.01;
    };

    // The parameter kinds a document can declare, read once from the type
    // text. "double" and "float" are one kind; "vec4" is read but no host
    // parameter exists for it.
    enum class ParameterKind : int {
        Double,
        Int,
        Bool,
        String,
        FilePath,
        PushButton,
        Curve,
        Choice,
        Color,
        ColorRGBA,
        Vec2,
        Vec3,
        Vec4,
        Unsupported
    };

    struct ParameterDef {
        std::string name;
        std::string type;  // as written, for logs and presets
        ParameterKind kind = ParameterKind::Unsupported;
        std::string label;
        std::string hint;
        double defaultValue = 0.0;
        double minValue = 0.0;
        double maxValue = 1.0;
        double displayMin = 0.0;
        double displayMax = 1.0;
        double increment = 0.1;
        std::string defaultShape = "linear";
        int curveBackground = 0;
        std::vector<ParameterOptionDef> options;
        std::vector<ParameterComponentDef> components;
        std::string defaultString;
        bool mustExist = false;
        bool defaultBool = false;
        std::string resDependent = "none";
    };

    struct UIParameterDef {
        std::string name;
    };

    struct UIColumnDef {
        std::string name;
        std::string tooltip;
        std::vector<UIParameterDef> parameters;
    };

    struct UIGroupDef {
        std::string name;
        std::string tooltip;
        bool open = true;
        std::vector<UIColumnDef> columns;
        std::vector<UIParameterDef> parameters;  // the group's direct references
    };

    enum class IdentityOperator : int { LessThan, LessEqual, GreaterThan, GreaterEqual, Equal, NotEqual, Unsupported };

    struct IdentityConditionDef {
        std::string parameterName;
        std::string operatorName;  // as written, for logs
        IdentityOperator operatorKind = IdentityOperator::Unsupported;
        double value = 0.0;
    };

    // What went wrong in the last failed parse: the message of its ERROR log
    // line and, for a syntax error, the XML library's byte offset into the
    // document (-1 otherwise).
    struct ParseError {
        std::string message;
        std::ptrdiff_t offset = -1;
    };

    enum class OverlayCoordSystem : int { UV = 0, Centered = 1, CenteredAspect = 2 };

    enum class OverlayType : int {
        Point = 0,
        Radius = 1,
        Scale2D = 2,
        VSlider = 3,
        Vector = 4,
        Ellipse = 5,
        Qualifier = 6
    };

    struct OverlayColorDef {
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        bool specified = false;  // false: the overlay kind's own colour applies
    };

    struct OverlayDef {
        OverlayType type = OverlayType::Point;
        std::string param;
        std::string style = "crosshair";
        std::string center;
        float fixedX = 0.5f;
        std::string visibleWhen;
        OverlayColorDef color;
        std::string label;
        std::string direction;
        std::string magnitude;
        float fixedMagnitude = 0.1f;
        std::vector<OverlayDef> children;
    };

    // An empty definition, to be filled by parseFromEmbeddedXML.
    XMLEffectDefinition();
    // Loads and parses a document file, also accepting the older pipeline
    // forms (a `pipelines` element, `step` lists, a flat `kernels` list); a
    // `pipeline` of `process` children without steps reads as processes.
    // Throws std::runtime_error with the reason on failure.
    explicit XMLEffectDefinition(const std::string& path);
    // Definitions are large and live as long as their effect: moved, never
    // copied by accident.
    XMLEffectDefinition(XMLEffectDefinition&&) = default;
    XMLEffectDefinition& operator=(XMLEffectDefinition&&) = default;
    XMLEffectDefinition(const XMLEffectDefinition&) = delete;
    XMLEffectDefinition& operator=(const XMLEffectDefinition&) = delete;

    // Parses a document held in memory. Never throws: a failure is logged as
    // one ERROR line and gives false, and the definition is then to be
    // discarded. Numbers are read with '.' as the decimal point whatever the
    // process locale. Meant for a freshly constructed definition: lists are
    // appended to, not cleared.
    bool parseFromEmbeddedXML(const char* xmlText);

    // "error" 0, "black" 1, "white" 2, "transparent" 3; anything else 2.
    static int noInputModeToInt(const std::string& mode);
    // Exact, case-sensitive names; any other text is Unsupported.
    static ParameterKind parameterKindFromText(const std::string& type);
    static IdentityOperator identityOperatorFromText(const std::string& name);

    // Empty message while no parse has failed.
    const ParseError& getLastError() const { return lastError_; }

    std::string getName() const { return name_; }
    std::string getCategory() const { return category_; }
    std::string getDescription() const { return description_; }
    std::string getVersion() const { return version_; }
    std::string getAuthor() const { return author_; }
    std::string getCopyright() const { return copyright_; }
    std::string getDebugLevel() const { return debugLevel_; }
    bool supportsTimeline() const { return timelineSupported_; }
    bool supportsMatte() const { return matteSupported_; }

    const std::vector<InputDef>& getInputs() const { return inputs_; }
    const std::vector<ResourceDef>& getBundledResources() const { return bundledResources_; }
    const std::vector<ParameterDef>& getParameters() const { return parameters_; }
    const std::vector<UIGroupDef>& getUIGroups() const { return uiGroups_; }
    const std::vector<KernelDef>& getKernels() const { return kernels_; }
    const std::vector<PipelineStepDef>& getPipelineSteps() const { return pipelineSteps_; }
    const std::vector<IdentityConditionDef>& getIdentityConditions() const { return identityConditions_; }
    const std::vector<PipelineDef>& getPipelines() const { return pipelines_; }
    const std::vector<OverlayDef>& getOverlays() const { return overlays_; }

    // Null when the document declares no parameter of that name.
    const ParameterDef* findParameter(const std::string& name) const;
    // Throws std::out_of_range "Parameter not found: <name>".
    const ParameterDef& getParameter(const std::string& name) const;

    // Entries of the flat kernel list (older documents) for one platform.
    std::vector<KernelDef> getKernelsForPlatform(const std::string& platform) const;
    int getTotalPasses(const std::string& platform) const;
    std::size_t getTotalKernels(const std::string& platform) const;

    bool hasPipeline() const { return legacyPipeline_; }
    bool hasMultiPipeline() const { return !pipelines_.empty(); }
    std::string getEffectExecutions() const { return effectExecutions_; }
    bool hasOverlays() const { return !overlays_.empty(); }
    OverlayCoordSystem getOverlayCoordSystem() const { return overlayCoordSystem_; }

private:
    void parseSectionsBeforePipeline(const pugi::xml_node& effect);
    void parseSectionsAfterPipeline(const pugi::xml_node& effect);
    void parseEffectAttributes(const pugi::xml_node& effect);
    void parseInputs(const pugi::xml_node& inputs);
    void parseResources(const pugi::xml_node& resources);
    void parseParameters(const pugi::xml_node& parameters);
    void parseComponents(const pugi::xml_node& parameter, ParameterDef& def);
    void parseUI(const pugi::xml_node& ui);
    UIParameterDef parseParameterReference(const pugi::xml_node& reference) const;
    void parseProcessPipeline(const pugi::xml_node& pipeline);
    void parseFilePipeline(const pugi::xml_node& effect);
    void parseStepPipeline(const pugi::xml_node& pipeline);
    void parseKernelList(const pugi::xml_node& kernels);
    void parseIdentityConditions(const pugi::xml_node& conditions);
    void parseOverlays(const pugi::xml_node& overlays);
    // Logs `message` at ERROR and keeps it as the last error.
    void failParse(const std::string& message, std::ptrdiff_t offset = -1);

    std::string name_;
    std::string category_;
    std::string description_;
    std::string version_;
    std::string author_;
    std::string copyright_;
    std::string debugLevel_;
    bool timelineSupported_ = false;
    bool matteSupported_ = false;
    std::vector<InputDef> inputs_;
    std::vector<ResourceDef> bundledResources_;
    std::vector<ParameterDef> parameters_;
    std::map<std::string, std::size_t> parameterIndex_;
    std::vector<UIGroupDef> uiGroups_;
    std::vector<KernelDef> kernels_;
    bool legacyPipeline_ = false;
    std::vector<PipelineStepDef> pipelineSteps_;
    std::vector<IdentityConditionDef> identityConditions_;
    std::vector<PipelineDef> pipelines_;
    std::string effectExecutions_;
    std::vector<OverlayDef> overlays_;
    OverlayCoordSystem overlayCoordSystem_ = OverlayCoordSystem::UV;
    ParseError lastError_;
};

}  // namespace vitrel
