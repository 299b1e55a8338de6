/*
 * Converts between the library's enums and the OFX string constants through small tables of pairs,
 * searched linearly in both directions by two templates. An unknown string maps to a fallback
 * chosen per type, and an enum value missing from its table maps to an empty string. Some types
 * convert in one direction only. It also gives the byte size of one component for each bit depth
 * and the channel count for each component layout.
 */
#include "ofx/Types.h"

#include "ofx/OfxApi.h"

namespace OFX {
namespace {

// The first entry whose string equals the text wins. For example, contextFromString with an empty
// text matches nothing and returns eContextNone.
template <typename Enum, size_t N>
Enum lookup(const std::pair<Enum, const char*> (&table)[N], const std::string& text, Enum fallback)
{
    for (const auto& entry : table) {
        if (text == entry.second) return entry.first;
    }
    return fallback;
}

// Returns an empty string, never null, for a value absent from the table, so callers can pass the
// result straight to string setters.
template <typename Enum, size_t N>
const char* name(const std::pair<Enum, const char*> (&table)[N], Enum value)
{
    for (const auto& entry : table) {
        if (entry.first == value) return entry.second;
    }
    return "";
}

// eContextNone has no entry. contextFromString therefore reports every unknown string as none, and
// contextToString(eContextNone) gives an empty string.
const std::pair<ContextEnum, const char*> kContexts[] = {
    {eContextGenerator, kOfxImageEffectContextGenerator},   {eContextFilter, kOfxImageEffectContextFilter},
    {eContextTransition, kOfxImageEffectContextTransition}, {eContextPaint, kOfxImageEffectContextPaint},
    {eContextGeneral, kOfxImageEffectContextGeneral},       {eContextRetimer, kOfxImageEffectContextRetimer},
};

// Unlike contexts, none has its own string here, so it converts in both directions.
const std::pair<BitDepthEnum, const char*> kDepths[] = {
    {eBitDepthNone, kOfxBitDepthNone}, {eBitDepthUByte, kOfxBitDepthByte},  {eBitDepthUShort, kOfxBitDepthShort},
    {eBitDepthHalf, kOfxBitDepthHalf}, {eBitDepthFloat, kOfxBitDepthFloat},
};

const std::pair<PixelComponentEnum, const char*> kComponents[] = {
    {ePixelComponentNone, kOfxImageComponentNone},
    {ePixelComponentRGBA, kOfxImageComponentRGBA},
    {ePixelComponentRGB, kOfxImageComponentRGB},
    {ePixelComponentAlpha, kOfxImageComponentAlpha},
};

const std::pair<FieldEnum, const char*> kFields[] = {
    {eFieldNone, kOfxImageFieldNone},
    {eFieldBoth, kOfxImageFieldBoth},
    {eFieldLower, kOfxImageFieldLower},
    {eFieldUpper, kOfxImageFieldUpper},
};

// Only read from strings. An unknown or empty string falls back to opaque in
// preMultiplicationFromString.
const std::pair<PreMultiplicationEnum, const char*> kPremult[] = {
    {eImageOpaque, kOfxImageOpaque},
    {eImagePreMultiplied, kOfxImagePreMultiplied},
    {eImageUnPreMultiplied, kOfxImageUnPreMultiplied},
};

const std::pair<RenderSafetyEnum, const char*> kSafety[] = {
    {eRenderUnsafe, kOfxImageEffectRenderUnsafe},
    {eRenderInstanceSafe, kOfxImageEffectRenderInstanceSafe},
    {eRenderFullySafe, kOfxImageEffectRenderFullySafe},
};

// Only read from strings. An unrecognised reason falls back to a user edit.
const std::pair<InstanceChangeReason, const char*> kReasons[] = {
    {eChangeUserEdit, kOfxChangeUserEdited},
    {eChangePluginEdit, kOfxChangePluginEdited},
    {eChangeTime, kOfxChangeTime},
};

// Only converted to strings, for describing parameters; there is no lookup from text.
const std::pair<ParamTypeEnum, const char*> kParamTypes[] = {
    {eStringParam, kOfxParamTypeString},
    {eIntParam, kOfxParamTypeInteger},
    {eDoubleParam, kOfxParamTypeDouble},
    {eDouble2DParam, kOfxParamTypeDouble2D},
    {eDouble3DParam, kOfxParamTypeDouble3D},
    {eRGBParam, kOfxParamTypeRGB},
    {eRGBAParam, kOfxParamTypeRGBA},
    {eBooleanParam, kOfxParamTypeBoolean},
    {eChoiceParam, kOfxParamTypeChoice},
    {eGroupParam, kOfxParamTypeGroup},
    {ePageParam, kOfxParamTypePage},
    {ePushButtonParam, kOfxParamTypePushButton},
    {eParametricParam, kOfxParamTypeParametric},
};

// Each row of this table holds two entries.
const std::pair<StringTypeEnum, const char*> kStringTypes[] = {
    {eStringTypeSingleLine, kOfxParamStringIsSingleLine}, {eStringTypeMultiLine, kOfxParamStringIsMultiLine},
    {eStringTypeFilePath, kOfxParamStringIsFilePath},     {eStringTypeDirectoryPath, kOfxParamStringIsDirectoryPath},
    {eStringTypeLabel, kOfxParamStringIsLabel},           {eStringTypeRichTextFormat, kOfxParamStringIsRichTextFormat},
};

const std::pair<DoubleTypeEnum, const char*> kDoubleTypes[] = {
    {eDoubleTypePlain, kOfxParamDoubleTypePlain},
    {eDoubleTypeAngle, kOfxParamDoubleTypeAngle},
    {eDoubleTypeScale, kOfxParamDoubleTypeScale},
    {eDoubleTypeTime, kOfxParamDoubleTypeTime},
    {eDoubleTypeAbsoluteTime, kOfxParamDoubleTypeAbsoluteTime},
    {eDoubleTypeX, kOfxParamDoubleTypeX},
    {eDoubleTypeXAbsolute, kOfxParamDoubleTypeXAbsolute},
    {eDoubleTypeY, kOfxParamDoubleTypeY},
    {eDoubleTypeYAbsolute, kOfxParamDoubleTypeYAbsolute},
    {eDoubleTypeXY, kOfxParamDoubleTypeXY},
    {eDoubleTypeXYAbsolute, kOfxParamDoubleTypeXYAbsolute},
};

}  // namespace

const char* contextToString(ContextEnum context)
{
    return name(kContexts, context);
}
ContextEnum contextFromString(const std::string& text)
{
    return lookup(kContexts, text, eContextNone);
}
const char* bitDepthToString(BitDepthEnum depth)
{
    return name(kDepths, depth);
}
BitDepthEnum bitDepthFromString(const std::string& text)
{
    return lookup(kDepths, text, eBitDepthNone);
}
const char* pixelComponentToString(PixelComponentEnum components)
{
    return name(kComponents, components);
}
PixelComponentEnum pixelComponentFromString(const std::string& text)
{
    return lookup(kComponents, text, ePixelComponentNone);
}
FieldEnum fieldFromString(const std::string& text)
{
    return lookup(kFields, text, eFieldNone);
}
PreMultiplicationEnum preMultiplicationFromString(const std::string& text)
{
    return lookup(kPremult, text, eImageOpaque);
}
const char* renderSafetyToString(RenderSafetyEnum safety)
{
    return name(kSafety, safety);
}
InstanceChangeReason changeReasonFromString(const std::string& text)
{
    // The same user-edit fallback applies when the host reports no reason at all.
    return lookup(kReasons, text, eChangeUserEdit);
}
const char* paramTypeToString(ParamTypeEnum type)
{
    return name(kParamTypes, type);
}
const char* stringTypeToString(StringTypeEnum type)
{
    return name(kStringTypes, type);
}
const char* doubleTypeToString(DoubleTypeEnum type)
{
    return name(kDoubleTypes, type);
}
const char* coordinateSystemToString(CoordinateSystemEnum system)
{
    // Any value other than normalised, not just canonical, gives the canonical string.
    return system == eCoordinatesNormalised ? kOfxParamCoordinatesNormalised : kOfxParamCoordinatesCanonical;
}

// Multiplied by componentCount this gives the bytes in one pixel. For example, RGBA float is 4 × 4
// = 16 and RGB half is 3 × 2 = 6.
int bytesPerComponent(BitDepthEnum depth)
{
    switch (depth) {
    case eBitDepthUByte: return 1;
    case eBitDepthUShort:
    case eBitDepthHalf: return 2;
    case eBitDepthFloat: return 4;
    case eBitDepthNone: break;
    }
    // Also reached for a value outside the enum. 0 marks a depth with no size, so a product with
    // it is 0.
    return 0;
}

int componentCount(PixelComponentEnum components)
{
    switch (components) {
    case ePixelComponentRGBA: return 4;
    case ePixelComponentRGB: return 3;
    case ePixelComponentAlpha: return 1;
    case ePixelComponentNone: break;
    }
    // None, or a value outside the enum, has no channels and gives 0.
    return 0;
}

}  // namespace OFX
