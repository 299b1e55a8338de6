/*
 * Maps the image-effect half of the OFX C API onto C macros and one function table: opaque handle
 * types, status codes above the core range, action, context and property-name strings, and the
 * image effect suite. Host and plug-in match these strings by their text, so what counts is each
 * macro's value, and several values differ from their macro names. A plug-in fetches
 * OfxImageEffectSuiteV1 through OfxHost::fetchSuite under kOfxImageEffectSuite, then reaches
 * property sets, parameter sets, clips, images and image memory through its function pointers. The
 * layout checks at the end pin the suite's size and member order for LP64.
 */
#ifndef VITREL_OFX_IMAGE_EFFECT_H
#define VITREL_OFX_IMAGE_EFFECT_H

/*
 * OFX C API: the image-effect plug-in API. Handles, actions, the image effect
 * suite, and the properties of the host description, effect descriptors and
 * instances, clips, images and render arguments (GPU rendering included).
 */

#include "ofx/api/ofx_core.h"
#include "ofx/api/ofx_pixels.h"
#include "ofx/api/ofx_param.h"
#include "ofx/api/ofx_property.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The structs are never defined, so these handles can only be passed back to the host; keeping
   three distinct pointer types lets the compiler reject a clip handle passed where an effect
   handle is expected. */
typedef struct OfxImageEffectStruct* OfxImageEffectHandle;
typedef struct OfxImageClipStruct* OfxImageClipHandle;
typedef struct OfxImageMemoryStruct* OfxImageMemoryHandle;

/* Name and version that an image-effect plug-in reports in the pluginApi and apiVersion fields of
   OfxPlugin. */
#define kOfxImageEffectPluginApi "OfxImageEffectPluginAPI"
#define kOfxImageEffectPluginApiVersion 1

/* ---- Status codes of the image-effect range ---- */

#define kOfxStatErrImageFormat 1000
/* The GPU and GL spellings share codes 1001 and 1002, so a switch that lists both spellings of a
   pair as case labels will not compile as a duplicate case. */
#define kOfxStatGPUOutOfMemory 1001
#define kOfxStatGLOutOfMemory 1001
#define kOfxStatGPURenderFailed 1002
#define kOfxStatGLRenderFailed 1002

/* ---- Actions ---- */

#define kOfxImageEffectActionDescribeInContext "OfxImageEffectActionDescribeInContext"
/* Action strings arrive as the first argument of OfxPluginEntryPoint, so a plug-in tells them
   apart by comparing string contents, not pointers. */
#define kOfxImageEffectActionGetRegionOfDefinition "OfxImageEffectActionGetRegionOfDefinition"
#define kOfxImageEffectActionGetRegionsOfInterest "OfxImageEffectActionGetRegionsOfInterest"
#define kOfxImageEffectActionGetTimeDomain "OfxImageEffectActionGetTimeDomain"
#define kOfxImageEffectActionGetFramesNeeded "OfxImageEffectActionGetFramesNeeded"
#define kOfxImageEffectActionGetClipPreferences "OfxImageEffectActionGetClipPreferences"
#define kOfxImageEffectActionIsIdentity "OfxImageEffectActionIsIdentity"
#define kOfxImageEffectActionRender "OfxImageEffectActionRender"
#define kOfxImageEffectActionBeginSequenceRender "OfxImageEffectActionBeginSequenceRender"
#define kOfxImageEffectActionEndSequenceRender "OfxImageEffectActionEndSequenceRender"
#define kOfxImageEffectActionGetOutputColourspace "OfxImageEffectActionGetOutputColourspace"

/* ---- Contexts ---- */

#define kOfxImageEffectContextGenerator "OfxImageEffectContextGenerator"
/* Each context string names one value of ContextEnum other than eContextNone, which has no string
   here. */
