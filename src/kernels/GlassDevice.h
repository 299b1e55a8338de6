#pragma once
// Device helpers shared by the five glass kernels. Each kernel source is its
// own module and includes this header, so every module carries its own copy
// of the functions and of the constant tables.
//
// Conventions every glass kernel follows:
//   - One thread per pixel in 16 x 16 blocks; threads outside the frame
//     return before reading anything (pixelOfThread).
//   - Images are read through float4 textures with normalised coordinates,
//     bilinear filtering and clamp-to-edge addressing: pixel (x, y) sits at
//     ((x + 0.5) / width, (y + 0.5) / height), and a read k whole pixels away
//     from a centre lands on a texel centre and returns that texel unchanged.
//   - Images are written through the pass's float4 surface, at byte column
//     16 * x (writePixel). A kernel never reads the array it writes.
//   - Arithmetic is single precision with IEEE round-to-nearest division,
//     reciprocal and square root, and the accurate powf and sinf. The few
//     steps done in double precision, and the few fused multiply-adds, are
//     marked where they occur; the kernels are compiled without contraction
//     (nvcc -fmad=false, g++ -ffp-contract=off), so the CPU backend produces
//     the same bits as a GPU for everything but powf and sinf.
//   - Helpers here are inline: nvcc gives every __device__ function a host
//     symbol too, so a helper that several kernel sources of one library
//     include must be inline to link once.

#include "gpu/Device.h"

// ---- Source slots -------------------------------------------------------------
// The glass kernels take their images from SourceConnections by fixed index:
// the two declared inputs, then "effectOutput" (unused), then the results of
// the first two processes.
constexpr int GLASS_SOURCE_SLOT = 0;          // the Source input
constexpr int GLASS_HEIGHT_MAP_SLOT = 1;      // HeightMap; its alpha is the glass mask
constexpr int GLASS_DISTANCE_FIELD_SLOT = 3;  // (seed u, seed v, signed distance, Source alpha)
constexpr int GLASS_MASK_SURFACE_SLOT = 4;    // (gradient x, gradient y, height, softened mask)

// ---- Pixel addressing -----------------------------------------------------------

struct GlassPixel {
    int x;
    int y;
    float u;  // normalised centre
    float v;
};

// The pixel of the calling thread; false for threads outside the frame, which
// must return without writing.
__device__ inline bool pixelOfThread(int width, int height, GlassPixel& pixel)
{
    pixel.x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    pixel.y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    if (pixel.x >= width || pixel.y >= height) return false;
    pixel.u = __fdiv_rn(static_cast<float>(pixel.x) + 0.5f, static_cast<float>(width));
    pixel.v = __fdiv_rn(static_cast<float>(pixel.y) + 0.5f, static_cast<float>(height));
    return true;
}

// A bilinear read at normalised (u, v). Handle 0 (a source the engine could
// not provide) reads as transparent black instead of an undefined fetch.
__device__ inline float4 readImage(cudaTextureObject_t image, float u, float v)
{
    if (image == 0) return make_float4(0.0f, 0.0f, 0.0f, 0.0f);
    return tex2D<float4>(image, u, v);
}

__device__ inline void writePixel(cudaSurfaceObject_t surface, const GlassPixel& pixel, float4 value)
{
    surf2Dwrite(value, surface, pixel.x * static_cast<int>(sizeof(float4)), pixel.y);
}

// ---- Frame geometry -------------------------------------------------------------

__device__ inline float getDiagonal(int width, int height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    return __fsqrt_rn(w * w + h * h);
}

// How far the bevel ramp reaches outside the shape, in pixels: 2 * distance^2
// of the frame diagonal (0.32 of it at the default distance 0.4).
__device__ inline float bevelRampLength(int width, int height, float bevelDistance)
{
    const float reach = powf(2.0f * bevelDistance, 2.0f);
    return 0.5f * reach * getDiagonal(width, height);
}

// The jump-flooding step of an execution: 0 for the seeding execution 0, then
// the truncated frame diagonal, halved (integer division) at every further
// execution but never below 1. The squares wrap in 32 bits as on the GPU.
__device__ inline int getJFAStepSize(int execution, int width, int height)
{
    if (execution <= 0) return 0;
    const unsigned int squares = static_cast<unsigned int>(width) * static_cast<unsigned int>(width) +
                                 static_cast<unsigned int>(height) * static_cast<unsigned int>(height);
    int step = __float2int_rz(__fsqrt_rn(static_cast<float>(static_cast<int>(squares))));
    for (int i = 1; i < execution && step > 1; ++i) step = step / 2;
    return step < 1 ? 1 : step;
}

