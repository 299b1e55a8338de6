/*
 * Declares the sample plug-in to the support layer. getPluginIDs hands out one static factory. Its
 * describe sets the effect-wide properties and, when the host supports overlays, an overlay
 * descriptor; its describeInContext defines three clips and one parameter of each kind, then
 * places them on a page. createInstance builds a SampleEffect per instance. Every factory step
 * except createInstance first calls maybeThrow with its own point, so a test can make any of them
 * fail.
 */
#include "SampleFactory.h"

#include "FailureInjection.h"
#include "SampleEffect.h"
#include "SampleOverlay.h"
#include "ofx/Suites.h"

namespace sample {

// The identifier equals kSampleId used by the tests; 1 and 2 are the version's major and minor
// numbers.
SampleFactory::SampleFactory() : OFX::PluginFactoryHelper<SampleFactory>("com.quorvel.vitrel_sample", 1, 2) {}

const std::string& SampleFactory::getID() const
{
    maybeThrow("getID");
    return PluginFactoryHelper::getID();
}

void SampleFactory::load()
{
    maybeThrow("load");
}

void SampleFactory::unload()
{
    maybeThrow("unload");
}

void SampleFactory::describe(OFX::ImageEffectDescriptor& desc)
{
    maybeThrow("describe");
    desc.setLabels("Vitrel Sample", "Sample", "Vitrel Sample Invert");
    desc.setPluginGrouping("Vitrel Tests");
    desc.setPluginDescription("Inverts its source; exercises the OFX support layer.");
    desc.addSupportedContext(OFX::eContextFilter);
    desc.addSupportedContext(OFX::eContextGeneral);
    // Only float is declared, which matches the float RGBA check that render makes.
    desc.addSupportedBitDepth(OFX::eBitDepthFloat);
    desc.setSingleInstance(false);
    desc.setHostFrameThreading(false);
    desc.setSupportsMultiResolution(false);
    desc.setSupportsTiles(false);
    desc.setTemporalClipAccess(false);
    desc.setRenderTwiceAlways(false);
    desc.setSupportsMultipleClipPARs(false);
    desc.setNoSpatialAwareness(false);
    desc.setSupportsCudaRender(false);
    desc.setSupportsOpenCLRender(false);
    // The overlay descriptor is attached only when the host reports overlay support, so other
    // hosts get no interact.
    const OFX::ImageEffectHostDescription* host = OFX::getImageEffectHostDescription();
    if (host && host->supportsOverlays) desc.setOverlayInteractDescriptor(new SampleOverlayDescriptor);
}

// The context argument is ignored, so filter and general contexts get identical clips and
// parameters.
void SampleFactory::describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum)
{
    maybeThrow("describeInContext");
    OFX::ClipDescriptor* source = desc.defineClip("Source");
    source->addSupportedComponent(OFX::ePixelComponentRGBA);
    source->setTemporalClipAccess(false);
    source->setSupportsTiles(false);
    // Matte is optional and flagged as a mask; render never fetches it.
    OFX::ClipDescriptor* matte = desc.defineClip("Matte");
    matte->addSupportedComponent(OFX::ePixelComponentRGBA);
    matte->setOptional(true);
    matte->setIsMask(true);
    OFX::ClipDescriptor* output = desc.defineClip("Output");
    output->addSupportedComponent(OFX::ePixelComponentRGBA);
    output->setSupportsTiles(false);

    OFX::PageParamDescriptor* page = desc.definePageParam("Main");
    // amount, count and curve are parented to this closed group; the other parameters stay at the
    // top level.
    OFX::GroupParamDescriptor* group = desc.defineGroupParam("settings");
    group->setLabels("Settings", "Settings", "Settings");
    group->setOpen(false);

    OFX::DoubleParamDescriptor* amount = desc.defineDoubleParam("amount");
    amount->setLabels("Amount", "Amount", "Invert amount");
    amount->setHint("0 keeps the source, 1 inverts it");
    amount->setDefault(1.0);
    // The range matches the processor's mix: 0 copies, 1 inverts, and 0.5 gives 0.5 in every
    // colour channel.
    amount->setRange(0.0, 1.0);
    amount->setDisplayRange(0.0, 1.0);
    amount->setIncrement(0.01);
    amount->setDigits(3);
    amount->setParent(*group);

    OFX::IntParamDescriptor* count = desc.defineIntParam("count");
    count->setLabel("Count");
    count->setDefault(3);
    count->setRange(1, 8);
    count->setDisplayRange(1, 8);
    count->setParent(*group);

    OFX::BooleanParamDescriptor* enabled = desc.defineBooleanParam("enabled");
    enabled->setLabel("Enabled");
    enabled->setHint("Off passes the source through");
    enabled->setDefault(true);

    OFX::ChoiceParamDescriptor* mode = desc.defineChoiceParam("mode");
    mode->setLabel("Mode");
    mode->setHint("How to treat the source");
    mode->appendOption("Clamp", "Clamp");
    mode->appendOption("Mirror", "Mirror");
    // Default index 1 selects "Mirror"; a bump then moves it to (1 + 1) % 2 = 0.
    mode->setDefault(1);

    OFX::StringParamDescriptor* title = desc.defineStringParam("title");
    title->setLabel("Title");
    title->setDefault("sample");
    title->setStringType(OFX::eStringTypeSingleLine);

    OFX::StringParamDescriptor* file = desc.defineStringParam("file");
    file->setLabel("File");
    file->setStringType(OFX::eStringTypeFilePath);
    file->setFilePathExists(false);

    OFX::RGBParamDescriptor* tint = desc.defineRGBParam("tint");
    tint->setLabel("Tint");
    tint->setDefault(1.0, 0.9, 0.8);

    OFX::RGBAParamDescriptor* tintAlpha = desc.defineRGBAParam("tintAlpha");
    tintAlpha->setLabel("Tint with alpha");
    tintAlpha->setDefault(0.1, 0.2, 0.3, 0.4);

    OFX::Double2DParamDescriptor* center = desc.defineDouble2DParam("center");
    center->setLabel("Center");
    center->setDoubleType(OFX::eDoubleTypeXYAbsolute);
    center->setDefaultCoordinateSystem(OFX::eCoordinatesCanonical);
    center->setDefault(50.0, 40.0);
    // The arguments are minimum x, minimum y, maximum x, maximum y.
    center->setRange(-1000.0, -1000.0, 1000.0, 1000.0);
    center->setDisplayRange(0.0, 0.0, 100.0, 100.0);

    OFX::Double3DParamDescriptor* offset = desc.defineDouble3DParam("offset");
    offset->setLabel("Offset");
    offset->setDefault(1.0, 2.0, 3.0);
    // The arguments are the three minimums, then the three maximums.
    offset->setRange(-10.0, -10.0, -10.0, 10.0, 10.0, 10.0);
    offset->setDisplayRange(-5.0, -5.0, -5.0, 5.0, 5.0, 5.0);

    OFX::PushButtonParamDescriptor* bump = desc.definePushButtonParam("bump");
    bump->setLabel("Bump");
    bump->setHint("Rewrites every parameter from its value");

    OFX::PushButtonParamDescriptor* refresh = desc.definePushButtonParam("refresh");
    refresh->setLabel("Refresh");
    refresh->setHint("Rebuilds the mode options and reports the source's size");

    OFX::ParametricParamDescriptor* curve = desc.defineParametricParam("curve");
    curve->setLabel("Curve");
    curve->setDimension(1);
    curve->setRange(0.0, 1.0);
    // Each point is (dimension, time, x, y, add key), giving points at (0, 0), (0.5, 0.25) and (1,
    // 1) in dimension 0, the one bump and refresh read.
    curve->addControlPoint(0, 0.0, 0.0, 0.0, false);
    curve->addControlPoint(0, 0.0, 0.5, 0.25, false);
    curve->addControlPoint(0, 0.0, 1.0, 1.0, false);
    curve->setParent(*group);

    // Children join the page in this order; the "settings" group itself is not in the list.
    for (const char* child : {"amount", "count", "enabled", "mode", "title", "file", "tint", "tintAlpha", "center",
                              "offset", "bump", "refresh", "curve"}) {
        // The curve stays undefined without the parametric suite; the page then leaves it out.
        OFX::ParamDescriptor* param = desc.getParamDescriptor(child);
        if (param) page->addChild(*param);
    }
}

OFX::ImageEffect* SampleFactory::createInstance(OfxImageEffectHandle handle, OFX::ContextEnum)
{
    // Builds a new effect per call; the SampleEffect constructor carries the createInstance
    // injection point.
    return new SampleEffect(handle);
}

}  // namespace sample

// An injected "null" kind pushes a null entry in place of the factory. Otherwise the one
// function-local static factory is pushed; it is built on the first call and shared by every later
// call.
void OFX::Plugin::getPluginIDs(OFX::PluginFactoryArray& ids)
{
    sample::maybeThrow("getPluginIDs");
    // maybeThrow does nothing for the "null" kind, so that kind is checked here on its own.
    if (sample::injected("getPluginIDs", "null")) {
        ids.push_back(nullptr);
        return;
    }
    static sample::SampleFactory factory;
    ids.push_back(&factory);
}