#define kOfxImageEffectContextFilter "OfxImageEffectContextFilter"
#define kOfxImageEffectContextTransition "OfxImageEffectContextTransition"
#define kOfxImageEffectContextPaint "OfxImageEffectContextPaint"
#define kOfxImageEffectContextGeneral "OfxImageEffectContextGeneral"
#define kOfxImageEffectContextRetimer "OfxImageEffectContextRetimer"

/* ---- Standard clip and parameter names ---- */

#define kOfxImageEffectOutputClipName "Output"
/* Clip and parameter names have no "Ofx" prefix; they are passed as the name argument of
   clipDefine and clipGetHandle, and "Output" is the name that every context's output clip goes by. */
#define kOfxImageEffectSimpleSourceClipName "Source"
#define kOfxImageEffectTransitionSourceFromClipName "SourceFrom"
#define kOfxImageEffectTransitionSourceToClipName "SourceTo"
#define kOfxImageEffectTransitionParamName "Transition"
#define kOfxImageEffectRetimerParamName "SourceTime"

/* ---- Bit depths, components, premultiplication, fields ---- */

#define kOfxBitDepthNone "OfxBitDepthNone"
/* The strings say Byte and Short where BitDepthEnum says UByte and UShort, so a conversion has to
   use these macros and not build the text from the enum names. */
#define kOfxBitDepthByte "OfxBitDepthByte"
#define kOfxBitDepthShort "OfxBitDepthShort"
#define kOfxBitDepthHalf "OfxBitDepthHalf"
#define kOfxBitDepthFloat "OfxBitDepthFloat"

#define kOfxImageComponentNone "OfxImageComponentNone"
#define kOfxImageComponentRGBA "OfxImageComponentRGBA"
#define kOfxImageComponentRGB "OfxImageComponentRGB"
#define kOfxImageComponentAlpha "OfxImageComponentAlpha"

#define kOfxImageOpaque "OfxImageOpaque"
/* The two alpha strings insert "Alpha" and use a lower-case "m" in "premultiplied", unlike their
   macro names. */
#define kOfxImagePreMultiplied "OfxImageAlphaPremultiplied"
#define kOfxImageUnPreMultiplied "OfxImageAlphaUnPremultiplied"

/* FieldEnum has no members for Single and Doubled, so those two strings cannot be represented by
   that enum. */
#define kOfxImageFieldNone "OfxFieldNone"
#define kOfxImageFieldLower "OfxFieldLower"
#define kOfxImageFieldUpper "OfxFieldUpper"
#define kOfxImageFieldBoth "OfxFieldBoth"
#define kOfxImageFieldSingle "OfxFieldSingle"
#define kOfxImageFieldDoubled "OfxFieldDoubled"

/* ---- Render thread safety ---- */

#define kOfxImageEffectRenderUnsafe "OfxImageEffectRenderUnsafe"
/* Listed from least to most concurrency allowed, the same order as RenderSafetyEnum. */
#define kOfxImageEffectRenderInstanceSafe "OfxImageEffectRenderInstanceSafe"
#define kOfxImageEffectRenderFullySafe "OfxImageEffectRenderFullySafe"

/* ---- Unlicensed behaviour ---- */

#define kOfxUnlicensedContinue "OfxUnlicensedContinue"
/* Values of kOfxImageEffectPropBehaviourWhenUnlicensed, which go with the kOfxStatUnlicensed
   status code. */
#define kOfxUnlicensedFail "OfxUnlicensedFail"

/* ---- Host description properties ---- */

#define kOfxImageEffectHostPropIsBackground "OfxImageEffectHostPropIsBackground"
#define kOfxImageEffectPropSupportsOverlays "OfxImageEffectPropSupportsOverlays"
#define kOfxImageEffectPropSupportsMultiResolution "OfxImageEffectPropSupportsMultiResolution"
#define kOfxImageEffectPropSupportsTiles "OfxImageEffectPropSupportsTiles"
#define kOfxImageEffectPropTemporalClipAccess "OfxImageEffectPropTemporalClipAccess"
#define kOfxImageEffectPropSupportedComponents "OfxImageEffectPropSupportedComponents"
#define kOfxImageEffectPropSupportedContexts "OfxImageEffectPropSupportedContexts"
#define kOfxImageEffectPropSupportedPixelDepths "OfxImageEffectPropSupportedPixelDepths"
/* The string drops "Supports" from the macro name, so it reads
   "OfxImageEffectPropMultipleClipDepths". */
