/*
 * Declares the parametric-parameter suite: seven functions that evaluate, count, read, set, add
 * and delete the control points of one curve of a parametric parameter, selected by curveIndex. It
 * also declares the property names that describe such a parameter. Values come back as doubles
 * through out-pointers, and the two setters take a bool addAnimationKey, which is why stdbool.h is
 * included for C builds and the size of bool is checked.
 */
#ifndef VITREL_OFX_PARAMETRIC_PARAM_H
#define VITREL_OFX_PARAMETRIC_PARAM_H

/*
 * OFX C API: parametric parameters (curves over a parametric range), an
 * optional host feature. Control points of a default curve are added on the
 * descriptor handle.
 */

#include "ofx/api/ofx_param.h"

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define kOfxParametricParameterSuite "OfxParametricParameterSuite"

#define kOfxParamPropParametricDimension "OfxParamPropParametricDimension"
#define kOfxParamPropParametricUIColour "OfxParamPropParametricUIColour"
#define kOfxParamPropParametricInteractBackground "OfxParamPropParametricInteractBackground"
#define kOfxParamPropParametricRange "OfxParamPropParametricRange"

typedef struct OfxParametricParameterSuiteV1 {
    OfxStatus (*parametricParamGetValue)(OfxParamHandle param, int curveIndex, OfxTime time, double parametricPosition,
                                         double* returnValue);
    OfxStatus (*parametricParamGetNControlPoints)(OfxParamHandle param, int curveIndex, double time, int* returnValue);
    OfxStatus (*parametricParamGetNthControlPoint)(OfxParamHandle param, int curveIndex, double time, int nthCtl,
                                                   double* key, double* value);
    OfxStatus (*parametricParamSetNthControlPoint)(OfxParamHandle param, int curveIndex, double time, int nthCtl,
                                                   double key, double value, bool addAnimationKey);
    OfxStatus (*parametricParamAddControlPoint)(OfxParamHandle param, int curveIndex, double time, double key,
                                                double value, bool addAnimationKey);
    /* Unlike the other functions, the two delete functions take no time argument. */
    OfxStatus (*parametricParamDeleteControlPoint)(OfxParamHandle param, int curveIndex, int nthCtl);
    OfxStatus (*parametricParamDeleteAllControlPoints)(OfxParamHandle param, int curveIndex);
} OfxParametricParameterSuiteV1;

#ifdef __cplusplus
}
#endif

/* Both sides must agree that bool is one byte, because addAnimationKey is passed by value in the
   setter and add calls. */
OFX_ABI_CHECK(sizeof(bool) == 1, "bool crosses the boundary as one byte");
OFX_ABI_CHECK(sizeof(OfxParametricParameterSuiteV1) == 7 * 8, "OfxParametricParameterSuiteV1 has 7 members");
/* Slot 3 is parametricParamSetNthControlPoint and slot 6 is the last member, each at slot index
   times 8 bytes. */
OFX_ABI_CHECK(offsetof(OfxParametricParameterSuiteV1, parametricParamSetNthControlPoint) == 3 * 8 &&
                  offsetof(OfxParametricParameterSuiteV1, parametricParamDeleteAllControlPoints) == 6 * 8,
              "OfxParametricParameterSuiteV1 member order");

#endif /* VITREL_OFX_PARAMETRIC_PARAM_H */
