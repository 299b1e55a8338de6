#ifndef VITREL_OFX_CORE_H
#define VITREL_OFX_CORE_H

/*
 * OFX C API: core types, status codes, the host and plug-in structs, the
 * generic actions and the generic properties.
 *
 * These declarations are the binary contract between an OFX host and a
 * plug-in on Linux x86-64. Identifiers and string values follow the OFX
 * image-effect API 1.4/1.5; the layout checks at the end of each header keep
 * the structs byte-compatible. Header-only, usable from C11 and C++.
 */

#include <limits.h>
#include <stddef.h>

#ifdef __cplusplus
#define OFX_ABI_CHECK(cond, msg) static_assert(cond, msg)
#else
#define OFX_ABI_CHECK(cond, msg) _Static_assert(cond, msg)
#endif

/* The entry points need default visibility even when a library is built with
 * hidden visibility; nothing else of a plug-in should be exported. */
#ifdef __cplusplus
#define VITREL_OFX_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define VITREL_OFX_EXPORT extern __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Scalar and handle types ---- */

typedef int OfxStatus;
typedef double OfxTime;

typedef struct OfxPropertySetStruct* OfxPropertySetHandle;

/* Main and interact entry point of a plug-in. */
typedef OfxStatus(OfxPluginEntryPoint)(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                                       OfxPropertySetHandle outArgs);

/* ---- Status codes ---- */

#define kOfxStatOK 0
#define kOfxStatFailed 1
#define kOfxStatErrFatal 2
#define kOfxStatErrUnknown 3
#define kOfxStatErrMissingHostFeature 4
#define kOfxStatErrUnsupported 5
#define kOfxStatErrExists 6
#define kOfxStatErrFormat 7
#define kOfxStatErrMemory 8
#define kOfxStatErrBadHandle 9
#define kOfxStatErrBadIndex 10
#define kOfxStatErrValue 11
#define kOfxStatReplyYes 12
#define kOfxStatReplyNo 13
#define kOfxStatReplyDefault 14
/* Newest code; hosts that predate it see an ordinary failure. */
#define kOfxStatUnlicensed 15

/* ---- Geometry ---- */

typedef struct OfxPointI {
    int x, y;
} OfxPointI;

typedef struct OfxPointD {
    double x, y;
} OfxPointD;

typedef struct OfxRangeI {
    int min, max;
} OfxRangeI;

typedef struct OfxRangeD {
    double min, max;
} OfxRangeD;

/* Half-open rectangles: x1 <= x < x2, y1 <= y < y2. */
typedef struct OfxRectI {
    int x1, y1, x2, y2;
} OfxRectI;

typedef struct OfxRectD {
    double x1, y1, x2, y2;
} OfxRectD;

#define kOfxFlagInfiniteMin INT_MIN
#define kOfxFlagInfiniteMax INT_MAX

/* ---- Host and plug-in structs ---- */

typedef struct OfxHost {
    OfxPropertySetHandle host;
    const void* (*fetchSuite)(OfxPropertySetHandle host, const char* suiteName, int suiteVersion);
} OfxHost;

typedef struct OfxPlugin {
    const char* pluginApi;
    int apiVersion;
    const char* pluginIdentifier;
    unsigned int pluginVersionMajor;
    unsigned int pluginVersionMinor;
    void (*setHost)(OfxHost* host);
    OfxPluginEntryPoint* mainEntry;
} OfxPlugin;

/* Signatures of the exported entry points (OfxSetHost is optional). */
typedef int (*OfxGetNumberOfPluginsFunc)(void);
typedef OfxPlugin* (*OfxGetPluginFunc)(int nth);
typedef OfxStatus (*OfxSetHostFunc)(const OfxHost* host);

#define kOfxGetNumberOfPluginsSymbol "OfxGetNumberOfPlugins"
#define kOfxGetPluginSymbol "OfxGetPlugin"
#define kOfxSetHostSymbol "OfxSetHost"

/* ---- Generic actions ---- */

#define kOfxActionLoad "OfxActionLoad"
#define kOfxActionUnload "OfxActionUnload"
#define kOfxActionDescribe "OfxActionDescribe"
#define kOfxActionCreateInstance "OfxActionCreateInstance"
#define kOfxActionDestroyInstance "OfxActionDestroyInstance"
#define kOfxActionBeginInstanceChanged "OfxActionBeginInstanceChanged"
#define kOfxActionInstanceChanged "OfxActionInstanceChanged"
#define kOfxActionEndInstanceChanged "OfxActionEndInstanceChanged"
#define kOfxActionPurgeCaches "OfxActionPurgeCaches"
#define kOfxActionSyncPrivateData "OfxActionSyncPrivateData"
#define kOfxActionBeginInstanceEdit "OfxActionBeginInstanceEdit"
#define kOfxActionEndInstanceEdit "OfxActionEndInstanceEdit"
#define kOfxActionOpenGLContextAttached "OfxActionOpenGLContextAttached"
/* The string really begins with "k". */
#define kOfxActionOpenGLContextDetached "kOfxActionOpenGLContextDetached"

