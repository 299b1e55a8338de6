/*
 * Declares the parameter API as shared constants and a function-pointer table: opaque handles for
 * a parameter and a parameter set, the callback type for custom interpolation, string names for
 * parameter types, host capabilities and properties, and the eighteen-slot parameter suite. A
 * plugin defines parameters on a set with paramDefine, later fetches them by name with
 * paramGetHandle, and reads or writes their values through the variadic get and set functions.
 * Both sides compare every string here by value, so the string a macro expands to, not its name,
 * is what must match.
 */
#ifndef VITREL_OFX_PARAM_H
#define VITREL_OFX_PARAM_H

/*
 * OFX C API: parameters. Parameter types, their properties, and the parameter
 * suite. Values of the get/set functions travel as C varargs, one argument per
 * dimension: real doubles for double-valued types, real ints for int-valued
 * ones (int, boolean, choice), char* for strings.
 */

#include "ofx/api/ofx_core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Both handles point to incomplete structs, so they can only be passed back to suite functions and
   never dereferenced. */
typedef struct OfxParamStruct* OfxParamHandle;
typedef struct OfxParamSetStruct* OfxParamSetHandle;

/* This is a function type, not a pointer type; a callback stored under
   kOfxParamPropCustomInterpCallbackV1 is a pointer to it, and it receives one input property set
   and one output property set. */
typedef OfxStatus(OfxCustomParamInterpFuncV1)(OfxParamSetHandle instance, OfxPropertySetHandle inArgs,
                                              OfxPropertySetHandle outArgs);

/* ---- Parameter types ---- */

#define kOfxParamTypeInteger "OfxParamTypeInteger"
/* These are the type names passed as paramType to paramDefine. The type fixes how many varargs
   each get or set call takes; for example, RGB takes three doubles and Integer2D takes two ints. */
#define kOfxParamTypeDouble "OfxParamTypeDouble"
#define kOfxParamTypeBoolean "OfxParamTypeBoolean"
#define kOfxParamTypeChoice "OfxParamTypeChoice"
/* This type has a matching host capability, kOfxParamHostPropSupportsStrChoice, which can be read
   before defining one. */
#define kOfxParamTypeStrChoice "OfxParamTypeStrChoice"
#define kOfxParamTypeRGBA "OfxParamTypeRGBA"
#define kOfxParamTypeRGB "OfxParamTypeRGB"
#define kOfxParamTypeDouble2D "OfxParamTypeDouble2D"
#define kOfxParamTypeInteger2D "OfxParamTypeInteger2D"
#define kOfxParamTypeDouble3D "OfxParamTypeDouble3D"
#define kOfxParamTypeInteger3D "OfxParamTypeInteger3D"
#define kOfxParamTypeString "OfxParamTypeString"
#define kOfxParamTypeCustom "OfxParamTypeCustom"
#define kOfxParamTypePushButton "OfxParamTypePushButton"
#define kOfxParamTypeGroup "OfxParamTypeGroup"
#define kOfxParamTypePage "OfxParamTypePage"
/* Parametric parameters are edited through the separate suite declared in ofx_parametric_param.h. */
#define kOfxParamTypeParametric "OfxParamTypeParametric"

/* ---- Host capabilities for parameters ---- */

#define kOfxParamHostPropSupportsCustomInteract "OfxParamHostPropSupportsCustomInteract"
/* Animation support is reported per value type, so a plugin can learn separately whether string,
   choice, boolean, custom, string-choice and parametric parameters can animate on this host. */
#define kOfxParamHostPropSupportsStringAnimation "OfxParamHostPropSupportsStringAnimation"
#define kOfxParamHostPropSupportsChoiceAnimation "OfxParamHostPropSupportsChoiceAnimation"
#define kOfxParamHostPropSupportsBooleanAnimation "OfxParamHostPropSupportsBooleanAnimation"
#define kOfxParamHostPropSupportsCustomAnimation "OfxParamHostPropSupportsCustomAnimation"
#define kOfxParamHostPropSupportsStrChoice "OfxParamHostPropSupportsStrChoice"
#define kOfxParamHostPropSupportsStrChoiceAnimation "OfxParamHostPropSupportsStrChoiceAnimation"
#define kOfxParamHostPropSupportsParametricAnimation "OfxParamHostPropSupportsParametricAnimation"
#define kOfxParamHostPropMaxParameters "OfxParamHostPropMaxParameters"
#define kOfxParamHostPropMaxPages "OfxParamHostPropMaxPages"
#define kOfxParamHostPropPageRowColumnCount "OfxParamHostPropPageRowColumnCount"