#define kOfxImageEffectPropSupportsMultipleClipDepths "OfxImageEffectPropMultipleClipDepths"
#define kOfxImageEffectPropSupportsMultipleClipPARs "OfxImageEffectPropSupportsMultipleClipPARs"
#define kOfxImageEffectPropSetableFrameRate "OfxImageEffectPropSetableFrameRate"
#define kOfxImageEffectPropSetableFielding "OfxImageEffectPropSetableFielding"
#define kOfxImageEffectInstancePropSequentialRender "OfxImageEffectInstancePropSequentialRender"
#define kOfxImageEffectPropRenderQualityDraft "OfxImageEffectPropRenderQualityDraft"
#define kOfxImageEffectHostPropNativeOrigin "OfxImageEffectHostPropNativeOrigin"
/* These values really begin with "k". */
#define kOfxHostNativeOriginBottomLeft "kOfxImageEffectHostPropNativeOriginBottomLeft"
#define kOfxHostNativeOriginTopLeft "kOfxImageEffectHostPropNativeOriginTopLeft"
#define kOfxHostNativeOriginCenter "kOfxImageEffectHostPropNativeOriginCenter"

/* ---- Effect descriptor properties ---- */

#define kOfxImageEffectPluginPropGrouping "OfxImageEffectPluginPropGrouping"
#define kOfxImageEffectPluginPropSingleInstance "OfxImageEffectPluginPropSingleInstance"
/* Unlike its neighbours, this string has no "Prop" in it. */
#define kOfxImageEffectPluginRenderThreadSafety "OfxImageEffectPluginRenderThreadSafety"
#define kOfxImageEffectPluginPropHostFrameThreading "OfxImageEffectPluginPropHostFrameThreading"
#define kOfxImageEffectPluginPropFieldRenderTwiceAlways "OfxImageEffectPluginPropFieldRenderTwiceAlways"
#define kOfxImageEffectPropClipPreferencesSlaveParam "OfxImageEffectPropClipPreferencesSlaveParam"
/* V1 and V2 name two overlay registrations; per the Draw Suite header, only overlays registered as
   version 2 draw through that suite instead of OpenGL. */
#define kOfxImageEffectPluginPropOverlayInteractV1 "OfxImageEffectPluginPropOverlayInteractV1"
#define kOfxImageEffectPluginPropOverlayInteractV2 "OfxImageEffectPluginPropOverlayInteractV2"
#define kOfxImageEffectPropNoSpatialAwareness "OfxImageEffectPropNoSpatialAwareness"
#define kOfxImageEffectPluginPropObsolete "OfxImageEffectPluginPropObsolete"

/* ---- Effect instance properties ---- */

#define kOfxImageEffectPropContext "OfxImageEffectPropContext"
#define kOfxImageEffectPropProjectSize "OfxImageEffectPropProjectSize"
#define kOfxImageEffectPropProjectOffset "OfxImageEffectPropProjectOffset"
#define kOfxImageEffectPropProjectExtent "OfxImageEffectPropProjectExtent"
/* The string drops "Project", so it is the same text a reader might expect for a plain pixel
   aspect ratio property. */
#define kOfxImageEffectPropProjectPixelAspectRatio "OfxImageEffectPropPixelAspectRatio"
#define kOfxImageEffectInstancePropEffectDuration "OfxImageEffectInstancePropEffectDuration"
#define kOfxImageEffectPropFrameRate "OfxImageEffectPropFrameRate"
#define kOfxImageEffectPropPluginHandle "OfxImageEffectPropPluginHandle"

