/*
 * Describes one effect to an OFX host from the definition document embedded at build time. The
 * constructor parses EMBEDDED_XML, applies its debug level and registers the parsed definition
 * under the effect name; a failed parse throws, so no factory exists without a definition.
 * describe sets the fixed effect properties, the GPU flags and the overlay interact.
 * describeInContext then defines the clips, a fixed presets group, the document's parameters and a
 * global blend group, in that order. createInstance makes one GenericEffect per instance, passing
 * the nominal document path.
 */
#include "framework/GenericEffectFactory.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "framework/BuildConstants.h"
#include "framework/EffectDefinitionRegistry.h"
#include "log/Logger.h"
#include "gpu/Backends.h"
#include "ofx/ImageEffectDescriptor.h"
#include "ofx/Suites.h"
#include "overlays/GenericOverlayInteract.h"
#include "overlays/OverlayDefinitionRegistry.h"
#include "overlays/PointOverlayInteract.h"
#include "params/FrameworkNames.h"
#include "params/XMLInputManager.h"
#include "params/XMLParameterManager.h"
#include "render/GenericEffect.h"

namespace vitrel {

namespace {

// The version passed to the plug-in helper along with the identifier derived from the document
// path.
constexpr unsigned kVersionMajor = 1;
constexpr unsigned kVersionMinor = 0;

Logger& log()
{
    return Logger::getInstance();
}

// The same text is used for the short, medium and long labels.
void setAllLabels(OFX::ParamDescriptor& param, const std::string& label)
{
    param.setLabels(label, label, label);
}

void definePushButton(OFX::ImageEffectDescriptor& descriptor, const char* name, const char* label, const char* hint,
                      OFX::GroupParamDescriptor& group)
{
    OFX::PushButtonParamDescriptor* button = descriptor.definePushButtonParam(name);
    setAllLabels(*button, label);
    button->setHint(hint);
    button->setParent(group);
}

}  // namespace

// Takes the text after the last '/' or '\', cuts it at its last '.', and appends the result to a
// fixed prefix. Example: "a/b/Blur.xml" gives prefix + "Blur", "x.tar.xml" gives prefix + "x.tar",
// and a path without separators is used whole.
std::string GenericEffectFactory::generatePluginIdentifier(const std::string& path)
{
    std::string fileName = path;
    const std::string::size_type slash = path.find_last_of("/\\");
    if (slash != std::string::npos) {
        fileName = path.substr(slash + 1);
    }
    const std::string::size_type dot = fileName.rfind('.');
    if (dot != std::string::npos) {
        fileName.erase(dot);
    }
    return "com.quorvel." + fileName;
}

GenericEffectFactory::GenericEffectFactory(const std::string& xmlPath)
    : OFX::PluginFactoryHelper<GenericEffectFactory>(generatePluginIdentifier(xmlPath), kVersionMajor, kVersionMinor),
      xmlPath(xmlPath)
{
    log().logMessage(LogLevel::DEBUG, "GenericEffectFactory::constructor started");

    // Parsing happens in the constructor, so every later describe call reads an already-parsed
    // definition.
    if (!definition.parseFromEmbeddedXML(EMBEDDED_XML)) {
        throw std::runtime_error("Failed to parse embedded XML");
    }
    log().logMessage(LogLevel::INFO, "Loaded XML from embedded binary (release build)");

    const std::string debugLevel = definition.getDebugLevel();
    // An empty level or "none" leaves the logger at its current level.
    if (!debugLevel.empty() && debugLevel != "none") {
        log().setDebugLevel(debugLevel);
        log().logMessage(LogLevel::INFO, "Debug level set from XML: %s", debugLevel.c_str());
    }

    const std::string name = definition.getName();
    // The registry keeps a pointer to this factory's own member, so the entry is valid only while
    // the factory lives.
    EffectDefinitionRegistry::registerDefinition(name, &definition);
    log().logMessage(LogLevel::DEBUG, "Registered XML definition for '%s' with EffectDefinitionRegistry", name.c_str());

    log().logMessage(LogLevel::DEBUG, "GenericEffectFactory::constructor finishing");
}

void GenericEffectFactory::setupBasicProperties(OFX::ImageEffectDescriptor& descriptor)
{
    // Supports the filter and general contexts with float pixels only, and turns off tiles,
    // multiple resolutions and temporal access.
    descriptor.addSupportedContext(OFX::eContextFilter);
    descriptor.addSupportedContext(OFX::eContextGeneral);
    descriptor.addSupportedBitDepth(OFX::eBitDepthFloat);
    descriptor.setSingleInstance(false);
    descriptor.setHostFrameThreading(false);
    descriptor.setSupportsMultiResolution(false);
    descriptor.setSupportsTiles(false);
    descriptor.setTemporalClipAccess(false);
    descriptor.setRenderTwiceAlways(false);
    descriptor.setSupportsMultipleClipPARs(false);
    descriptor.setNoSpatialAwareness(false);
}

void GenericEffectFactory::describe(OFX::ImageEffectDescriptor& descriptor)
{
    // Sets the fixed properties first, then the description, grouping and label from the document,
    // then GPU support and the overlay interact.
    const std::string name = definition.getName();
    log().logMessage(LogLevel::ERROR, "🔵 GenericEffectFactory::describe called for '%s'", name.c_str());
    log().logMessage(LogLevel::DEBUG, "  Plugin identifier: %s", getPluginIdentifier().c_str());
    log().logMessage(LogLevel::DEBUG, "  Effect name from XML: %s", name.c_str());

    setupBasicProperties(descriptor);
    descriptor.setPluginDescription(definition.getDescription());
    descriptor.setPluginGrouping(definition.getCategory());
    descriptor.setLabel(name);

    describeGpuSupport(descriptor);
    describeOverlay(descriptor);

    log().logMessage(LogLevel::INFO, "GenericEffectFactory::describe completed successfully");
}

void GenericEffectFactory::describeGpuSupport(OFX::ImageEffectDescriptor& descriptor)
{
    log().logMessage(LogLevel::DEBUG, "About to set GPU support flags");
    // A host may hand device-memory images only to a binary that carries the
    // CUDA backend; a CPU-only build renders host-memory images. OpenCL is
    // never advertised: no OpenCL render path exists.
    const bool cudaBuilt = gpu::cudaBackendBuilt();
    if (cudaBuilt) {
        log().logMessage(LogLevel::DEBUG, "Windows/Linux detected - setting CUDA flags");
        descriptor.setSupportsCudaRender(true);
        descriptor.setSupportsCudaStream(true);
        log().logMessage(LogLevel::DEBUG, "CUDA support enabled with stream support");
    } else {
        log().logMessage(LogLevel::DEBUG, "CUDA backend not built in - CUDA rendering not advertised");
    }
    log().logMessage(LogLevel::DEBUG, "GPU support setup complete");

    // The runtime may still be null even when the backend is built, and the warm-up runs only when
    // it is not.
    gpu::Runtime* cuda = cudaBuilt ? gpu::cudaRuntime() : nullptr;
    if (cuda) {
        // Creating the device context here keeps that cost out of the first
        // render. Without a usable device the calls fail and are ignored.
        log().logMessage(LogLevel::DEBUG, "Initializing CUDA context (warm-up)...");
        const auto start = std::chrono::steady_clock::now();
        cuda->free(nullptr);
        cuda->getLastError();
        cuda->deviceSynchronize();
        // The time measured covers all three warm-up calls and is only logged.
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        log().logMessage(LogLevel::DEBUG, "CUDA context warm-up complete in %lld ms",
                         static_cast<long long>(elapsed.count()));
    }
}

void GenericEffectFactory::describeOverlay(OFX::ImageEffectDescriptor& descriptor)
{
    // Overlays from the document take precedence. The search for a center parameter runs only when
    // the document has none.
    const std::string name = definition.getName();
    const bool hasXmlOverlays = definition.hasOverlays();
    bool hasCenterParam = false;
    if (!hasXmlOverlays) {
        for (const auto& parameter : definition.getParameters()) {
            // Only a parameter named exactly "center" of kind Vec2 qualifies, so a vec3 center
            // does not enable the point interact.
            if (parameter.name == "center" && parameter.kind == XMLEffectDefinition::ParameterKind::Vec2) {
                hasCenterParam = true;
                break;
            }
        }
    }
    const OFX::ImageEffectHostDescription* host = OFX::getImageEffectHostDescription();
    // A host that gives no description is treated as having no overlay support.
    const bool supportsOverlays = host && host->supportsOverlays;
    log().logMessage(LogLevel::INFO,
                     "GenericEffectFactory::describe for '%s': hasXmlOverlays=%d, hasCenterParam=%d, "
                     "supportsOverlays=%d",
                     name.c_str(), hasXmlOverlays ? 1 : 0, hasCenterParam ? 1 : 0, supportsOverlays ? 1 : 0);

    // Overlays draw only through the Draw Suite: a host without it would get
    // controls that edit parameters while nothing shows on screen.
    if (!supportsOverlays || !OFX::getDrawSuite()) return;
    if (hasXmlOverlays) {
        OFX::OverlayDefinitionRegistry& registry = OFX::OverlayDefinitionRegistry::getInstance();
        // The overlays are registered under the effect name together with the coordinate system
        // read from the document.
        registry.registerOverlays(name, definition.getOverlays(), definition.getOverlayCoordSystem());
        registry.setActiveEffect(name);
        descriptor.setOverlayInteractDescriptor(new OFX::GenericOverlayDescriptor);
        log().logMessage(LogLevel::INFO, "XML overlay interact registered for effect '%s' with %zu overlays",
                         name.c_str(), definition.getOverlays().size());
    } else if (hasCenterParam) {
        descriptor.setOverlayInteractDescriptor(new OFX::PointOverlayDescriptor);
        log().logMessage(LogLevel::INFO, "Legacy overlay interact registered for effect '%s'", name.c_str());
    }
}

// Each stage depends on the definition parsed in the constructor. Failures in parameter creation
// or UI layout throw, and every exception is logged and then rethrown unchanged to the host.
void GenericEffectFactory::describeInContext(OFX::ImageEffectDescriptor& descriptor, OFX::ContextEnum)
{
    log().logMessage(LogLevel::DEBUG, "GenericEffectFactory::describeInContext called");
    try {
        std::map<std::string, std::string> borderModes;
        // If creating clips from the document fails, a fixed set of clips is defined instead, so
        // the effect always has input and output clips.
        if (XMLInputManager().createInputs(definition, descriptor, borderModes)) {
            log().logMessage(LogLevel::INFO, "✓ XML clips created successfully!");
        } else {
            log().logMessage(LogLevel::DEBUG, "XML clips failed, falling back to manual clips");
            describeFallbackClips(descriptor);
            log().logMessage(LogLevel::DEBUG, "✓ Fallback manual clips created");
        }

        // The presets group is defined before the document's parameters and the blend group after
        // them, so they frame the document's controls.
        describePresetControls(descriptor);
        log().logMessage(LogLevel::INFO, "✓ Presets & Help section added (hardcoded)");

        XMLParameterManager parameterManager;
        XMLParameterManager::PageMap pages;
        // The same pages map is filled by createParameters and then read by organizeUI, so the two
        // calls must run in this order.
        if (!parameterManager.createParameters(definition, descriptor, pages)) {
            throw std::runtime_error("Failed to create parameters from XML");
        }
        if (!parameterManager.organizeUI(definition, descriptor, pages)) {
            throw std::runtime_error("Failed to organize UI from XML");
        }
        log().logMessage(LogLevel::INFO, "✓ XML effect parameters (middle section) added");

        describeGlobalBlend(descriptor);
        log().logMessage(LogLevel::INFO, "✓ Global Blend parameter added");

        log().logMessage(LogLevel::INFO, "✓ XML parameters created successfully");
        log().logMessage(LogLevel::INFO, "GenericEffectFactory::describeInContext completed successfully");
    } catch (const std::exception& e) {
        log().logMessage(LogLevel::DEBUG, "✗ GenericEffectFactory::describeInContext failed: %s", e.what());
        throw;
    } catch (...) {
        log().logMessage(LogLevel::DEBUG, "✗ GenericEffectFactory::describeInContext failed: %s", "unknown exception");
        throw;
    }
}

void GenericEffectFactory::describeFallbackClips(OFX::ImageEffectDescriptor& descriptor)
{
    // Defines Source and the output clip as RGBA without tiles, then an optional RGBA mask clip.
    for (const char* name : {"Source", names::kClipOutput}) {
        OFX::ClipDescriptor* clip = descriptor.defineClip(name);
        clip->addSupportedComponent(OFX::ePixelComponentRGBA);
        clip->setSupportsTiles(false);
    }
    OFX::ClipDescriptor* mask = descriptor.defineClip("mask");
    mask->addSupportedComponent(OFX::ePixelComponentRGBA);
    mask->setSupportsTiles(false);
    mask->setOptional(true);
    mask->setIsMask(true);
}

// Each preset list starts with a single placeholder entry, selected by default. The group starts
// closed.
void GenericEffectFactory::describePresetControls(OFX::ImageEffectDescriptor& descriptor)
{
    OFX::GroupParamDescriptor* group = descriptor.defineGroupParam(names::kParamPresetsHelp);
    setAllLabels(*group, names::kParamPresetsHelpLabel);
    group->setHint(names::kParamPresetsHelpHint);
    group->setOpen(false);

    OFX::ChoiceParamDescriptor* factoryPresets = descriptor.defineChoiceParam(names::kParamFactoryPresetList);
    setAllLabels(*factoryPresets, names::kParamFactoryPresetListLabel);
    factoryPresets->setHint(names::kParamFactoryPresetListHint);
    factoryPresets->appendOption(names::kParamFactoryPresetListEmpty, "");
    factoryPresets->setDefault(0);
    factoryPresets->setParent(*group);

    OFX::ChoiceParamDescriptor* userPresets = descriptor.defineChoiceParam(names::kParamPresetList);
    setAllLabels(*userPresets, names::kParamPresetListLabel);
    userPresets->setHint(names::kParamPresetListHint);
    userPresets->appendOption(names::kParamPresetListEmpty, "");
    userPresets->setDefault(0);
    userPresets->setParent(*group);

    definePushButton(descriptor, names::kParamDeletePreset, names::kParamDeletePresetLabel,
                     names::kParamDeletePresetHint, *group);

    OFX::StringParamDescriptor* presetName = descriptor.defineStringParam(names::kParamPresetName);
    setAllLabels(*presetName, names::kParamPresetNameLabel);
    presetName->setHint(names::kParamPresetNameHint);
    presetName->setDefault("");
    presetName->setParent(*group);

    definePushButton(descriptor, names::kParamSavePreset, names::kParamSavePresetLabel, names::kParamSavePresetHint,
                     *group);
    definePushButton(descriptor, names::kParamTutorials, names::kParamTutorialsLabel, names::kParamTutorialsHint,
                     *group);
}

void GenericEffectFactory::describeGlobalBlend(OFX::ImageEffectDescriptor& descriptor)
{
    OFX::GroupParamDescriptor* group = descriptor.defineGroupParam(names::kParamGlobalBlend);
    setAllLabels(*group, names::kParamGlobalBlendLabel);
    group->setHint(names::kParamGlobalBlendHint);
    group->setOpen(true);

    // Blend is limited to 0 to 1, defaults to 1 and steps by 0.01.
    OFX::DoubleParamDescriptor* blend = descriptor.defineDoubleParam(names::kParamBlend);
    setAllLabels(*blend, names::kParamBlendLabel);
    blend->setHint(names::kParamBlendHint);
    blend->setRange(0.0, 1.0);
    blend->setDisplayRange(0.0, 1.0);
    blend->setDefault(1.0);
    blend->setIncrement(0.01);
    blend->setParent(*group);
}

// The context is ignored. Each call returns a new GenericEffect built from the handle and the
// nominal document path.
OFX::ImageEffect* GenericEffectFactory::createInstance(OfxImageEffectHandle handle, OFX::ContextEnum)
{
    // Also written to stderr, so the call shows up even without the log file.
    std::fprintf(stderr, "🏭 GenericEffectFactory::createInstance called\n");
    log().logMessage(LogLevel::DEBUG, "GenericEffectFactory::createInstance called");
    log().logMessage(LogLevel::DEBUG, "  Factory XML file: %s", xmlPath.c_str());
    return new GenericEffect(handle, xmlPath);
}

}  // namespace vitrel