/* ---- Parameter properties ---- */

#define kOfxParamPropType "OfxParamPropType"
#define kOfxParamPropSecret "OfxParamPropSecret"
#define kOfxParamPropHint "OfxParamPropHint"
#define kOfxParamPropScriptName "OfxParamPropScriptName"
#define kOfxParamPropParent "OfxParamPropParent"
#define kOfxParamPropEnabled "OfxParamPropEnabled"
#define kOfxParamPropDataPtr "OfxParamPropDataPtr"
#define kOfxParamPropDefault "OfxParamPropDefault"
#define kOfxParamPropAnimates "OfxParamPropAnimates"
#define kOfxParamPropIsAnimating "OfxParamPropIsAnimating"
#define kOfxParamPropIsAutoKeying "OfxParamPropIsAutoKeying"
/* The misspelling is part of the string. */
#define kOfxParamPropPersistant "OfxParamPropPersistant"
#define kOfxParamPropEvaluateOnChange "OfxParamPropEvaluateOnChange"
#define kOfxParamPropPluginMayWrite "OfxParamPropPluginMayWrite"
/* The three kOfxParamInvalidate strings that follow are values for kOfxParamPropCacheInvalidation,
   not property names. */
#define kOfxParamPropCacheInvalidation "OfxParamPropCacheInvalidation"
#define kOfxParamInvalidateValueChange "OfxParamInvalidateValueChange"
#define kOfxParamInvalidateValueChangeToEnd "OfxParamInvalidateValueChangeToEnd"
#define kOfxParamInvalidateAll "OfxParamInvalidateAll"
#define kOfxParamPropCanUndo "OfxParamPropCanUndo"
/* kOfxParamPropInteractV1 names the property that holds a parameter's custom interact, and the
   size properties after it go with that interact. */
#define kOfxParamPropInteractV1 "OfxParamPropInteractV1"
#define kOfxParamPropInteractSize "OfxParamPropInteractSize"
#define kOfxParamPropInteractSizeAspect "OfxParamPropInteractSizeAspect"
#define kOfxParamPropInteractMinimumSize "OfxParamPropInteractMinimumSize"
/* The misspelling is part of the string. */
#define kOfxParamPropInteractPreferedSize "OfxParamPropInteractPreferedSize"
#define kOfxParamPropHasHostOverlayHandle "OfxParamPropHasHostOverlayHandle"
/* The string really begins with "k". */
#define kOfxParamPropUseHostOverlayHandle "kOfxParamPropUseHostOverlayHandle"
/* Min/Max and DisplayMin/DisplayMax are two separate pairs of properties that can be set
   independently of each other. */
#define kOfxParamPropMin "OfxParamPropMin"
#define kOfxParamPropMax "OfxParamPropMax"
#define kOfxParamPropDisplayMin "OfxParamPropDisplayMin"
#define kOfxParamPropDisplayMax "OfxParamPropDisplayMax"
#define kOfxParamPropIncrement "OfxParamPropIncrement"
#define kOfxParamPropDigits "OfxParamPropDigits"
/* kOfxParamPropDoubleType takes one of the kOfxParamDoubleType strings further down, and
   kOfxParamPropDefaultCoordinateSystem takes one of the two kOfxParamCoordinates strings right
   after it. */
#define kOfxParamPropDoubleType "OfxParamPropDoubleType"
#define kOfxParamPropDefaultCoordinateSystem "OfxParamPropDefaultCoordinateSystem"
#define kOfxParamCoordinatesCanonical "OfxParamCoordinatesCanonical"
#define kOfxParamCoordinatesNormalised "OfxParamCoordinatesNormalised"
#define kOfxParamPropShowTimeMarker "OfxParamPropShowTimeMarker"
#define kOfxParamPropDimensionLabel "OfxParamPropDimensionLabel"
#define kOfxParamPropChoiceOption "OfxParamPropChoiceOption"
#define kOfxParamPropChoiceOrder "OfxParamPropChoiceOrder"
#define kOfxParamPropChoiceEnum "OfxParamPropChoiceEnum"
/* kOfxParamPropStringMode takes one of the kOfxParamStringIs values in the string-modes block
   below. */
