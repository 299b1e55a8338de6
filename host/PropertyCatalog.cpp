/*
 * Fills property sets with the properties, dimensions and starting values the host exposes for its
 * own description, effect descriptors and instances, clips, parameters, parameter sets, interacts
 * and images. Each function only adds properties, so it is meant to run once on a fresh set, after
 * which plug-ins change the values. paramType maps each parameter type to the value type and
 * dimension that both paramDescriptor and Param rely on to shape defaults and values. Dimension kN
 * marks lists whose length may change, such as supported contexts or choice options, while fixed
 * counts pin sizes. Some groups of properties are tied together with PropertySet::link.
 */
#include "PropertyCatalog.h"

#include <cfloat>
#include <climits>

#include "ofx/api/ofx_api.h"

namespace vitrel {
namespace host {

namespace {

// Shorthand for a variable-length property, used wherever the plug-in or host supplies a list of
// any size, including an empty one.
constexpr int kN = Property::kVariable;

// An exact string comparison against each entry; an empty list never matches.
bool isOneOf(const std::string& value, std::initializer_list<const char*> list)
{
    for (const char* item : list) {
        if (value == item) {
            return true;
        }
    }
    return false;
}

// All three labels start as `name`, which effect descriptors pass as empty. The short and long
// labels are linked to kOfxPropLabel.
void labels(PropertySet& set, const std::string& name)
{
    set.addString(kOfxPropLabel, 1, {name});
    set.addString(kOfxPropShortLabel, 1, {name});
    set.addString(kOfxPropLongLabel, 1, {name});
    set.link(kOfxPropLabel, kOfxPropShortLabel);
    set.link(kOfxPropLabel, kOfxPropLongLabel);
}

// Only CPU rendering is advertised as true. OpenGL, Metal and OpenCL are always false, and the two
// CUDA strings come from the caller: the host passes its configuration, effect descriptors pass
// "false".
void gpuSupport(PropertySet& set, const std::string& cuda, const std::string& cudaStream)
{
    set.addString(kOfxImageEffectPropOpenGLRenderSupported, 1, {"false"});
    set.addString(kOfxImageEffectPropCudaRenderSupported, 1, {cuda});
    set.addString(kOfxImageEffectPropCudaStreamSupported, 1, {cudaStream});
    set.addString(kOfxImageEffectPropMetalRenderSupported, 1, {"false"});
    set.addString(kOfxImageEffectPropOpenCLRenderSupported, 1, {"false"});
    set.addString(kOfxImageEffectPropOpenCLSupported, 1, {"false"});
    set.addString(kOfxImageEffectPropCPURenderSupported, 1, {"true"});
}

}  // namespace

// Value types: boolean and choice are Int, while string, string choice and custom are String. A
// dimension of 0 marks types with no single value (push button, group, page, parametric), which
// Param::hasValue treats as valueless; a parametric value lives in its curves. Example: RGBA maps
// to Double with dimension 4, so its default is four doubles.
ParamTypeInfo PropertyCatalog::paramType(const std::string& type)
{
    struct Entry {
        const char* type;
        PropertyType valueType;
        int dimension;
    };
    static const Entry entries[] = {
        {kOfxParamTypeInteger, PropertyType::Int, 1},       {kOfxParamTypeDouble, PropertyType::Double, 1},
        {kOfxParamTypeBoolean, PropertyType::Int, 1},       {kOfxParamTypeChoice, PropertyType::Int, 1},
        {kOfxParamTypeStrChoice, PropertyType::String, 1},  {kOfxParamTypeRGBA, PropertyType::Double, 4},
        {kOfxParamTypeRGB, PropertyType::Double, 3},        {kOfxParamTypeDouble2D, PropertyType::Double, 2},
        {kOfxParamTypeInteger2D, PropertyType::Int, 2},     {kOfxParamTypeDouble3D, PropertyType::Double, 3},
        {kOfxParamTypeInteger3D, PropertyType::Int, 3},     {kOfxParamTypeString, PropertyType::String, 1},
        {kOfxParamTypeCustom, PropertyType::String, 1},     {kOfxParamTypePushButton, PropertyType::Int, 0},
        {kOfxParamTypeGroup, PropertyType::Int, 0},         {kOfxParamTypePage, PropertyType::Int, 0},
        {kOfxParamTypeParametric, PropertyType::Double, 0},
    };
    // A linear scan of the table; the first field is true for any listed type.
    for (const Entry& e : entries) {
        if (type == e.type) {
            return ParamTypeInfo{true, e.valueType, e.dimension};
        }
    }
    // An unlisted type gets a default-constructed ParamTypeInfo.
    return ParamTypeInfo{};
}

// Describes the host itself. The name, label, version, overlay support, supported contexts, pixel
// depths and CUDA flags come from the configuration, and the contexts are the same list
// Plugin::loadAndDescribe filters against. Every other value is fixed.
void PropertyCatalog::hostDescription(PropertySet& set, const HostConfig& config)
{
    set.addString(kOfxPropType, 1, {kOfxTypeImageEffectHost});
    set.addString(kOfxPropName, 1, {config.name});
    set.addString(kOfxPropLabel, 1, {config.label});
    // The API version is given as the two-element list {1, 4}.
    set.addInt(kOfxPropAPIVersion, kN, {1, 4});
    set.addInt(kOfxPropVersion, kN, config.version);
    set.addString(kOfxPropVersionLabel, 1, {"1.0"});
    set.addInt(kOfxImageEffectHostPropIsBackground, 1, {0});
    set.addInt(kOfxImageEffectPropSupportsOverlays, 1, {config.supportsOverlays ? 1 : 0});
    set.addInt(kOfxImageEffectPropSupportsMultiResolution, 1, {1});
    set.addInt(kOfxImageEffectPropSupportsTiles, 1, {1});
    set.addInt(kOfxImageEffectPropTemporalClipAccess, 1, {1});
    set.addString(kOfxImageEffectPropSupportedComponents, kN,
                  {kOfxImageComponentRGBA, kOfxImageComponentRGB, kOfxImageComponentAlpha});
    set.addString(kOfxImageEffectPropSupportedContexts, kN, config.contexts);
    set.addString(kOfxImageEffectPropSupportedPixelDepths, kN, config.pixelDepths);
    set.addInt(kOfxImageEffectPropSupportsMultipleClipDepths, 1, {0});
    set.addInt(kOfxImageEffectPropSupportsMultipleClipPARs, 1, {0});
    set.addInt(kOfxImageEffectPropSetableFrameRate, 1, {0});
    set.addInt(kOfxImageEffectPropSetableFielding, 1, {0});
    set.addInt(kOfxImageEffectInstancePropSequentialRender, 1, {2});
    set.addInt(kOfxImageEffectPropRenderQualityDraft, 1, {0});
    set.addString(kOfxImageEffectHostPropNativeOrigin, 1, {kOfxHostNativeOriginBottomLeft});
    set.addInt(kOfxParamHostPropSupportsCustomInteract, 1, {0});
    // Animation is advertised as unsupported for string, choice, boolean, custom, string-choice
    // and parametric parameters; string-choice parameters themselves are supported.
    set.addInt(kOfxParamHostPropSupportsStringAnimation, 1, {0});
    set.addInt(kOfxParamHostPropSupportsChoiceAnimation, 1, {0});
    set.addInt(kOfxParamHostPropSupportsBooleanAnimation, 1, {0});
    set.addInt(kOfxParamHostPropSupportsCustomAnimation, 1, {0});
    set.addInt(kOfxParamHostPropSupportsStrChoice, 1, {1});
    set.addInt(kOfxParamHostPropSupportsStrChoiceAnimation, 1, {0});
    set.addInt(kOfxParamHostPropSupportsParametricAnimation, 1, {0});
    // -1, the OFX value for no limit on parameters or pages.
    set.addInt(kOfxParamHostPropMaxParameters, 1, {-1});
    set.addInt(kOfxParamHostPropMaxPages, 1, {-1});
    set.addInt(kOfxParamHostPropPageRowColumnCount, 2, {1, 1});
    // The OS handle is declared with no value.
    set.addPointer(kOfxPropHostOSHandle, 1);
    gpuSupport(set, config.cudaRenderSupported, config.cudaStreamSupported);
}

// The starting state of a global descriptor before Describe runs. Supported contexts and pixel
// depths start as empty variable lists, so Plugin::checkDescription reports them if Describe never
// sets them, and reports repeats if a second Describe appends to them.
void PropertyCatalog::effectDescriptor(PropertySet& set, const std::string& bundlePath)
{
    set.addString(kOfxPropType, 1, {kOfxTypeImageEffect});
    labels(set, "");
    // The plug-in version starts as an empty variable list.
    set.addInt(kOfxPropVersion, kN, {});
    set.addString(kOfxPropVersionLabel, 1, {""});
    set.addString(kOfxPropPluginDescription, 1, {""});
    set.addString(kOfxPropIcon, 2, {"", ""});
    set.addString(kOfxPluginPropFilePath, 1, {bundlePath});
    set.addString(kOfxImageEffectPluginPropGrouping, 1, {""});
    set.addString(kOfxImageEffectPropSupportedContexts, kN, {});
    set.addString(kOfxImageEffectPropSupportedPixelDepths, kN, {});
    set.addInt(kOfxImageEffectPluginPropSingleInstance, 1, {0});
    set.addString(kOfxImageEffectPluginRenderThreadSafety, 1, {kOfxImageEffectRenderInstanceSafe});
    set.addInt(kOfxImageEffectPluginPropHostFrameThreading, 1, {1});
    set.addInt(kOfxImageEffectPropSupportsMultiResolution, 1, {1});
    set.addInt(kOfxImageEffectPropSupportsTiles, 1, {1});
    set.addInt(kOfxImageEffectPropTemporalClipAccess, 1, {0});
    set.addInt(kOfxImageEffectPluginPropFieldRenderTwiceAlways, 1, {1});
    set.addInt(kOfxImageEffectPropSupportsMultipleClipDepths, 1, {0});
    set.addInt(kOfxImageEffectPropSupportsMultipleClipPARs, 1, {0});
    set.addString(kOfxImageEffectPropClipPreferencesSlaveParam, kN, {});
    set.addInt(kOfxImageEffectInstancePropSequentialRender, 1, {0});
    // Both overlay entry pointers start unset; Plugin::overlayEntry reads them after Describe.
    set.addPointer(kOfxImageEffectPluginPropOverlayInteractV1, 1);
    set.addPointer(kOfxImageEffectPluginPropOverlayInteractV2, 1);
    set.addString(kOfxOpenGLPropPixelDepth, kN, {});
    set.addString(kOfxImageEffectPropNoSpatialAwareness, 1, {"false"});
    set.addInt(kOfxImageEffectPluginPropObsolete, 1, {0});
    set.addString(kOfxImageEffectPropColourManagementStyle, 1, {kOfxImageEffectColourManagementNone});
    // Effects start out declaring CPU rendering only, with CUDA off.
    gpuSupport(set, "false", "false");
}

// Fixed project settings for every instance: 1920 × 1080 with no offset, square pixels, 24 frames
// per second and a duration of 1.0. Instances start non-interactive with empty instance-data and
// plug-in-handle pointers.
void PropertyCatalog::effectInstance(PropertySet& set, const std::string& context)
{
    set.addString(kOfxPropType, 1, {kOfxTypeImageEffectInstance});
    set.addString(kOfxImageEffectPropContext, 1, {context});
    set.addPointer(kOfxPropInstanceData, 1);
    set.addDouble(kOfxImageEffectPropProjectSize, 2, {1920.0, 1080.0});
    set.addDouble(kOfxImageEffectPropProjectOffset, 2, {0.0, 0.0});
    set.addDouble(kOfxImageEffectPropProjectExtent, 2, {1920.0, 1080.0});
    set.addDouble(kOfxImageEffectPropProjectPixelAspectRatio, 1, {1.0});
    set.addDouble(kOfxImageEffectInstancePropEffectDuration, 1, {1.0});
    set.addDouble(kOfxImageEffectPropFrameRate, 1, {24.0});
    set.addInt(kOfxPropIsInteractive, 1, {0});
    set.addPointer(kOfxImageEffectPropPluginHandle, 1);
    set.addInt(kOfxPropParamSetNeedsSyncing, 1, {0});
}

// A clip starts mandatory, not a mask, and with no supported components; the plug-in fills the
// components list during description.
void PropertyCatalog::clipDescriptor(PropertySet& set, const std::string& name)
{
    set.addString(kOfxPropType, 1, {kOfxTypeClip});
    set.addString(kOfxPropName, 1, {name});
    labels(set, name);
    set.addString(kOfxImageEffectPropSupportedComponents, kN, {});
    set.addInt(kOfxImageEffectPropTemporalClipAccess, 1, {0});
    set.addInt(kOfxImageClipPropOptional, 1, {0});
    set.addString(kOfxImageClipPropFieldExtraction, 1, {kOfxImageFieldDoubled});
    set.addInt(kOfxImageClipPropIsMask, 1, {0});
    set.addInt(kOfxImageEffectPropSupportsTiles, 1, {1});
}

// Values of a clip with nothing connected: no pixel depth or components, premultiplied, 24 frames
// per second, a frame range of 0 to 0 and not connected.
void PropertyCatalog::clipInstance(PropertySet& set)
{
    set.addString(kOfxImageEffectPropPixelDepth, 1, {kOfxBitDepthNone});
    set.addString(kOfxImageEffectPropComponents, 1, {kOfxImageComponentNone});
    set.addString(kOfxImageClipPropUnmappedPixelDepth, 1, {kOfxBitDepthNone});
    set.addString(kOfxImageClipPropUnmappedComponents, 1, {kOfxImageComponentNone});
    set.addString(kOfxImageEffectPropPreMultiplication, 1, {kOfxImagePreMultiplied});
    set.addDouble(kOfxImagePropPixelAspectRatio, 1, {1.0});
    set.addDouble(kOfxImageEffectPropFrameRate, 1, {24.0});
    set.addDouble(kOfxImageEffectPropFrameRange, 2, {0.0, 0.0});
    set.addString(kOfxImageClipPropFieldOrder, 1, {kOfxImageFieldNone});
    set.addInt(kOfxImageClipPropConnected, 1, {0});
    set.addDouble(kOfxImageEffectPropUnmappedFrameRange, 2, {0.0, 0.0});
    set.addDouble(kOfxImageEffectPropUnmappedFrameRate, 1, {24.0});
    set.addInt(kOfxImageClipPropContinuousSamples, 1, {0});
}

// Adds the common properties every parameter gets, then groups chosen by type flags. Example,
// Double2D: it gets the interact properties, the animation group, a default of {0, 0}, min and max
// of ±DBL_MAX linked to their display bounds, increment and digits, and dimension labels "x" and
// "y", but no time marker, which only a one-dimensional double gets.
void PropertyCatalog::paramDescriptor(PropertySet& set, const std::string& type, const std::string& name)
{
    const ParamTypeInfo info = paramType(type);
    const bool isDouble = isOneOf(type, {kOfxParamTypeDouble, kOfxParamTypeDouble2D, kOfxParamTypeDouble3D});
    const bool isInt = isOneOf(type, {kOfxParamTypeInteger, kOfxParamTypeInteger2D, kOfxParamTypeInteger3D});
    const bool isColour = isOneOf(type, {kOfxParamTypeRGB, kOfxParamTypeRGBA});
    const bool isLayout = isOneOf(type, {kOfxParamTypeGroup, kOfxParamTypePage});
    const bool isParametric = type == kOfxParamTypeParametric;
    // Parametric counts as valued even though its dimension is 0, so it gets the animation and
    // persistence group but no default.
    const bool isValued = info.dimension > 0 || isParametric;

    set.addString(kOfxPropType, 1, {kOfxTypeParameter});
    set.addString(kOfxPropName, 1, {name});
    labels(set, name);
    set.addString(kOfxPropIcon, 2, {"", ""});
    set.addString(kOfxParamPropType, 1, {type});
    set.addInt(kOfxParamPropSecret, 1, {0});
    set.addString(kOfxParamPropHint, 1, {""});
    set.addString(kOfxParamPropScriptName, 1, {name});
    set.addString(kOfxParamPropParent, 1, {""});
    set.addInt(kOfxParamPropEnabled, 1, {1});
    set.addPointer(kOfxParamPropDataPtr, 1);

    // Groups and pages have no interact properties.
    if (!isLayout) {
        set.addPointer(kOfxParamPropInteractV1, 1);
        set.addDouble(kOfxParamPropInteractSize, 2, {0.0, 0.0});
        set.addDouble(kOfxParamPropInteractSizeAspect, 1, {1.0});
        set.addDouble(kOfxParamPropInteractMinimumSize, 2, {10.0, 10.0});
        set.addInt(kOfxParamPropInteractPreferedSize, 2, {10, 10});
    }

    if (isValued) {
        // Only numeric and colour parameters animate by default. Boolean, choice, string, custom
        // and parametric parameters start non-animating, which matches the host description's lack
        // of animation support for them.
        const bool animatesByDefault = isDouble || isInt || isColour;
        set.addInt(kOfxParamPropAnimates, 1, {animatesByDefault ? 1 : 0});
        set.addInt(kOfxParamPropIsAnimating, 1, {0});
        set.addInt(kOfxParamPropIsAutoKeying, 1, {0});
        set.addInt(kOfxParamPropPersistant, 1, {1});
        set.addInt(kOfxParamPropEvaluateOnChange, 1, {1});
        set.addInt(kOfxParamPropPluginMayWrite, 1, {0});
        set.addString(kOfxParamPropCacheInvalidation, 1, {kOfxParamInvalidateValueChange});
        set.addInt(kOfxParamPropCanUndo, 1, {1});
    }

    // The default takes the shape paramType gives. String-valued types always get a single empty
    // string, whatever their dimension.
    if (info.dimension > 0) {
        const auto n = static_cast<size_t>(info.dimension);
        switch (info.valueType) {
        case PropertyType::Int: set.addInt(kOfxParamPropDefault, info.dimension, std::vector<int>(n, 0)); break;
        case PropertyType::Double:
            set.addDouble(kOfxParamPropDefault, info.dimension, std::vector<double>(n, 0.0));
            break;
        default: set.addString(kOfxParamPropDefault, 1, {""}); break;
        }
    }

    // Integer bounds span the whole int range, so by default no value is clamped.
    if (isInt) {
        const auto n = static_cast<size_t>(info.dimension);
        set.addInt(kOfxParamPropMin, info.dimension, std::vector<int>(n, INT_MIN));
        set.addInt(kOfxParamPropMax, info.dimension, std::vector<int>(n, INT_MAX));
        set.addInt(kOfxParamPropDisplayMin, info.dimension, std::vector<int>(n, INT_MIN));
        set.addInt(kOfxParamPropDisplayMax, info.dimension, std::vector<int>(n, INT_MAX));
    }
    // Double and colour bounds span ±DBL_MAX per dimension.
    if (isDouble || isColour) {
        const auto n = static_cast<size_t>(info.dimension);
        set.addDouble(kOfxParamPropMin, info.dimension, std::vector<double>(n, -DBL_MAX));
        set.addDouble(kOfxParamPropMax, info.dimension, std::vector<double>(n, DBL_MAX));
        set.addDouble(kOfxParamPropDisplayMin, info.dimension, std::vector<double>(n, -DBL_MAX));
        set.addDouble(kOfxParamPropDisplayMax, info.dimension, std::vector<double>(n, DBL_MAX));
    }
    // The hard bounds are linked to the display bounds for every numeric and colour type.
    if (isInt || isDouble || isColour) {
        set.link(kOfxParamPropMin, kOfxParamPropDisplayMin);
        set.link(kOfxParamPropMax, kOfxParamPropDisplayMax);
    }
    if (isDouble) {
        set.addDouble(kOfxParamPropIncrement, 1, {1.0});
        set.addInt(kOfxParamPropDigits, 1, {2});
        set.addString(kOfxParamPropDoubleType, 1, {kOfxParamDoubleTypePlain});
        set.addString(kOfxParamPropDefaultCoordinateSystem, 1, {kOfxParamCoordinatesCanonical});
        set.addInt(kOfxParamPropHasHostOverlayHandle, 1, {0});
        set.addInt(kOfxParamPropUseHostOverlayHandle, 1, {0});
    }
    if (type == kOfxParamTypeDouble) {
        set.addInt(kOfxParamPropShowTimeMarker, 1, {0});
    }
    if (isOneOf(type, {kOfxParamTypeDouble2D, kOfxParamTypeInteger2D})) {
        set.addString(kOfxParamPropDimensionLabel, 2, {"x", "y"});
    }
    if (isOneOf(type, {kOfxParamTypeDouble3D, kOfxParamTypeInteger3D})) {
        set.addString(kOfxParamPropDimensionLabel, 3, {"x", "y", "z"});
    }
    if (type == kOfxParamTypeRGB) {
        set.addString(kOfxParamPropDimensionLabel, 3, {"r", "g", "b"});
    }
    if (type == kOfxParamTypeRGBA) {
        set.addString(kOfxParamPropDimensionLabel, 4, {"r", "g", "b", "a"});
    }
    if (isColour) {
        set.addString(kOfxParamPropColourManagement, 1, {kOfxParamColourManagementNone});
    }
    // Options and their order start as empty variable lists for the plug-in to append to.
    if (isOneOf(type, {kOfxParamTypeChoice, kOfxParamTypeStrChoice})) {
        set.addString(kOfxParamPropChoiceOption, kN, {});
        set.addInt(kOfxParamPropChoiceOrder, kN, {});
    }
    if (type == kOfxParamTypeStrChoice) {
        set.addString(kOfxParamPropChoiceEnum, kN, {});
    }
    if (type == kOfxParamTypeString) {
        set.addString(kOfxParamPropStringMode, 1, {kOfxParamStringIsSingleLine});
        set.addInt(kOfxParamPropStringFilePathExists, 1, {1});
    }
    if (type == kOfxParamTypeCustom) {
        set.addPointer(kOfxParamPropCustomInterpCallbackV1, 1);
    }
    if (type == kOfxParamTypeGroup) {
        set.addInt(kOfxParamPropGroupOpen, 1, {1});
    }
    if (type == kOfxParamTypePage) {
        set.addString(kOfxParamPropPageChild, kN, {});
    }
    // The parametric dimension defaults to 1; Param's instance constructor reads it to size the
    // curve list. The range starts at 0 to 1, and the colours and labels start empty.
    if (isParametric) {
        set.addInt(kOfxParamPropParametricDimension, 1, {1});
        set.addDouble(kOfxParamPropParametricUIColour, kN, {});
        set.addPointer(kOfxParamPropParametricInteractBackground, 1);
        set.addDouble(kOfxParamPropParametricRange, 2, {0.0, 1.0});
        set.addString(kOfxParamPropDimensionLabel, kN, {});
    }
}

void PropertyCatalog::paramSetDescriptor(PropertySet& set)
{
    // The page order starts empty.
    set.addString(kOfxPluginPropParamPageOrder, kN, {});
}

void PropertyCatalog::interactDescriptor(PropertySet& set)
{
    // Interacts declare alpha support and a bit depth of 8.
    set.addInt(kOfxInteractPropHasAlpha, 1, {1});
    set.addInt(kOfxInteractPropBitDepth, 1, {8});
}

// Starts from the descriptor's properties, then records the owning effect's handle in
// kOfxPropEffectInstance. It gives unit pixel scale, a black background, a white suggested colour
// and no slaved parameters.
void PropertyCatalog::interactInstance(PropertySet& set, void* effectHandle)
{
    interactDescriptor(set);
    set.addPointer(kOfxPropEffectInstance, 1, {effectHandle});
    set.addPointer(kOfxPropInstanceData, 1);
    set.addDouble(kOfxInteractPropPixelScale, 2, {1.0, 1.0});
    set.addDouble(kOfxInteractPropBackgroundColour, 3, {0.0, 0.0, 0.0});
    set.addDouble(kOfxInteractPropSuggestedColour, 3, {1.0, 1.0, 1.0});
    set.addString(kOfxInteractPropSlaveToParam, kN, {});
}

// An empty float RGBA premultiplied image: bounds, region of definition and row bytes are all
// zero, and the data pointer is unset until those are filled in.
void PropertyCatalog::image(PropertySet& set)
{
    set.addString(kOfxPropType, 1, {kOfxTypeImage});
    set.addString(kOfxImageEffectPropPixelDepth, 1, {kOfxBitDepthFloat});
    set.addString(kOfxImageEffectPropComponents, 1, {kOfxImageComponentRGBA});
    set.addString(kOfxImageEffectPropPreMultiplication, 1, {kOfxImagePreMultiplied});
    set.addDouble(kOfxImageEffectPropRenderScale, 2, {1.0, 1.0});
    set.addDouble(kOfxImagePropPixelAspectRatio, 1, {1.0});
    set.addPointer(kOfxImagePropData, 1);
    set.addInt(kOfxImagePropBounds, 4, {0, 0, 0, 0});
    set.addInt(kOfxImagePropRegionOfDefinition, 4, {0, 0, 0, 0});
    set.addInt(kOfxImagePropRowBytes, 1, {0});
    set.addString(kOfxImagePropField, 1, {kOfxImageFieldNone});
    set.addString(kOfxImagePropUniqueIdentifier, 1, {""});
}

}  // namespace host
}  // namespace vitrel