/* ---- Clip properties ---- */

#define kOfxImageClipPropOptional "OfxImageClipPropOptional"
#define kOfxImageClipPropFieldExtraction "OfxImageClipPropFieldExtraction"
#define kOfxImageClipPropIsMask "OfxImageClipPropIsMask"
/* Pixel depth and components use the image-effect prefix even though they are read on clips; the
   Unmapped variants are separate names with their own strings. */
#define kOfxImageEffectPropPixelDepth "OfxImageEffectPropPixelDepth"
#define kOfxImageEffectPropComponents "OfxImageEffectPropComponents"
#define kOfxImageClipPropUnmappedPixelDepth "OfxImageClipPropUnmappedPixelDepth"
#define kOfxImageClipPropUnmappedComponents "OfxImageClipPropUnmappedComponents"
#define kOfxImageEffectPropPreMultiplication "OfxImageEffectPropPreMultiplication"
#define kOfxImagePropPixelAspectRatio "OfxImagePropPixelAspectRatio"
#define kOfxImageEffectPropFrameRange "OfxImageEffectPropFrameRange"
#define kOfxImageClipPropFieldOrder "OfxImageClipPropFieldOrder"
#define kOfxImageClipPropConnected "OfxImageClipPropConnected"
#define kOfxImageEffectPropUnmappedFrameRange "OfxImageEffectPropUnmappedFrameRange"
#define kOfxImageEffectPropUnmappedFrameRate "OfxImageEffectPropUnmappedFrameRate"
#define kOfxImageClipPropContinuousSamples "OfxImageClipPropContinuousSamples"

/* Prefixes of the per-clip properties in action arguments; the clip name follows. */
#define kOfxImageClipPropRoI "OfxImageClipPropRoI_"
/* The full property name is the prefix with the clip name appended, for example
   "OfxImageClipPropRoI_Source" for the simple source clip. */
#define kOfxImageClipPropFrameRange "OfxImageClipPropFrameRange_"
#define kOfxImageClipPropComponents "OfxImageClipPropComponents_"
#define kOfxImageClipPropDepth "OfxImageClipPropDepth_"
#define kOfxImageClipPropPAR "OfxImageClipPropPAR_"
/* These two colourspace names end without an underscore, so they are complete property names and
   not prefixes like the five above. */
#define kOfxImageClipPropPreferredColourspaces "OfxImageClipPropPreferredColourspaces"
#define kOfxImageClipPropColourspace "OfxImageClipPropColourspace"

/* ---- Image properties ---- */

#define kOfxImagePropData "OfxImagePropData"
/* Bounds is an OfxRectI, half-open like every rectangle in the core header, so bounds {0, 0, 1920,
   1080} hold 1920 by 1080 pixels; rows are found by stepping from the data pointer by the
   row-bytes value. */
#define kOfxImagePropBounds "OfxImagePropBounds"
#define kOfxImagePropRegionOfDefinition "OfxImagePropRegionOfDefinition"
#define kOfxImagePropRowBytes "OfxImagePropRowBytes"
#define kOfxImagePropField "OfxImagePropField"
#define kOfxImagePropUniqueIdentifier "OfxImagePropUniqueIdentifier"

/* ---- Render action arguments ---- */

#define kOfxImageEffectPropRenderScale "OfxImageEffectPropRenderScale"
/* Arguments the host sets on render and related actions; the render window is the region a single
   render call must fill. */
