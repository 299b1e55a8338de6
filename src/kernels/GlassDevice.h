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

// The normalised centre of pixel `index` along an axis of `extent` pixels.
__device__ inline float pixelCentre(int index, int extent)
{
    return __fdiv_rn(static_cast<float>(index) + 0.5f, static_cast<float>(extent));
}

// The normalised coordinate `offset` whole pixels from `centre` along an axis
// whose pixels are `step` = 1 / extent apart, in one rounding.
__device__ inline float offsetCoordinate(float centre, int offset, float step)
{
    return __fmaf_rn(step, static_cast<float>(offset), centre);
}

// The pixel of the calling thread; false for threads outside the frame, which
// must return without writing.
__device__ inline bool pixelOfThread(int width, int height, GlassPixel& pixel)
{
    pixel.x = static_cast<int>(blockIdx.x * blockDim.x + threadIdx.x);
    pixel.y = static_cast<int>(blockIdx.y * blockDim.y + threadIdx.y);
    if (pixel.x >= width || pixel.y >= height) return false;
    pixel.u = pixelCentre(pixel.x, width);
    pixel.v = pixelCentre(pixel.y, height);
    return true;
}

// A bilinear read at normalised (u, v). Handle 0 (a source the engine could
// not provide) reads as transparent black instead of an undefined fetch.
__device__ __forceinline__ float4 readImage(cudaTextureObject_t image, float u, float v)
{
    if (image == 0) return make_float4(0.0f, 0.0f, 0.0f, 0.0f);
    return tex2D<float4>(image, u, v);
}

#ifndef __CUDACC__
// Reads the CPU does straight from the texels (gpu/CpuTexelGrid.h). A read
// k whole pixels from the thread's own, at u = u0 + k / W in float
// (u0 = (x + 0.5) / W; k / W as k times 1 / W, or fused into the sum; at most
// four roundings), lies within 1.6 * 2^-23 of (x + k + 0.5) / W while u is in
// [0, 1]. Up to W = 8192 that is under 1/512 of a texel: the read lands on the
// centre of texel x + k and returns it unchanged. An index outside [0, W)
// puts u at least half a texel beyond 0 or 1, where the read lands on the
// centre of the texel the edge repeats. The same holds for v and H. Larger
// frames, and images of another size, are read through the texture.
constexpr int GLASS_DIRECT_READ_LIMIT = 8192;

__device__ inline bool directReads(const gpu::cpu::TexelGrid& texels, int width, int height)
{
    return width <= GLASS_DIRECT_READ_LIMIT && height <= GLASS_DIRECT_READ_LIMIT && texels.spans(width, height);
}
#endif

// readImage at the calling thread's own pixel centre, in a frame of width x height.
__device__ inline float4 readOwnPixel(cudaTextureObject_t image, const GlassPixel& pixel, int width, int height)
{
#ifndef __CUDACC__
    const gpu::cpu::TexelGrid texels(image);
    if (directReads(texels, width, height)) return texels.at(pixel.x, pixel.y);
#endif
    return readImage(image, pixel.u, pixel.v);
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
#ifdef __CUDACC__
    for (int i = 1; i < execution && step > 1; ++i) step = step / 2;
#else
    // The halvings at once, as the CPU asks for the step at every pixel: a
    // quotient that reaches 1 stops changing there, and 0 or less means 1.
    step = step >> (execution - 1 < 31 ? execution - 1 : 31);
#endif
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

__device__ inline float2 centralDifference(float right, float left, float below, float above)
{
    return make_float2((right - left) * 0.5f, (below - above) * 0.5f);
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
    return centralDifference(right, left, below, above);
}

// calculateGradient at the calling thread's own pixel centre, in a frame of
// width x height.
__device__ inline float2 pixelGradient(cudaTextureObject_t image, const GlassPixel& pixel, int width, int height)
{
#ifndef __CUDACC__
    // Reads one pixel away; beyond the frame they land on the centre of the
    // texel past the edge, which clamping turns into the edge texel.
    const gpu::cpu::TexelGrid texels(image);
    if (directReads(texels, width, height)) {
        const float right = texels.at(min(pixel.x + 1, width - 1), pixel.y).z;
        const float left = texels.at(max(pixel.x - 1, 0), pixel.y).z;
        const float below = texels.at(pixel.x, min(pixel.y + 1, height - 1)).z;
        const float above = texels.at(pixel.x, max(pixel.y - 1, 0)).z;
        return centralDifference(right, left, below, above);
    }
#endif
    return calculateGradient(image, pixel.u, pixel.v, __frcp_rn(static_cast<float>(width)),
                             __frcp_rn(static_cast<float>(height)));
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

// Lattice coordinates near the ends of the int range (far-away noise
// positions) overflow when summed: the sums wrap in 32 bits, as the GPU's
// integer additions do, instead of being undefined in the CPU build.
__device__ inline int wrappingAdd(int a, int b)
{
    return static_cast<int>(static_cast<unsigned int>(a) + static_cast<unsigned int>(b));
}

__device__ inline float3 offsetFrom(float3 p, int3 corner, float shift)
{
    return make_float3(p.x - static_cast<float>(corner.x) + shift, p.y - static_cast<float>(corner.y) + shift,
                       p.z - static_cast<float>(corner.z) + shift);
}

__device__ inline float3 cornerPosition(int3 base, int3 offset)
{
    return make_float3(static_cast<float>(wrappingAdd(base.x, offset.x)),
                       static_cast<float>(wrappingAdd(base.y, offset.y)),
                       static_cast<float>(wrappingAdd(base.z, offset.z)));
}

// Three-dimensional simplex noise, roughly in [-1, 1].
__device__ inline float simplex3D(float3 p)
{
    const float F3 = 0.3333333f;
    const float G3 = 0.1666667f;

    const float skew = (p.x + p.y + p.z) * F3;
    const int3 i = make_int3(__float2int_rd(p.x + skew), __float2int_rd(p.y + skew), __float2int_rd(p.z + skew));
    const float unskew = static_cast<float>(wrappingAdd(wrappingAdd(i.x, i.y), i.z)) * G3;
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