#define kOfxParamPropStringMode "OfxParamPropStringMode"
#define kOfxParamPropStringFilePathExists "OfxParamPropStringFilePathExists"
/* The string has no "Interp". */
#define kOfxParamPropCustomInterpCallbackV1 "OfxParamPropCustomCallbackV1"
#define kOfxParamPropCustomValue "OfxParamPropCustomValue"
#define kOfxParamPropInterpolationTime "OfxParamPropInterpolationTime"
#define kOfxParamPropInterpolationAmount "OfxParamPropInterpolationAmount"
#define kOfxParamPropGroupOpen "OfxParamPropGroupOpen"
#define kOfxParamPropPageChild "OfxParamPropPageChild"
/* This property takes one of the three kOfxParamColourManagement values defined right after it. */
#define kOfxParamPropColourManagement "OfxParamPropColourManagement"
#define kOfxParamColourManagementNone "OfxParamColourManagementNone"
#define kOfxParamColourManagementManaged "OfxParamColourManagementManaged"
#define kOfxParamColourManagementSRGB "OfxParamColourManagementSRGB"

/* Page layout pseudo-children and param-set properties. */
#define kOfxParamPageSkipRow "OfxParamPageSkipRow"
/* These markers are strings placed among a page's children, not parameter names, so code walking
   kOfxParamPropPageChild entries must recognise them before looking a name up with paramGetHandle. */
#define kOfxParamPageSkipColumn "OfxParamPageSkipColumn"
/* This property is read through paramSetGetPropertySet on the set, not through any single
   parameter's property set. */
#define kOfxPluginPropParamPageOrder "OfxPluginPropParamPageOrder"

/* ---- Double types ---- */

#define kOfxParamDoubleTypePlain "OfxParamDoubleTypePlain"
/* Each spatial kind (X, Y, XY) has a plain and an Absolute form, in both canonical and normalised
   variants, which gives twelve spatial strings in all. */
#define kOfxParamDoubleTypeAngle "OfxParamDoubleTypeAngle"
#define kOfxParamDoubleTypeScale "OfxParamDoubleTypeScale"
#define kOfxParamDoubleTypeTime "OfxParamDoubleTypeTime"
#define kOfxParamDoubleTypeAbsoluteTime "OfxParamDoubleTypeAbsoluteTime"
#define kOfxParamDoubleTypeX "OfxParamDoubleTypeX"
#define kOfxParamDoubleTypeXAbsolute "OfxParamDoubleTypeXAbsolute"
#define kOfxParamDoubleTypeY "OfxParamDoubleTypeY"
#define kOfxParamDoubleTypeYAbsolute "OfxParamDoubleTypeYAbsolute"
#define kOfxParamDoubleTypeXY "OfxParamDoubleTypeXY"
#define kOfxParamDoubleTypeXYAbsolute "OfxParamDoubleTypeXYAbsolute"
#define kOfxParamDoubleTypeNormalisedX "OfxParamDoubleTypeNormalisedX"
#define kOfxParamDoubleTypeNormalisedXAbsolute "OfxParamDoubleTypeNormalisedXAbsolute"
#define kOfxParamDoubleTypeNormalisedY "OfxParamDoubleTypeNormalisedY"
#define kOfxParamDoubleTypeNormalisedYAbsolute "OfxParamDoubleTypeNormalisedYAbsolute"
#define kOfxParamDoubleTypeNormalisedXY "OfxParamDoubleTypeNormalisedXY"
#define kOfxParamDoubleTypeNormalisedXYAbsolute "OfxParamDoubleTypeNormalisedXYAbsolute"

/* ---- String modes ---- */

#define kOfxParamStringIsSingleLine "OfxParamStringIsSingleLine"
#define kOfxParamStringIsMultiLine "OfxParamStringIsMultiLine"
#define kOfxParamStringIsFilePath "OfxParamStringIsFilePath"
#define kOfxParamStringIsDirectoryPath "OfxParamStringIsDirectoryPath"
#define kOfxParamStringIsLabel "OfxParamStringIsLabel"
#define kOfxParamStringIsRichTextFormat "OfxParamStringIsRichTextFormat"

/* ---- The parameter suite ---- */

#define kOfxParameterSuite "OfxParameterSuite"

/* Eighteen function pointers read by position. Getters hand results back through out-parameters,
   and each OfxStatus return reports success or failure. */