#define kOfxImageEffectPropFieldToRender "OfxImageEffectPropFieldToRender"
#define kOfxImageEffectPropRenderWindow "OfxImageEffectPropRenderWindow"
#define kOfxImageEffectPropRegionOfDefinition "OfxImageEffectPropRegionOfDefinition"
#define kOfxImageEffectPropRegionOfInterest "OfxImageEffectPropRegionOfInterest"
#define kOfxImageEffectPropFrameStep "OfxImageEffectPropFrameStep"
#define kOfxImageEffectPropSequentialRenderStatus "OfxImageEffectPropSequentialRenderStatus"
#define kOfxImageEffectPropInteractiveRenderStatus "OfxImageEffectPropInteractiveRenderStatus"
#define kOfxImageEffectPropThumbnailRender "OfxImageEffectPropThumbnailRender"
#define kOfxImageEffectPropBehaviourWhenUnlicensed "OfxImageEffectPropBehaviourWhenUnlicensed"
/* Despite its place in this group, the string has the shorter "OfxImageEffect" prefix with no
   "Prop". */
#define kOfxImageEffectFrameVarying "OfxImageEffectFrameVarying"
#define kOfxImageEffectPropInAnalysis "OfxImageEffectPropInAnalysis"

/* ---- GPU rendering ---- */

#define kOfxImageEffectPropOpenGLRenderSupported "OfxImageEffectPropOpenGLRenderSupported"
/* Each GPU API has a Supported property and an Enabled property with different strings; the OpenGL
   texture index, target and pixel-depth names belong to that API alone. */
#define kOfxImageEffectPropOpenGLEnabled "OfxImageEffectPropOpenGLEnabled"
#define kOfxImageEffectPropOpenGLTextureIndex "OfxImageEffectPropOpenGLTextureIndex"
#define kOfxImageEffectPropOpenGLTextureTarget "OfxImageEffectPropOpenGLTextureTarget"
#define kOfxOpenGLPropPixelDepth "OfxOpenGLPropPixelDepth"
#define kOfxImageEffectPropCudaRenderSupported "OfxImageEffectPropCudaRenderSupported"
#define kOfxImageEffectPropCudaEnabled "OfxImageEffectPropCudaEnabled"
#define kOfxImageEffectPropCudaStreamSupported "OfxImageEffectPropCudaStreamSupported"
#define kOfxImageEffectPropCudaStream "OfxImageEffectPropCudaStream"
#define kOfxImageEffectPropMetalRenderSupported "OfxImageEffectPropMetalRenderSupported"
#define kOfxImageEffectPropMetalEnabled "OfxImageEffectPropMetalEnabled"
#define kOfxImageEffectPropMetalCommandQueue "OfxImageEffectPropMetalCommandQueue"
#define kOfxImageEffectPropOpenCLRenderSupported "OfxImageEffectPropOpenCLRenderSupported"
/* OpenCLSupported and OpenCLRenderSupported are two different strings and cannot be used in place
   of each other. */
#define kOfxImageEffectPropOpenCLSupported "OfxImageEffectPropOpenCLSupported"
#define kOfxImageEffectPropOpenCLEnabled "OfxImageEffectPropOpenCLEnabled"
#define kOfxImageEffectPropOpenCLCommandQueue "OfxImageEffectPropOpenCLCommandQueue"
#define kOfxImageEffectPropOpenCLImage "OfxImageEffectPropOpenCLImage"
#define kOfxImageEffectPropCPURenderSupported "OfxImageEffectPropCPURenderSupported"

/* ---- Colour management (names only) ---- */

#define kOfxImageEffectPropColourManagementStyle "OfxImageEffectPropColourManagementStyle"
/* Only the names are defined here; no suite or struct in this header works with colour management. */
#define kOfxImageEffectColourManagementNone "OfxImageEffectColourManagementNone"
#define kOfxImageEffectColourManagementBasic "OfxImageEffectColourManagementBasic"
#define kOfxImageEffectColourManagementCore "OfxImageEffectColourManagementCore"
#define kOfxImageEffectColourManagementFull "OfxImageEffectColourManagementFull"
#define kOfxImageEffectColourManagementOCIO "OfxImageEffectColourManagementOCIO"
#define kOfxImageEffectPropColourManagementAvailableConfigs "OfxImageEffectPropColourManagementAvailableConfigs"
#define kOfxImageEffectPropColourManagementConfig "OfxImageEffectPropColourManagementConfig"
#define kOfxImageEffectPropDisplayColourspace "OfxImageEffectPropDisplayColourspace"
#define kOfxImageEffectPropOCIOConfig "OfxImageEffectPropOCIOConfig"
#define kOfxImageEffectPropOCIODisplay "OfxImageEffectPropOCIODisplay"
#define kOfxImageEffectPropOCIOView "OfxImageEffectPropOCIOView"

