/*
 * Implements the descriptor used during describe and describe-in-context. Setters write into the
 * effect's host property set, and supported contexts and bit depths are appended through
 * string-list helpers bound to it. Clip descriptors and the overlay descriptor are owned here.
 * Core properties use the plain set calls, while the plug-in description, spatial awareness, GPU
 * support and overlay entry points go through the try variants.
 */
#include "ofx/ImageEffectDescriptor.h"

#include "ofx/Exceptions.h"
#include "ofx/Suites.h"

namespace OFX {
namespace {

// These newer properties take the strings "true" or "false" rather than an integer, so their
// booleans pass through this helper.
const char* flag(bool enabled)
{
    return enabled ? "true" : "false";
}

}  // namespace

// The ParamSetDescriptor base is built first. contexts_ and depths_ bind to props_, which is
// declared before them, so props_ exists when they are built.
ImageEffectDescriptor::ImageEffectDescriptor(OfxImageEffectHandle handle)
    : ParamSetDescriptor(Private::effectParamSet(handle)), handle_(handle), props_(Private::effectPropertySet(handle)),
      contexts_(props_, kOfxImageEffectPropSupportedContexts), depths_(props_, kOfxImageEffectPropSupportedPixelDepths)
{}

ImageEffectDescriptor::~ImageEffectDescriptor() = default;

void ImageEffectDescriptor::setLabel(const std::string& label)
{
    props_.setString(kOfxPropLabel, label);
}

void ImageEffectDescriptor::setLabels(const std::string& label, const std::string& shortLabel,
                                      const std::string& longLabel)
{
    props_.setString(kOfxPropLabel, label);
    props_.setString(kOfxPropShortLabel, shortLabel);
    props_.setString(kOfxPropLongLabel, longLabel);
}

void ImageEffectDescriptor::setPluginGrouping(const std::string& grouping)
{
    props_.setString(kOfxImageEffectPluginPropGrouping, grouping);
}

void ImageEffectDescriptor::setPluginDescription(const std::string& description)
{
    // Uses the try variant, unlike the labels, so a host that lacks this property does not fail
    // the description.
    props_.trySetString(kOfxPropPluginDescription, description);
}

void ImageEffectDescriptor::addSupportedContext(ContextEnum context)
{
    contexts_.add(contextToString(context));
}

void ImageEffectDescriptor::addSupportedBitDepth(BitDepthEnum depth)
{
    depths_.add(bitDepthToString(depth));
}

void ImageEffectDescriptor::setSingleInstance(bool enabled)
{
    props_.setInt(kOfxImageEffectPluginPropSingleInstance, enabled ? 1 : 0);
}

void ImageEffectDescriptor::setHostFrameThreading(bool enabled)
{
    props_.setInt(kOfxImageEffectPluginPropHostFrameThreading, enabled ? 1 : 0);
}

void ImageEffectDescriptor::setSupportsMultiResolution(bool enabled)
{
    props_.setInt(kOfxImageEffectPropSupportsMultiResolution, enabled ? 1 : 0);
}

void ImageEffectDescriptor::setSupportsTiles(bool enabled)
{
    props_.setInt(kOfxImageEffectPropSupportsTiles, enabled ? 1 : 0);
}

void ImageEffectDescriptor::setTemporalClipAccess(bool enabled)
{
    props_.setInt(kOfxImageEffectPropTemporalClipAccess, enabled ? 1 : 0);
}

void ImageEffectDescriptor::setRenderTwiceAlways(bool enabled)
{
    props_.setInt(kOfxImageEffectPluginPropFieldRenderTwiceAlways, enabled ? 1 : 0);
}

void ImageEffectDescriptor::setSupportsMultipleClipDepths(bool enabled)
{
    props_.setInt(kOfxImageEffectPropSupportsMultipleClipDepths, enabled ? 1 : 0);
}

void ImageEffectDescriptor::setSupportsMultipleClipPARs(bool enabled)
{
    props_.setInt(kOfxImageEffectPropSupportsMultipleClipPARs, enabled ? 1 : 0);
}

void ImageEffectDescriptor::setNoSpatialAwareness(bool enabled)
{
    // Stored as a string flag, so enabled=true writes "true".
    props_.trySetString(kOfxImageEffectPropNoSpatialAwareness, flag(enabled));
}

void ImageEffectDescriptor::setRenderThreadSafety(RenderSafetyEnum safety)
{
    // Thread safety is stored as the string form of the enum, not as an integer.
    props_.setString(kOfxImageEffectPluginRenderThreadSafety, renderSafetyToString(safety));
}

void ImageEffectDescriptor::setSupportsOpenCLRender(bool enabled)
{
    props_.trySetString(kOfxImageEffectPropOpenCLRenderSupported, flag(enabled));
}

void ImageEffectDescriptor::setSupportsCudaRender(bool enabled)
{
    props_.trySetString(kOfxImageEffectPropCudaRenderSupported, flag(enabled));
}

void ImageEffectDescriptor::setSupportsCudaStream(bool enabled)
{
    props_.trySetString(kOfxImageEffectPropCudaStreamSupported, flag(enabled));
}

void ImageEffectDescriptor::setSupportsMetalRender(bool enabled)
{
    props_.trySetString(kOfxImageEffectPropMetalRenderSupported, flag(enabled));
}

void ImageEffectDescriptor::setOverlayInteractDescriptor(EffectOverlayDescriptor* descriptor)
{
    // Any previously held overlay descriptor is destroyed here; passing nullptr clears both
    // entry-point properties.
    overlay_.reset(descriptor);
    // The same main entry goes into the V2 and V1 overlay properties, so hosts of either kind call
    // the same function.
    void* entry = descriptor ? reinterpret_cast<void*>(descriptor->getMainEntry()) : nullptr;
    props_.trySetPointer(kOfxImageEffectPluginPropOverlayInteractV2, entry);
    props_.trySetPointer(kOfxImageEffectPluginPropOverlayInteractV1, entry);
}

ClipDescriptor* ImageEffectDescriptor::defineClip(const std::string& name)
{
    // Defining a name twice returns the first descriptor without calling clipDefine again.
    auto existing = clips_.find(name);
    if (existing != clips_.end()) return existing->second.get();
    OfxPropertySetHandle props = nullptr;
    const OfxStatus status = Private::imageEffectSuite().clipDefine(handle_, name.c_str(), &props);
    // An OK status with no property set still throws, because the clip descriptor is built on that
    // set.
    if (status != kOfxStatOK || !props) {
        throw Exception::Suite(Private::failureStatus(status), "clipDefine failed for clip '" + name + "'");
    }
    auto clip = std::make_unique<ClipDescriptor>(name, props);
    ClipDescriptor* result = clip.get();
    // The map owns the descriptor, and the raw pointer stays valid while this effect descriptor
    // lives.
    clips_[name] = std::move(clip);
    return result;
}

}  // namespace OFX