typedef struct OfxParameterSuiteV1 {
    /* Called on a parameter set with a type string from above and a name; the new parameter's
       property set comes back through propertySet. */
    OfxStatus (*paramDefine)(OfxParamSetHandle paramSet, const char* paramType, const char* name,
                             OfxPropertySetHandle* propertySet);
    /* Looks a parameter up by the name given to paramDefine and returns both its handle and its
       property set through two out-parameters. */
    OfxStatus (*paramGetHandle)(OfxParamSetHandle paramSet, const char* name, OfxParamHandle* param,
                                OfxPropertySetHandle* propertySet);
    OfxStatus (*paramSetGetPropertySet)(OfxParamSetHandle paramSet, OfxPropertySetHandle* propHandle);
    OfxStatus (*paramGetPropertySet)(OfxParamHandle param, OfxPropertySetHandle* propHandle);
    /* The getter's results must land in the trailing varargs, so in C these can only be pointers,
       one per dimension, e.g. paramGetValue(h, &x, &y) for a Double2D. A wrong count or a wrong
       pointer type cannot be caught at compile time and is undefined behaviour. */
    OfxStatus (*paramGetValue)(OfxParamHandle paramHandle, ...);
    OfxStatus (*paramGetValueAtTime)(OfxParamHandle paramHandle, OfxTime time, ...);
    OfxStatus (*paramGetDerivative)(OfxParamHandle paramHandle, OfxTime time, ...);
    /* Returns the integral between time1 and time2 through trailing pointer varargs, the same way
       paramGetValue returns its values. */
    OfxStatus (*paramGetIntegral)(OfxParamHandle paramHandle, OfxTime time1, OfxTime time2, ...);
    /* Setters take values, not pointers, one per dimension, e.g. paramSetValue(h, 1.0, 2.0) for a
       Double2D; writing 1 instead of 1.0 passes an int where a double is read. */
    OfxStatus (*paramSetValue)(OfxParamHandle paramHandle, ...);
    OfxStatus (*paramSetValueAtTime)(OfxParamHandle paramHandle, OfxTime time, ...);
    OfxStatus (*paramGetNumKeys)(OfxParamHandle paramHandle, unsigned int* numberOfKeys);
    OfxStatus (*paramGetKeyTime)(OfxParamHandle paramHandle, unsigned int nthKey, OfxTime* time);
    OfxStatus (*paramGetKeyIndex)(OfxParamHandle paramHandle, OfxTime time, int direction, int* index);
    OfxStatus (*paramDeleteKey)(OfxParamHandle paramHandle, OfxTime time);
    OfxStatus (*paramDeleteAllKeys)(OfxParamHandle paramHandle);
    OfxStatus (*paramCopy)(OfxParamHandle paramTo, OfxParamHandle paramFrom, OfxTime dstOffset,
                           const OfxRangeD* frameRange);
    /* paramEditEnd takes only the set, with no name, so begin and end calls can only be paired by
       the order in which they are made on that set. */
    OfxStatus (*paramEditBegin)(OfxParamSetHandle paramSet, const char* name);
    OfxStatus (*paramEditEnd)(OfxParamSetHandle paramSet);
} OfxParameterSuiteV1;

#ifdef __cplusplus
}
#endif

/* Eighteen 8-byte slots make 144 bytes, so adding or removing a member anywhere changes this size
   and fails the check. */
OFX_ABI_CHECK(sizeof(OfxParameterSuiteV1) == 18 * 8, "OfxParameterSuiteV1 has 18 members");
/* Checks offsets at slot index times 8: paramGetValue is slot 4, paramSetValue slot 8,
   paramGetNumKeys slot 10, paramCopy slot 15 and paramEditEnd slot 17, so inserting a member
   before any of them moves it and fails the check. */
OFX_ABI_CHECK(offsetof(OfxParameterSuiteV1, paramGetValue) == 4 * 8 &&
                  offsetof(OfxParameterSuiteV1, paramSetValue) == 8 * 8 &&
                  offsetof(OfxParameterSuiteV1, paramGetNumKeys) == 10 * 8 &&
                  offsetof(OfxParameterSuiteV1, paramCopy) == 15 * 8 &&
                  offsetof(OfxParameterSuiteV1, paramEditEnd) == 17 * 8,
              "OfxParameterSuiteV1 member order");

#endif /* VITREL_OFX_PARAM_H */
