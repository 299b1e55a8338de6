#include "ofx/ImageProcessor.h"

#include <algorithm>
#include <cstdint>

#include "ofx/Exceptions.h"
#include "ofx/MultiThread.h"

namespace OFX {

ImageProcessor::ImageProcessor(ImageEffect& effect) : _effect(effect) {}

ImageProcessor::~ImageProcessor() = default;

// With a GPU render enabled the images live in that API's memory, where the
// CPU code cannot reach them: a processor without that variant must fail
// the render (the host may then retry on the CPU), not report an untouched
// output as rendered.
void ImageProcessor::processImagesOpenCL()
{
    throw Exception::Suite(kOfxStatGPURenderFailed, "this processor has no OpenCL implementation");
}

void ImageProcessor::processImagesCUDA()
{
    throw Exception::Suite(kOfxStatGPURenderFailed, "this processor has no CUDA implementation");
}

void ImageProcessor::processImagesMetal()
{
    throw Exception::Suite(kOfxStatGPURenderFailed, "this processor has no Metal implementation");
}

void ImageProcessor::setGPURenderArgs(const RenderArguments& args)
{
    _isEnabledOpenCLRender = args.isEnabledOpenCLRender;
    _isEnabledCudaRender = args.isEnabledCudaRender;
    _isEnabledMetalRender = args.isEnabledMetalRender;
    _pOpenCLCmdQ = args.pOpenCLCmdQ;
    _pCudaStream = args.pCudaStream;
    _pMetalCmdQ = args.pMetalCmdQ;
}

void ImageProcessor::process()
{
    if (_isEnabledOpenCLRender) {
        processImagesOpenCL();
        return;
    }
    if (_isEnabledCudaRender) {
        processImagesCUDA();
        return;
    }
    if (_isEnabledMetalRender) {
        processImagesMetal();
        return;
    }
    const OfxRectI window = _renderWindow;
    if (window.x2 <= window.x1 || window.y2 <= window.y1) return;
    const std::int64_t rows = static_cast<std::int64_t>(window.y2) - window.y1;
    const unsigned int threads = static_cast<unsigned int>(std::min<std::int64_t>(rows, MultiThread::getNumCPUs()));
    MultiThread::run(threads, [this, window, rows](unsigned int index, unsigned int count) {
        OfxRectI band = window;
        band.y1 = static_cast<int>(window.y1 + rows * index / count);
        band.y2 = static_cast<int>(window.y1 + rows * (index + 1) / count);
        if (band.y2 > band.y1) multiThreadProcessImages(band);
    });
}

}  // namespace OFX
