// Test kernels that run the texture-reading glass helpers over a whole image.

#include "kernels/GlassBlur.h"

// Blurs every pixel in one direction, or passes it through where the radius
// does not blur, as the glass kernels do.
__global__ void blurProbeKernel(cudaTextureObject_t image, cudaSurfaceObject_t output, int width, int height,
                                float radius, int vertical)
{
    GlassPixel pixel;
    if (!pixelOfThread(width, height, pixel)) return;
    const BlurDirection direction = vertical ? BlurDirection::Vertical : BlurDirection::Horizontal;
    const float4 value = blurApplies(radius)
                             ? separableGaussian(image, pixel.u, pixel.v, radius, direction, width, height)
                             : readImage(image, pixel.u, pixel.v);
    writePixel(output, pixel, value);
}

// Writes (gradient x, gradient y, 0, 0) of the image's third channel.
__global__ void gradientProbeKernel(cudaTextureObject_t image, cudaSurfaceObject_t output, int width, int height)
{
    GlassPixel pixel;
    if (!pixelOfThread(width, height, pixel)) return;
    const float2 g = calculateGradient(image, pixel.u, pixel.v, __frcp_rn(static_cast<float>(width)),
                                       __frcp_rn(static_cast<float>(height)));
    writePixel(output, pixel, make_float4(g.x, g.y, 0.0f, 0.0f));
}

VITREL_KERNEL_ENTRY(blurProbeKernel)
VITREL_KERNEL_ENTRY(gradientProbeKernel)