/* ---- The image effect suite ---- */

#define kOfxImageEffectSuite "OfxImageEffectSuite"

/* Function table filled in by the host; a plug-in calls through these pointers after fetching the
   suite. Images from clipGetImage are returned with clipReleaseImage, and image memory goes
   through imageMemoryAlloc, imageMemoryLock to get an address, imageMemoryUnlock, then
   imageMemoryFree. */
typedef struct OfxImageEffectSuiteV1 {
    OfxStatus (*getPropertySet)(OfxImageEffectHandle imageEffect, OfxPropertySetHandle* propHandle);
    OfxStatus (*getParamSet)(OfxImageEffectHandle imageEffect, OfxParamSetHandle* paramSet);
    OfxStatus (*clipDefine)(OfxImageEffectHandle imageEffect, const char* name, OfxPropertySetHandle* propertySet);
    OfxStatus (*clipGetHandle)(OfxImageEffectHandle imageEffect, const char* name, OfxImageClipHandle* clip,
                               OfxPropertySetHandle* propertySet);
    OfxStatus (*clipGetPropertySet)(OfxImageClipHandle clip, OfxPropertySetHandle* propHandle);
    OfxStatus (*clipGetImage)(OfxImageClipHandle clip, OfxTime time, const OfxRectD* region,
                              OfxPropertySetHandle* imageHandle);
    OfxStatus (*clipReleaseImage)(OfxPropertySetHandle imageHandle);
    OfxStatus (*clipGetRegionOfDefinition)(OfxImageClipHandle clip, OfxTime time, OfxRectD* bounds);
    /* Unlike the other members it returns a plain int rather than an OfxStatus, which is meant to
       be tested as a yes-or-no value during long renders. */
    int (*abort)(OfxImageEffectHandle imageEffect);
    OfxStatus (*imageMemoryAlloc)(OfxImageEffectHandle instanceHandle, size_t nBytes,
                                  OfxImageMemoryHandle* memoryHandle);
    OfxStatus (*imageMemoryFree)(OfxImageMemoryHandle memoryHandle);
    OfxStatus (*imageMemoryLock)(OfxImageMemoryHandle memoryHandle, void** returnedPtr);
    OfxStatus (*imageMemoryUnlock)(OfxImageMemoryHandle memoryHandle);
} OfxImageEffectSuiteV1;

#ifdef __cplusplus
}
#endif

/* Thirteen function pointers of 8 bytes each give 104 bytes with no padding; adding, removing or
   reordering a member breaks binary compatibility with hosts. */
OFX_ABI_CHECK(sizeof(OfxImageEffectSuiteV1) == 13 * 8, "OfxImageEffectSuiteV1 has 13 members");
/* Offsets are member index times 8: clipDefine is the third pointer at 16, abort the ninth at 64,
   imageMemoryUnlock the last at 96. */
OFX_ABI_CHECK(offsetof(OfxImageEffectSuiteV1, clipDefine) == 2 * 8 &&
                  offsetof(OfxImageEffectSuiteV1, clipGetImage) == 5 * 8 &&
                  offsetof(OfxImageEffectSuiteV1, abort) == 8 * 8 &&
                  offsetof(OfxImageEffectSuiteV1, imageMemoryAlloc) == 9 * 8 &&
                  offsetof(OfxImageEffectSuiteV1, imageMemoryUnlock) == 12 * 8,
              "OfxImageEffectSuiteV1 member order");

#endif /* VITREL_OFX_IMAGE_EFFECT_H */