// Folds a normalised coordinate back into [0, 1] by reflection at the frame
// edges: 1.2 reads at 0.8, -0.2 at 0.2, 2.3 at 0.3.
__device__ inline float mirrorCoord(float t)
{
    const float half = t * 0.5f;
    const float fraction = half - floorf(half);
    return static_cast<float>(1.0 - fabs(2.0 * static_cast<double>(fraction) - 1.0));
}

// Central difference of the height channel (z) at (u, v), one texel each way;
// the frame border repeats its edge texel for the missing neighbour.
__device__ inline float2 calculateGradient(cudaTextureObject_t image, float u, float v, float texelWidth,
                                           float texelHeight)
{
    const float right = readImage(image, u + texelWidth, v).z;
    const float left = readImage(image, u - texelWidth, v).z;
    const float below = readImage(image, u, v + texelHeight).z;
    const float above = readImage(image, u, v - texelHeight).z;
    return make_float2((right - left) * 0.5f, (below - above) * 0.5f);
}

// ---- Gaussian blur ----------------------------------------------------------------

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

enum class BlurDirection { Horizontal, Vertical };

// One direction of the variable-radius Gaussian blur at (u, v): 2R + 1 taps,
// R = ceil(2 * radius), weights exp(-(3k / radius)^2) (sigma = radius / 3),
// normalised by their sum. Every tap is read, even those of weight 0. The
// caller checks blurApplies(radius) first.
__device__ inline float4 separableGaussian(cudaTextureObject_t image, float u, float v, float radius,
                                           BlurDirection direction, int width, int height)
{
    radius = fminf(radius, GLASS_MAX_BLUR_RADIUS);
    const int reach = blurReach(radius);
    const float sigma = __fdiv_rn(radius, 3.0f);
    const bool horizontal = direction == BlurDirection::Horizontal;
    const float step = __frcp_rn(static_cast<float>(horizontal ? width : height));

    float4 sum = make_float4(0.0f, 0.0f, 0.0f, 0.0f);
    float weightSum = 0.0f;
    for (int k = -reach; k <= reach; ++k) {
        const float offset = static_cast<float>(k);
        const float su = horizontal ? __fmaf_rn(step, offset, u) : u;
        const float sv = horizontal ? v : __fmaf_rn(step, offset, v);
        const float weight = gaussianWeight(__fdiv_rn(fabsf(offset), sigma));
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

// ---- Procedural noise ---------------------------------------------------------------

__device__ inline float fract1(float p)
{
    return p - floorf(p);
}

__device__ inline float3 fract3(float3 p)
{
    return make_float3(fract1(p.x), fract1(p.y), fract1(p.z));
}

// A hash of a lattice point to [0, 1).
__device__ inline float noise3D(float3 p)
{
    float3 q = fract3(make_float3(p.x * 0.1031f, p.y * 0.1030f, p.z * 0.0973f));
    const float d = q.x * (q.y + 33.33f) + q.y * (q.z + 33.33f) + q.z * (q.x + 33.33f);
    q = make_float3(q.x + d, q.y + d, q.z + d);
    return fract1((q.x + q.y) * q.z);
}

// The unit gradient of a lattice corner, or 0 when its hash vector vanishes.
__device__ inline float3 cornerGradient(float3 corner)
{
    const float3 scaled1 = make_float3(2.01f * corner.x, 2.01f * corner.y, 2.01f * corner.z);
    const float3 scaled2 = make_float3(2.02f * corner.x, 2.02f * corner.y, 2.02f * corner.z);
    const float3 g =
        make_float3(2.0f * noise3D(corner) - 1.0f, 2.0f * noise3D(scaled1) - 1.0f, 2.0f * noise3D(scaled2) - 1.0f);
    const float length = __fsqrt_rn(g.x * g.x + g.y * g.y + g.z * g.z);
    if (!(length > 0.0f)) return make_float3(0.0f, 0.0f, 0.0f);
    return make_float3(__fdiv_rn(g.x, length), __fdiv_rn(g.y, length), __fdiv_rn(g.z, length));
}

// One corner's share of the noise: (a^2)^2 * dot(gradient, offset) with
// a = 0.5 - |offset|^2, the squares in single and the differences in double.
__device__ inline float cornerContribution(float3 corner, float3 offset)
{
    const double a = 0.5 - static_cast<double>(offset.x * offset.x) - static_cast<double>(offset.y * offset.y) -
                     static_cast<double>(offset.z * offset.z);
    const float falloff = static_cast<float>(a);
    if (!(falloff >= 0.0f)) return 0.0f;
    const float3 g = cornerGradient(corner);
    const float squared = falloff * falloff;
    return squared * squared * (g.x * offset.x + g.y * offset.y + g.z * offset.z);
}

__device__ inline float3 offsetFrom(float3 p, int3 corner, float shift)
{
    return make_float3(p.x - static_cast<float>(corner.x) + shift, p.y - static_cast<float>(corner.y) + shift,
                       p.z - static_cast<float>(corner.z) + shift);
}

__device__ inline float3 cornerPosition(int3 base, int3 offset)
{
    return make_float3(static_cast<float>(base.x + offset.x), static_cast<float>(base.y + offset.y),
                       static_cast<float>(base.z + offset.z));
}

// Three-dimensional simplex noise, roughly in [-1, 1].
__device__ inline float simplex3D(float3 p)
{
    const float F3 = 0.3333333f;
    const float G3 = 0.1666667f;

    const float skew = (p.x + p.y + p.z) * F3;
    const int3 i = make_int3(__float2int_rd(p.x + skew), __float2int_rd(p.y + skew), __float2int_rd(p.z + skew));
    const float unskew = static_cast<float>(i.x + i.y + i.z) * G3;
    const float3 x0 = make_float3(p.x - (static_cast<float>(i.x) - unskew), p.y - (static_cast<float>(i.y) - unskew),
                                  p.z - (static_cast<float>(i.z) - unskew));

    // The simplex that holds x0, from the ordering of its components.
    int3 i1;
    int3 i2;
    if (x0.x >= x0.y) {
        if (x0.y >= x0.z) {
            i1 = make_int3(1, 0, 0);
            i2 = make_int3(1, 1, 0);
        } else if (x0.x >= x0.z) {
            i1 = make_int3(1, 0, 0);
            i2 = make_int3(1, 0, 1);
        } else {
            i1 = make_int3(0, 0, 1);
            i2 = make_int3(1, 0, 1);
        }
    } else {
        if (x0.y < x0.z) {
            i1 = make_int3(0, 0, 1);
            i2 = make_int3(0, 1, 1);
        } else if (x0.x < x0.z) {
            i1 = make_int3(0, 1, 0);
            i2 = make_int3(0, 1, 1);
        } else {
            i1 = make_int3(0, 1, 0);
            i2 = make_int3(1, 1, 0);
        }
    }

    const float3 x1 = offsetFrom(x0, i1, G3);
    const float3 x2 = offsetFrom(x0, i2, 0.3333334f);
    // 3 * G3 in double is 0.5000001043081284.
    const double last = 3.0 * static_cast<double>(G3);
    const float3 x3 = make_float3(static_cast<float>(static_cast<double>(x0.x) - 1.0 + last),
                                  static_cast<float>(static_cast<double>(x0.y) - 1.0 + last),
                                  static_cast<float>(static_cast<double>(x0.z) - 1.0 + last));

    float sum = cornerContribution(cornerPosition(i, make_int3(0, 0, 0)), x0);
    sum = sum + cornerContribution(cornerPosition(i, i1), x1);
    sum = sum + cornerContribution(cornerPosition(i, i2), x2);
    sum = sum + cornerContribution(cornerPosition(i, make_int3(1, 1, 1)), x3);
    return 96.0f * sum;
}

// Fractal sum of `octaves` simplex layers at (position, z), each layer at
// `lacunarity` times the frequency and half the amplitude of the one before,
// mapped to about [0, 1].
__device__ inline float fbm(float2 position, int octaves, float lacunarity, float z)
{
    float3 p = make_float3(position.x, position.y, z);
    float amplitude = 0.5f;
    float sum = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        sum = sum + amplitude * simplex3D(p);
        p = make_float3(lacunarity * p.x, lacunarity * p.y, lacunarity * p.z);
        amplitude = 0.5f * amplitude;
    }
    return static_cast<float>(0.5 * static_cast<double>(sum) + 0.5);
}
