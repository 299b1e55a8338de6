/*
 * Blends a rendered output image with the effect's source on the GPU. blendWithSource copies the
 * overlap of the two images into two device arrays and wraps each in a surface. It then launches
 * the blend kernel through launchFinalProcessing and copies the result back into the output over
 * the same region. failed turns each runtime status into a logged false, so the chain stops at the
 * first step that fails.
 */
#include "render/FinalProcessing.h"

#include "gpu/Kernel.h"
#include "log/Logger.h"
#include "render/DeviceObjects.h"

VITREL_DECLARE_KERNEL(applyFinalProcessingKernel)

gpu::cudaError_t launchFinalProcessing(gpu::Runtime& runtime, gpu::cudaStream_t stream, vitrel::SurfaceHandle output,
                                       vitrel::SurfaceHandle source, const vitrel::SystemParameters& system, int width,
                                       int height)
{
    // One thread per pixel of the width x height grid. blendWithSource does not use this returned
    // status; it reads the runtime's last error after the call.
    return runtime.launch(VITREL_KERNEL(applyFinalProcessingKernel), gpu::gridFor(width, height), gpu::imageBlock(),
                          stream, output, source, system);
}

namespace vitrel {

namespace {

Logger& log()
{
    return Logger::getInstance();
}

// Returns true only for a status other than success. Before logging it queries the runtime's last
// error and discards the result. The status text fills the %s in `message`.
bool failed(gpu::Runtime& runtime, gpu::cudaError_t status, const char* message)
{
    if (status == gpu::cudaSuccess) return false;
    runtime.getLastError();
    log().logMessage(LogLevel::ERROR, message, gpu::cudaGetErrorString(status));
    return true;
}

}  // namespace

bool blendWithSource(gpu::Runtime& runtime, gpu::cudaStream_t stream, const SystemParameters& system,
                     const ImageBuffer* source, const ImageBuffer& output)
{
    if (!source || !(system.globalBlend < 1.0f)) return true;
    // Only the overlap is processed. For example, output (0,0)-(1920,1080) and source
    // (100,50)-(2000,1000) give region (100,50)-(1920,1000), so width is 1820 and height is 950.
    const OfxRectI region = intersect(output.bounds, source->bounds);
    if (rectIsEmpty(region)) return true;
    const int width = region.x2 - region.x1;
    const int height = region.y2 - region.y1;

    DeviceArray outputArray;
    DeviceSurface outputSurface;
    // The || chain runs each step only if the one before succeeded. Copying to array offset 0,0
    // makes array pixel (0,0) the region's corner (x1,y1).
    if (failed(runtime, allocateImageArray(runtime, width, height, outputArray),
               "Failed to allocate output array for final processing: %s") ||
        failed(runtime, copyImageToArray(runtime, output, region, outputArray.get(), 0, 0, stream),
               "Failed to copy output buffer to array: %s") ||
        failed(runtime, createArraySurface(runtime, outputArray.get(), outputSurface),
               "Failed to create output surface: %s")) {
        return false;
    }
    DeviceArray sourceArray;
    DeviceSurface sourceSurface;
    if (failed(runtime, allocateImageArray(runtime, width, height, sourceArray),
               "Failed to allocate source array for final processing: %s") ||
        failed(runtime, copyImageToArray(runtime, *source, region, sourceArray.get(), 0, 0, stream),
               "Failed to copy source buffer to array: %s") ||
        failed(runtime, createArraySurface(runtime, sourceArray.get(), sourceSurface),
               "Failed to create source surface: %s")) {
        return false;
    }

    // The kernel works in region coordinates, so a copy of the parameters gets the region's size
    // instead of the output's.
    SystemParameters blend = system;
    blend.width = width;
    blend.height = height;
    launchFinalProcessing(runtime, stream, outputSurface.get(), sourceSurface.get(), blend, width, height);
    // The first synchronize reports errors raised while the kernel ran. The second makes the copy
    // back finish before true is returned, so the output holds the blended pixels.
    if (failed(runtime, runtime.getLastError(), "Failed to launch final processing kernel: %s") ||
        failed(runtime, runtime.streamSynchronize(stream), "Final processing kernel failed: %s") ||
        failed(runtime, copyArrayToImage(runtime, outputArray.get(), 0, 0, output, region, stream),
               "Failed to copy result back to output buffer: %s") ||
        failed(runtime, runtime.streamSynchronize(stream), "Failed to copy result back to output buffer: %s")) {
        return false;
    }
    log().logMessage(LogLevel::DEBUG, "Final processing completed successfully");
    return true;
}

}  // namespace vitrel