/* ---- Object types (values of kOfxPropType) ---- */

#define kOfxTypeImageEffectHost "OfxTypeImageEffectHost"
#define kOfxTypeImageEffect "OfxTypeImageEffect"
#define kOfxTypeImageEffectInstance "OfxTypeImageEffectInstance"
#define kOfxTypeClip "OfxTypeClip"
#define kOfxTypeImage "OfxTypeImage"
#define kOfxTypeParameter "OfxTypeParameter"
#define kOfxTypeParameterInstance "OfxTypeParameterInstance"

/* ---- Generic properties ---- */

#define kOfxPropType "OfxPropType"
#define kOfxPropName "OfxPropName"
#define kOfxPropLabel "OfxPropLabel"
#define kOfxPropShortLabel "OfxPropShortLabel"
#define kOfxPropLongLabel "OfxPropLongLabel"
#define kOfxPropTime "OfxPropTime"
#define kOfxPropIsInteractive "OfxPropIsInteractive"
#define kOfxPropInstanceData "OfxPropInstanceData"
#define kOfxPropEffectInstance "OfxPropEffectInstance"
#define kOfxPropChangeReason "OfxPropChangeReason"
#define kOfxPropAPIVersion "OfxPropAPIVersion"
#define kOfxPropVersion "OfxPropVersion"
#define kOfxPropVersionLabel "OfxPropVersionLabel"
#define kOfxPropPluginDescription "OfxPropPluginDescription"
#define kOfxPropIcon "OfxPropIcon"
#define kOfxPluginPropFilePath "OfxPluginPropFilePath"
#define kOfxPropHostOSHandle "OfxPropHostOSHandle"
#define kOfxPropParamSetNeedsSyncing "OfxPropParamSetNeedsSyncing"

/* Change reasons (values of kOfxPropChangeReason). */
#define kOfxChangeUserEdited "OfxChangeUserEdited"
#define kOfxChangePluginEdited "OfxChangePluginEdited"
#define kOfxChangeTime "OfxChangeTime"

#ifdef __cplusplus
}
#endif

/* ---- Layout checks (System V AMD64, LP64) ---- */

OFX_ABI_CHECK(sizeof(OfxStatus) == 4, "OfxStatus is a 32-bit int");
OFX_ABI_CHECK(sizeof(OfxTime) == 8, "OfxTime is a double");
OFX_ABI_CHECK(sizeof(OfxPointI) == 8 && offsetof(OfxPointI, y) == 4, "OfxPointI layout");
OFX_ABI_CHECK(sizeof(OfxPointD) == 16 && offsetof(OfxPointD, y) == 8, "OfxPointD layout");
OFX_ABI_CHECK(sizeof(OfxRangeI) == 8 && offsetof(OfxRangeI, max) == 4, "OfxRangeI layout");
OFX_ABI_CHECK(sizeof(OfxRangeD) == 16 && offsetof(OfxRangeD, max) == 8, "OfxRangeD layout");
OFX_ABI_CHECK(sizeof(OfxRectI) == 16 && offsetof(OfxRectI, y1) == 4 && offsetof(OfxRectI, x2) == 8 &&
                  offsetof(OfxRectI, y2) == 12,
              "OfxRectI layout");
OFX_ABI_CHECK(sizeof(OfxRectD) == 32 && offsetof(OfxRectD, y1) == 8 && offsetof(OfxRectD, x2) == 16 &&
                  offsetof(OfxRectD, y2) == 24,
              "OfxRectD layout");
OFX_ABI_CHECK(sizeof(OfxHost) == 16 && offsetof(OfxHost, host) == 0 && offsetof(OfxHost, fetchSuite) == 8,
              "OfxHost layout");
OFX_ABI_CHECK(sizeof(OfxPlugin) == 48 && offsetof(OfxPlugin, pluginApi) == 0 && offsetof(OfxPlugin, apiVersion) == 8 &&
                  offsetof(OfxPlugin, pluginIdentifier) == 16 && offsetof(OfxPlugin, pluginVersionMajor) == 24 &&
                  offsetof(OfxPlugin, pluginVersionMinor) == 28 && offsetof(OfxPlugin, setHost) == 32 &&
                  offsetof(OfxPlugin, mainEntry) == 40,
              "OfxPlugin layout");

#endif /* VITREL_OFX_CORE_H */
