/*
 * Runs one instance of a document-defined image effect. The constructor parses the embedded
 * definition, sets up the logger from it and fetches every clip into clipTable. Parameters are
 * fetched later, on the first render or is-identity call or through the presets' callback, into
 * parameterTable. Both tables are guarded by parameterLock. getParameterValue and getIntParameter
 * read that table by the definition's parameter kinds. isIdentity tests the definition's
 * conditions against those values, and render checks the output clip before handing the frame to
 * setupAndProcess.
 */
#include "render/GenericEffect.h"

#include <memory>
#include <stdexcept>

#include "framework/BuildConstants.h"
#include "log/Logger.h"
#include "ofx/Exceptions.h"
#include "params/FrameworkNames.h"
#include "params/TruncateToInt.h"
#include "render/Elapsed.h"

namespace vitrel {

namespace {

Logger& log()
{
    return Logger::getInstance();
}

}  // namespace

GenericEffect::GenericEffect(OfxImageEffectHandle handle, const std::string& definitionPath)
    : OFX::ImageEffect(handle), definitionPath(definitionPath),
      presets(*this, definition, definitionPath, parameterTable, parameterLock, [this] { fetchParametersLazily(); })
{
    log().logMessage(LogLevel::DEBUG, "GenericEffect constructor: %s", definitionPath.c_str());

    // A definition that does not parse ends construction with an exception, so no instance exists
    // without a definition.
    if (!definition.parseFromEmbeddedXML(EMBEDDED_XML)) {
        throw std::runtime_error("Failed to parse embedded XML");
    }
    log().logMessage(LogLevel::INFO, "Loaded XML from embedded binary (release build)");

    const std::string debugLevel = definition.getDebugLevel();
    // "none" leaves the logger at the level it already has.
    if (debugLevel != "none") {
        log().setDebugLevel(debugLevel);
    }
    log().setEffectName(definition.getName());
    log().logMessage(LogLevel::DEBUG, "XML debug level: %s", debugLevel.c_str());

    // Runs after the definition is parsed, since the clip names come from its inputs.
    fetchClips();
}

GenericEffect::~GenericEffect()
{
    log().logMessage(LogLevel::ERROR, "🔴 GenericEffect destructor START");
    // Releases the input textures first, then the bundled textures, then the result buffers.
    inputTextures.cleanupTextures();
    freeBundledResources();
    resultBuffers.release();
    log().logMessage(LogLevel::ERROR, "🔴 GenericEffect destroyed");
    // The buffer pool's managers release their images with the members.
}

void GenericEffect::fetchClips()
{
    int fetched = 0;
    // Each clip is fetched in its own try, so one failing clip is logged and the others are still
    // stored.
    try {
        for (const auto& input : definition.getInputs()) {
            try {
                OFX::Clip* clip = fetchClip(input.name);
                std::lock_guard<std::mutex> lock(parameterLock);
                // The lock is taken per insert only, so it is never held during the host's
                // fetchClip call.
                clipTable[input.name] = clip;
                ++fetched;
            } catch (const std::exception& e) {
                log().logMessage(LogLevel::ERROR, "Failed to fetch clip %s: %s", input.name.c_str(), e.what());
            }
        }
        try {
            // Fetched under the host's output clip name but stored under kClipOutputKey. render
            // and setupAndProcess look it up by that key.
            OFX::Clip* output = fetchClip(names::kClipOutput);
            std::lock_guard<std::mutex> lock(parameterLock);
            clipTable[names::kClipOutputKey] = output;
            ++fetched;
        } catch (const std::exception& e) {
            log().logMessage(LogLevel::ERROR, "Failed to fetch output clip: %s", e.what());
        }
        log().logMessage(LogLevel::DEBUG, "GenericEffect constructor completed: %d clips fetched", fetched);
    } catch (...) {
        // Whatever else a host's clip calls throw ends the fetching; the
        // instance is still created with the clips it has.
        log().logMessage(LogLevel::ERROR, "GenericEffect constructor error: %s", "unknown exception");
    }
}

OFX::Clip* GenericEffect::findClip(const std::string& name)
{
    // The lock guards only the lookup. An absent name gives nullptr, which callers treat as a
    // missing clip.
    std::lock_guard<std::mutex> lock(parameterLock);
    const auto it = clipTable.find(name);
    return it == clipTable.end() ? nullptr : it->second;
}

bool GenericEffect::parameterTableEmpty()
{
    std::lock_guard<std::mutex> lock(parameterLock);
    return parameterTable.empty();
}

// Returns the host handle that matches the parameter's kind, or null when fetching throws or the
// kind has no fetch. A null result keeps the parameter out of the table.
OFX::Param* GenericEffect::fetchDefinitionParameter(const XMLEffectDefinition::ParameterDef& parameter)
{
    using Kind = XMLEffectDefinition::ParameterKind;
    const std::string& name = parameter.name;
    try {
        switch (parameter.kind) {
        case Kind::Double: return fetchDoubleParam(name);
        case Kind::Int: return fetchIntParam(name);
        case Kind::Bool: return fetchBooleanParam(name);
        // FilePath parameters are fetched as string handles, although getParameterValue does not
        // read them.
        case Kind::String:
        case Kind::FilePath: return fetchStringParam(name);
        case Kind::Choice: return fetchChoiceParam(name);
        case Kind::Color: return fetchRGBParam(name);
        case Kind::Vec2: return fetchDouble2DParam(name);
        case Kind::Vec3: return fetchDouble3DParam(name);
        case Kind::ColorRGBA: return fetchRGBAParam(name);
        case Kind::PushButton: return fetchPushButtonParam(name);
        case Kind::Curve:
        case Kind::Vec4:
        case Kind::Unsupported: break;
        }
    } catch (const std::exception& e) {
        // The log names the kind "double" for Double and otherwise uses the definition's type
        // text.
        const char* kind = parameter.kind == Kind::Double ? "double" : parameter.type.c_str();
        log().logMessage(LogLevel::ERROR, "Failed to fetch %s param %s: %s", kind, name.c_str(), e.what());
        return nullptr;
    }
    log().logMessage(LogLevel::ERROR, "Unsupported parameter type: %s", parameter.type.c_str());
    return nullptr;
}

void GenericEffect::fetchParametersLazily()
{
    // The lock is held for the whole fill, including fetchPresetControls, which writes
    // parameterTable without locking itself. Calling this again replaces each entry with a freshly
    // fetched handle.
    std::lock_guard<std::mutex> lock(parameterLock);
    log().logMessage(LogLevel::DEBUG, "Fetching parameters lazily");

    for (const auto& parameter : definition.getParameters()) {
        if (OFX::Param* param = fetchDefinitionParameter(parameter)) {
            // Parameters whose fetch failed are left out, so later reads of them report "not
            // found".
            parameterTable[parameter.name] = param;
        }
    }
    // Preset controls are stored after the document's parameters. A control with the same name as
    // a document parameter replaces that parameter's entry.
    fetchPresetControls();

    log().logMessage(LogLevel::DEBUG, "Fetched %d parameters (including framework params)",
                     static_cast<int>(parameterTable.size()));
}

// Caller must hold parameterLock. Each control is fetched and stored on its own, and a control
// that throws is logged and skipped.
void GenericEffect::fetchPresetControls()
{
    // `fetch` is one of the three lambdas below. It picks the handle kind: the two preset lists as
    // choices, the name as a string, delete and save as push buttons.
    const auto store = [this](const char* name, const auto& fetch) {
        try {
            if (OFX::Param* param = fetch(name)) {
                parameterTable[name] = param;
            }
        } catch (const std::exception& e) {
            log().logMessage(LogLevel::ERROR, "Failed to fetch %s: %s", name, e.what());
        }
    };
    const auto choice = [this](const std::string& name) -> OFX::Param* { return fetchChoiceParam(name); };
    const auto string = [this](const std::string& name) -> OFX::Param* { return fetchStringParam(name); };
    const auto button = [this](const std::string& name) -> OFX::Param* { return fetchPushButtonParam(name); };
    store(names::kParamPresetList, choice);
    store(names::kParamFactoryPresetList, choice);
    store(names::kParamPresetName, string);
    store(names::kParamDeletePreset, button);
    store(names::kParamSavePreset, button);
}

ParameterValue GenericEffect::getParameterValue(const std::string& name, double time)
{
    // The handle is copied out under the lock, so the host's value read below runs without holding
    // it.
    OFX::Param* param = nullptr;
    {
        std::lock_guard<std::mutex> lock(parameterLock);
        const auto it = parameterTable.find(name);
        if (it != parameterTable.end()) {
            param = it->second;
        }
    }
    const XMLEffectDefinition::ParameterDef* parameter = definition.findParameter(name);
    // A value needs both a fetched handle and a definition entry. A table-only preset control
    // therefore reads as not found.
    if (!param || !parameter) {
        log().logMessage(LogLevel::ERROR, "Parameter %s not found", name.c_str());
        return ParameterValue();
    }

    // The handle was fetched by the same kind; a kind that still does not
    // match (a preset control shadowing a document parameter) reads as missing.
    using Kind = XMLEffectDefinition::ParameterKind;
    switch (parameter->kind) {
    case Kind::Double:
        // getValueAtTime returns the animated value at `time`, so keyframed parameters vary per
        // frame.
        if (auto* p = dynamic_cast<OFX::DoubleParam*>(param)) return ParameterValue(p->getValueAtTime(time));
        break;
    case Kind::Int:
        if (auto* p = dynamic_cast<OFX::IntParam*>(param)) return ParameterValue(p->getValueAtTime(time));
        break;
    case Kind::Choice:
        if (auto* p = dynamic_cast<OFX::ChoiceParam*>(param)) return ParameterValue(p->getValueAtTime(time));
        break;
    case Kind::Bool:
        if (auto* p = dynamic_cast<OFX::BooleanParam*>(param)) return ParameterValue(p->getValueAtTime(time));
        break;
    case Kind::String:
        if (auto* p = dynamic_cast<OFX::StringParam*>(param)) return ParameterValue(p->getValueAtTime(time));
        break;
    case Kind::Vec2:
        if (auto* p = dynamic_cast<OFX::Double2DParam*>(param)) {
            double x = 0.0, y = 0.0;
            p->getValueAtTime(time, x, y);
            return ParameterValue(x, y);
        }
        break;
    case Kind::Vec3:
        if (auto* p = dynamic_cast<OFX::Double3DParam*>(param)) {
            double x = 0.0, y = 0.0, z = 0.0;
            p->getValueAtTime(time, x, y, z);
            return ParameterValue(x, y, z);
        }
        break;
    case Kind::Color:
        if (auto* p = dynamic_cast<OFX::RGBParam*>(param)) {
            double r = 0.0, g = 0.0, b = 0.0;
            p->getValueAtTime(time, r, g, b);
            return ParameterValue(r, g, b);
        }
        break;
    case Kind::ColorRGBA:
        if (auto* p = dynamic_cast<OFX::RGBAParam*>(param)) {
            double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
            p->getValueAtTime(time, r, g, b, a);
            return ParameterValue(r, g, b, a);
        }
        break;
    // FilePath falls here, so reading it gives the default value with an error log, although its
    // handle is fetched.
    case Kind::FilePath:
    case Kind::PushButton:
    case Kind::Curve:
    case Kind::Vec4:
    case Kind::Unsupported:
        log().logMessage(LogLevel::ERROR, "Unsupported parameter type: %s", parameter->type.c_str());
        return ParameterValue();
    }
    log().logMessage(LogLevel::ERROR, "Parameter %s not found", name.c_str());
    return ParameterValue();
}

int GenericEffect::getIntParameter(const std::string& name, double time)
{
    // The lock stays held while the host value is read, because the table iterator is used below.
    std::lock_guard<std::mutex> lock(parameterLock);
    const auto it = parameterTable.find(name);
    if (it == parameterTable.end()) {
        // A missing parameter defaults to 1, which also reads as one execution.
        log().logMessage(LogLevel::ERROR, "Dynamic execution parameter not found: %s, defaulting to 1", name.c_str());
        return 1;
    }

    int value = 1;
    if (auto* intParam = dynamic_cast<OFX::IntParam*>(it->second)) {
        value = intParam->getValueAtTime(time);
    } else if (auto* doubleParam = dynamic_cast<OFX::DoubleParam*>(it->second)) {
        const double real = doubleParam->getValueAtTime(time);
        // Truncation toward zero: 2.7 gives 2, and -0.5 gives 0, which the check below raises to
        // 1.
        value = truncateToInt(real);
        log().logMessage(LogLevel::DEBUG, "Parameter %s is double/float (%.2f), converting to int (%d)", name.c_str(),
                         real, value);
    } else {
        log().logMessage(LogLevel::ERROR, "Parameter %s is not int/float/double type, defaulting to 1", name.c_str());
        return 1;
    }

    // The result is always at least 1, so a count of 0 or less from the user still runs once.
    if (value < 1) {
        log().logMessage(LogLevel::DEBUG, "Parameter %s has value %d < 1, clamping to 1", name.c_str(), value);
        value = 1;
    }
    return value;
}

bool GenericEffect::evaluateIdentityCondition(const XMLEffectDefinition::IdentityConditionDef& condition, double time)
{
    // A parameter that is missing or unreadable compares as the default value. For example,
    // "Strength LessEqual 0" with Strength 0.0 passes the frame through.
    const double value = getParameterValue(condition.parameterName, time).asDouble();
    const double threshold = condition.value;
    using Operator = XMLEffectDefinition::IdentityOperator;
    switch (condition.operatorKind) {
    case Operator::LessThan: return value < threshold;
    case Operator::LessEqual: return value <= threshold;
    case Operator::GreaterThan: return value > threshold;
    case Operator::GreaterEqual: return value >= threshold;
    case Operator::Equal: return value == threshold;
    case Operator::NotEqual: return value != threshold;
    // An unknown operator counts as not met, so the effect renders.
    case Operator::Unsupported: break;
    }
    log().logMessage(LogLevel::DEBUG, "WARNING: Unknown identity operator: %s", condition.operatorName.c_str());
    return false;
}

void GenericEffect::changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName)
{
    // Every parameter change goes to the preset controls, which decide what to react to.
    presets.changedParam(args, paramName);
}

