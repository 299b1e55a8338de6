#ifndef VITREL_OFX_GPU_RENDER_H
#define VITREL_OFX_GPU_RENDER_H

/*
 * OFX C API: the optional OpenGL and OpenCL support suites. CUDA, Metal and
 * OpenCL render properties are plain properties (ofx_image_effect.h).
 */

#include "ofx/api/ofx_image_effect.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The string differs from the macro name. */
#define kOfxOpenGLRenderSuite "OfxImageEffectOpenGLRenderSuite"
#define kOfxOpenCLProgramSuite "OfxOpenCLProgramSuite"

typedef struct OfxImageEffectOpenGLRenderSuiteV1 {
    OfxStatus (*clipLoadTexture)(OfxImageClipHandle clip, OfxTime time, const char* format, const OfxRectD* region,
                                 OfxPropertySetHandle* textureHandle);
    OfxStatus (*clipFreeTexture)(OfxPropertySetHandle textureHandle);
    OfxStatus (*flushResources)(void);
} OfxImageEffectOpenGLRenderSuiteV1;

typedef struct OfxOpenCLProgramSuiteV1 {
    /* pResult receives a cl_program. */
    OfxStatus (*compileProgram)(const char* pszProgramSource, int fOptional, void* pResult);
} OfxOpenCLProgramSuiteV1;

#ifdef __cplusplus
}
#endif

OFX_ABI_CHECK(sizeof(OfxImageEffectOpenGLRenderSuiteV1) == 3 * 8 &&
                  offsetof(OfxImageEffectOpenGLRenderSuiteV1, flushResources) == 2 * 8,
              "OfxImageEffectOpenGLRenderSuiteV1 layout");
OFX_ABI_CHECK(sizeof(OfxOpenCLProgramSuiteV1) == 8, "OfxOpenCLProgramSuiteV1 has 1 member");

#endif /* VITREL_OFX_GPU_RENDER_H */
