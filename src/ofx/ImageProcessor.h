#pragma once

// Base of the classes that fill an output image. process() runs the GPU
// variant the render arguments enable (OpenCL, then CUDA, then Metal);
// with none enabled it splits the render window into horizontal bands,
// one per host CPU thread (serially without the multithread suite), and
// calls multiThreadProcessImages for each non-empty band. A GPU variant that
// is enabled but not overridden fails with kOfxStatGPURenderFailed.

#include "ofx/ActionArguments.h"
#include "ofx/Image.h"
#include "ofx/OfxApi.h"

namespace OFX {

class ImageEffect;

class ImageProcessor {
public:
    explicit ImageProcessor(ImageEffect& effect);
    virtual ~ImageProcessor();
    ImageProcessor(const ImageProcessor&) = delete;
    ImageProcessor& operator=(const ImageProcessor&) = delete;

    virtual void processImagesOpenCL();
    virtual void processImagesCUDA();
    virtual void processImagesMetal();
    // Fills `window` (part of the render window) of the destination on the CPU.
    virtual void multiThreadProcessImages(OfxRectI window) = 0;

    void setDstImg(Image* image) { _dstImg = image; }
    void setRenderWindow(const OfxRectI& window) { _renderWindow = window; }
    // Takes the GPU enable flags and the command queues of the render.
    void setGPURenderArgs(const RenderArguments& args);

    void process();

protected:
    ImageEffect& _effect;
    Image* _dstImg = nullptr;
    OfxRectI _renderWindow = {0, 0, 0, 0};
    bool _isEnabledOpenCLRender = false;
    bool _isEnabledCudaRender = false;
    bool _isEnabledMetalRender = false;
    void* _pOpenCLCmdQ = nullptr;
    void* _pCudaStream = nullptr;
    void* _pMetalCmdQ = nullptr;
};

}  // namespace OFX
