#pragma once
// The variable-radius separable Gaussian blur of the glass kernels: the mask
// softening (prepare_masks executions 1 and 2) and the frost (frost.cu).
//
// A blur of radius r along one axis reads R = ceil(2r) texels on each side
// of the pixel and its own, at texel centres, and weighs tap k with
// exp(-(3k / r)^2) from GAUSSIAN_LUT, normalised by the weights' sum. Cost:
// 2R + 1 reads per pixel and direction. Radii are limited to
// GLASS_MAX_BLUR_RADIUS, so at most 601 taps.
//
// On the CPU backend (CpuBlurStrip.h) a pixel whose taps all land exactly on
// texel centres of a clamp-linear texture reads the texels directly, with
// the weights of its radius computed once; the products and sums are the
// same IEEE operations in the same order, so the result is the same bits.

#include "kernels/GlassDevice.h"

#ifndef __CUDACC__
#include "kernels/CpuBlurStrip.h"
#endif

// exp(-(i / 42.5)^2) to eight decimal places: normalised distances 0 to 6 in
// steps of 1 / 42.5. Entries past 185 round to 0.
__device__ const float GAUSSIAN_LUT[256] = {
    1.00000000f, 0.99944652f, 0.99778792f, 0.99502969f, 0.99118099f, 0.98625451f, 0.98026651f, 0.97323663f, 0.96518786f,
    0.95614635f, 0.94614133f, 0.93520491f, 0.92337192f, 0.91067972f, 0.89716803f, 0.88287869f, 0.86785546f, 0.85214379f,
    0.83579061f, 0.81884408f, 0.80135335f, 0.78336836f, 0.76493954f, 0.74611766f, 0.72695352f, 0.70749780f, 0.68780077f,
    0.66791216f, 0.64788087f, 0.62775486f, 0.60758093f, 0.58740455f, 0.56726971f, 0.54721879f, 0.52729242f, 0.50752937f,
    0.48796644f, 0.46863837f, 0.44957780f, 0.43081517f, 0.41237871f, 0.39429440f, 0.37658594f, 0.35927477f, 0.34238005f,
    0.32591872f, 0.30990549f, 0.29435293f, 0.27927148f, 0.26466951f, 0.25055344f, 0.23692776f, 0.22379514f, 0.21115650f,
    0.19901114f, 0.18735680f, 0.17618974f, 0.16550493f, 0.15529602f, 0.14555559f, 0.13627511f, 0.12744515f, 0.11905543f,
    0.11109493f, 0.10355197f, 0.09641434f, 0.08966935f, 0.08330393f, 0.07730474f, 0.07165820f, 0.06635058f, 0.06136810f,
    0.05669696f, 0.05232341f, 0.04823379f, 0.04441461f, 0.04085257f, 0.03753463f, 0.03444799f, 0.03158020f, 0.02891911f,
    0.02645295f, 0.02417032f, 0.02206022f, 0.02011205f, 0.01831564f, 0.01666122f, 0.01513947f, 0.01374149f, 0.01245879f,
    0.01128333f, 0.01020746f, 0.00922395f, 0.00832599f, 0.00750712f, 0.00676130f, 0.00608284f, 0.00546640f, 0.00490700f,
    0.00439996f, 0.00394096f, 0.00352593f, 0.00315111f, 0.00281303f, 0.00250843f, 0.00223435f, 0.00198801f, 0.00176687f,
    0.00156859f, 0.00139102f, 0.00123219f, 0.00109029f, 0.00096366f, 0.00085079f, 0.00075032f, 0.00066097f, 0.00058162f,
    0.00051123f, 0.00044886f, 0.00039367f, 0.00034488f, 0.00030180f, 0.00026381f, 0.00023035f, 0.00020091f, 0.00017504f,
    0.00015233f, 0.00013242f, 0.00011498f, 0.00009973f, 0.00008641f, 0.00007478f, 0.00006465f, 0.00005583f, 0.00004816f,
    0.00004149f, 0.00003571f, 0.00003070f, 0.00002637f, 0.00002262f, 0.00001938f, 0.00001659f, 0.00001418f, 0.00001211f,
    0.00001033f, 0.00000881f, 0.00000750f, 0.00000637f, 0.00000541f, 0.00000459f, 0.00000389f, 0.00000329f, 0.00000279f,
    0.00000235f, 0.00000198f, 0.00000167f, 0.00000141f, 0.00000118f, 0.00000099f, 0.00000083f, 0.00000070f, 0.00000059f,
    0.00000049f, 0.00000041f, 0.00000034f, 0.00000028f, 0.00000024f, 0.00000020f, 0.00000016f, 0.00000014f, 0.00000011f,
    0.00000009f, 0.00000008f, 0.00000006f, 0.00000005f, 0.00000004f, 0.00000004f, 0.00000003f, 0.00000002f, 0.00000002f,
    0.00000002f, 0.00000001f, 0.00000001f, 0.00000001f, 0.00000001f, 0.00000001f, 0.00000000f, 0.00000000f, 0.00000000f,
    0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f,
    0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f,
    0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f,
    0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f,
    0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f,
    0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f,
    0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f,
    0.00000000f, 0.00000000f, 0.00000000f, 0.00000000f,
};