// The conditions are ORed: the first one met passes the first declared input through at the same
// time.
bool GenericEffect::isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip, double& identityTime)
{
    const auto& conditions = definition.getIdentityConditions();
    const auto& inputs = definition.getInputs();
    // Without an input there is nothing to pass through.
    if (conditions.empty() || inputs.empty()) {
        // Also returns false when there are no conditions, so the host always renders.
        return false;
    }
    // Conditions must see the parameters' real values even before the first
    // render; filling the preset dropdowns is still left to that render.
    if (parameterTableEmpty()) {
        fetchParametersLazily();
    }
    for (const auto& condition : conditions) {
        if (!evaluateIdentityCondition(condition, args.time)) {
            continue;
        }
        // Passes through the first declared input, whatever the conditions refer to.
        OFX::Clip* source = findClip(inputs.front().name);
        if (!source) {
            log().logMessage(LogLevel::ERROR, "Identity condition met but clip %s is missing; rendering instead",
                             inputs.front().name.c_str());
            // Returning false makes the host call render, so a missing clip costs time but never a
            // wrong frame.
            return false;
        }
        identityClip = source;
        identityTime = args.time;
        log().logMessage(LogLevel::DEBUG, "Identity condition met");
        return true;
    }
    return false;
}

void GenericEffect::render(const OFX::RenderArguments& args)
{
    log().logMessage(LogLevel::DEBUG, "🟢 RENDER CALLED! Metal=%d, CUDA=%d", args.isEnabledMetalRender ? 1 : 0,
                     args.isEnabledCudaRender ? 1 : 0);
    const auto start = Clock::now();

    // The lock is released before fetchParametersLazily takes it again, since std::mutex is not
    // recursive.
    const bool needsFetch = parameterTableEmpty();
    log().logMessage(LogLevel::DEBUG, "[CRASH DEBUG 4] After mutex, needsFetch=%d", needsFetch ? 1 : 0);
    if (needsFetch) {
        fetchParametersLazily();
    }
    // Keyed on a flag of its own, not on this fetch: an earlier is-identity
    // call or preset action may have filled the table.
    presets.fillDropdownsOnce(PresetControls::Caller::Render);

    OFX::Clip* output = findClip(names::kClipOutputKey);
    if (!output) {
        log().logMessage(LogLevel::ERROR, "No output clip found");
        throw OFX::Exception::Suite(kOfxStatErrValue, "No output clip found");
    }
    // Only RGBA 32-bit float output is accepted. Any other format is rejected before any device
    // work starts.
    if (output->getPixelComponents() != OFX::ePixelComponentRGBA || output->getPixelDepth() != OFX::eBitDepthFloat) {
        log().logMessage(LogLevel::ERROR, "Unsupported pixel format");
        throw OFX::Exception::Suite(kOfxStatErrUnsupported, "Unsupported pixel format");
    }

    // Exceptions from setupAndProcess pass through to the host, so the render time is logged only
    // on success.
    setupAndProcess(args);

    log().logMessage(LogLevel::DEBUG, "Render time: %lldms", millisecondsSince(start));
}

}  // namespace vitrel
