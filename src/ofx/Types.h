#pragma once

// Enumerations of the support layer and their conversion to and from the
// strings that cross the OFX boundary.

#include <string>

namespace OFX {

enum ContextEnum {
    eContextNone,
    eContextGenerator,
    eContextFilter,
    eContextTransition,
    eContextPaint,
    eContextGeneral,
    eContextRetimer
};

enum BitDepthEnum { eBitDepthNone, eBitDepthUByte, eBitDepthUShort, eBitDepthHalf, eBitDepthFloat };

enum PixelComponentEnum { ePixelComponentNone, ePixelComponentRGBA, ePixelComponentRGB, ePixelComponentAlpha };

enum FieldEnum { eFieldNone, eFieldBoth, eFieldLower, eFieldUpper };

enum PreMultiplicationEnum { eImageOpaque, eImagePreMultiplied, eImageUnPreMultiplied };

enum RenderSafetyEnum { eRenderUnsafe, eRenderInstanceSafe, eRenderFullySafe };

enum InstanceChangeReason { eChangeUserEdit, eChangePluginEdit, eChangeTime };

enum ParamTypeEnum {
    eStringParam,
    eIntParam,
    eDoubleParam,
    eDouble2DParam,
    eDouble3DParam,
    eRGBParam,
    eRGBAParam,
    eBooleanParam,
    eChoiceParam,
    eGroupParam,
    ePageParam,
    ePushButtonParam,
    eParametricParam
};

enum StringTypeEnum {
    eStringTypeSingleLine,
    eStringTypeMultiLine,
    eStringTypeFilePath,
    eStringTypeDirectoryPath,
    eStringTypeLabel,
    eStringTypeRichTextFormat
};

enum DoubleTypeEnum {
    eDoubleTypePlain,
    eDoubleTypeAngle,
    eDoubleTypeScale,
    eDoubleTypeTime,
    eDoubleTypeAbsoluteTime,
    eDoubleTypeX,
    eDoubleTypeXAbsolute,
    eDoubleTypeY,
    eDoubleTypeYAbsolute,
    eDoubleTypeXY,
    eDoubleTypeXYAbsolute
};

enum CoordinateSystemEnum { eCoordinatesCanonical, eCoordinatesNormalised };

// Conversions. The *ToString functions return the exact OFX string; the
// parse functions map unknown strings to the "none" value of the enum.
const char* contextToString(ContextEnum context);
ContextEnum contextFromString(const std::string& text);
const char* bitDepthToString(BitDepthEnum depth);
BitDepthEnum bitDepthFromString(const std::string& text);
const char* pixelComponentToString(PixelComponentEnum components);
PixelComponentEnum pixelComponentFromString(const std::string& text);
FieldEnum fieldFromString(const std::string& text);
PreMultiplicationEnum preMultiplicationFromString(const std::string& text);
const char* renderSafetyToString(RenderSafetyEnum safety);
InstanceChangeReason changeReasonFromString(const std::string& text);
const char* paramTypeToString(ParamTypeEnum type);
const char* stringTypeToString(StringTypeEnum type);
const char* doubleTypeToString(DoubleTypeEnum type);
const char* coordinateSystemToString(CoordinateSystemEnum system);

// Bytes of one component and number of components per pixel (0 for "none").
int bytesPerComponent(BitDepthEnum depth);
int componentCount(PixelComponentEnum components);

}  // namespace OFX