// exp(-t^2) by linear interpolation in GAUSSIAN_LUT; 0 from t = 6 on.
__device__ inline float gaussianWeight(float t)
{
    if (t >= 6.0f) return 0.0f;
    const float f = 42.5f * t;
    const int i = __float2int_rz(f);
    if (i > 254) return 0.0f;
    const float below = __ldg(&GAUSSIAN_LUT[i]);
    const float above = __ldg(&GAUSSIAN_LUT[i + 1]);
    return below + (f - static_cast<float>(i)) * (above - below);
}

// The largest blur radius any control reaches (Alpha Softness at its maximum).
// A larger radius, from a HeightMap whose alpha lies far above 1, is limited to
// it so that a pass cannot run for minutes; its taps would be near-flat anyway.
constexpr float GLASS_MAX_BLUR_RADIUS = 150.0f;

// True when a blur of this radius changes the image: radii below half a pixel,
// and NaN, pass pixels through.
__device__ inline bool blurApplies(float radius)
{
    return radius >= 0.5f;
}

// Taps on each side of the centre for a blur radius: ceil(2 * radius), at
// most 2 * GLASS_MAX_BLUR_RADIUS.
__device__ inline int blurReach(float radius)
{
    return static_cast<int>(ceil(2.0 * static_cast<double>(fminf(radius, GLASS_MAX_BLUR_RADIUS))));
}

// The weight of tap `offset` of a blur whose sigma is radius / 3.
__device__ inline float blurTapWeight(int offset, float sigma)
{
    return gaussianWeight(__fdiv_rn(fabsf(static_cast<float>(offset)), sigma));
}

enum class BlurDirection { Horizontal, Vertical };

// What a blur radius, limited to GLASS_MAX_BLUR_RADIUS, makes of the blur:
// the taps on each side and sigma.
struct BlurShape {
    int reach;
    float sigma;
};

__device__ inline BlurShape blurShape(float radius)
{
    const float limited = fminf(radius, GLASS_MAX_BLUR_RADIUS);
    return BlurShape{blurReach(limited), __fdiv_rn(limited, 3.0f)};
}

// One direction of the variable-radius Gaussian blur at (u, v): 2R + 1 taps,
// R = ceil(2 * radius), weights exp(-(3k / radius)^2) (sigma = radius / 3),
// normalised by their sum. Every tap is read, even those of weight 0. The
// caller checks blurApplies(radius) first.
__device__ inline float4 separableGaussian(cudaTextureObject_t image, float u, float v, float radius,
                                           BlurDirection direction, int width, int height)
{
    const bool horizontal = direction == BlurDirection::Horizontal;
#ifndef __CUDACC__
    // The CPU backend's strips of texels, where they give these same bits.
    const auto tapWeights = [](float requested, std::vector<float>& taps) {
        const BlurShape shape = blurShape(requested);
        taps.resize(static_cast<std::size_t>(2 * shape.reach + 1));
        for (int k = -shape.reach; k <= shape.reach; ++k)
            taps[static_cast<std::size_t>(k + shape.reach)] = blurTapWeight(k, shape.sigma);
    };
    float4 strip;
    if (glass_cpu::blurAtTexelCentres(image, u, v, horizontal, width, height,
                                      glass_cpu::blurWeights(radius, tapWeights), strip))
        return strip;
#endif
    const BlurShape shape = blurShape(radius);
    const int reach = shape.reach;
    const float sigma = shape.sigma;
    const float step = __frcp_rn(static_cast<float>(horizontal ? width : height));

    float4 sum = make_float4(0.0f, 0.0f, 0.0f, 0.0f);
    float weightSum = 0.0f;
    for (int k = -reach; k <= reach; ++k) {
        const float su = horizontal ? offsetCoordinate(u, k, step) : u;
        const float sv = horizontal ? v : offsetCoordinate(v, k, step);
        const float weight = blurTapWeight(k, sigma);
        const float4 sample = readImage(image, su, sv);
        sum.x = sum.x + weight * sample.x;
        sum.y = sum.y + weight * sample.y;
        sum.z = sum.z + weight * sample.z;
        sum.w = sum.w + weight * sample.w;
        weightSum = weightSum + weight;
    }
    return make_float4(__fdiv_rn(sum.x, weightSum), __fdiv_rn(sum.y, weightSum), __fdiv_rn(sum.z, weightSum),
                       __fdiv_rn(sum.w, weightSum));
}
