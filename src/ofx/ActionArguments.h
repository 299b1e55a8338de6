#pragma once

// Arguments of the effect actions, read from the host's inArgs.

#include "ofx/OfxApi.h"
#include "ofx/Types.h"

namespace OFX {

struct RenderArguments {
    double time = 0.0;
    OfxPointD renderScale = {1.0, 1.0};
    OfxRectI renderWindow = {0, 0, 0, 0};
    FieldEnum fieldToRender = eFieldNone;
    bool sequentialRenderStatus = false;
    bool interactiveRenderStatus = false;
    bool renderQualityDraft = false;
    // GPU rendering: at most one of these is set; image data pointers then
    // live in that API's memory. Absent flags read as false.
    bool isEnabledOpenGLRender = false;
    bool isEnabledCudaRender = false;
    bool isEnabledOpenCLRender = false;
    bool isEnabledMetalRender = false;
    void* pCudaStream = nullptr;
    void* pOpenCLCmdQ = nullptr;
    void* pMetalCmdQ = nullptr;
};

struct IsIdentityArguments {
    double time = 0.0;
    OfxPointD renderScale = {1.0, 1.0};
    OfxRectI renderWindow = {0, 0, 0, 0};
    FieldEnum fieldToRender = eFieldNone;
};

struct InstanceChangedArgs {
    InstanceChangeReason reason = eChangeUserEdit;
    double time = 0.0;
    OfxPointD renderScale = {1.0, 1.0};
};

}  // namespace OFX
