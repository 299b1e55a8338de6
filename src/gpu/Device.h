#pragma once
// Included by every kernel source. With nvcc it adds nothing but the kernel
// entry macro; with the C++ compiler it supplies what nvcc provides built in,
// so the same source compiles for the CPU backend:
//   - threadIdx, blockIdx, blockDim, gridDim (per CPU thread), warpSize;
//   - the vector types and their make_ functions, cudaTextureObject_t and
//     cudaSurfaceObject_t with the boundary modes;
//   - tex2D<T>, tex1Dfetch<T>, surf2Dread<T>, surf2Dwrite<T> for T = float,
//     float2 or float4 on float textures and surfaces of the same format;
//   - the single-precision math library (<math.h>), the round-to-nearest
//     intrinsics (__fdiv_rn, __frcp_rn, __fsqrt_rn, __fmaf_rn, ...), the fast
//     intrinsics (mapped to the accurate functions), __saturatef, rsqrtf,
//     norm3df, __ldg, min and max.
//
// Rules for kernel sources, so that both compilers accept them:
//   - End the source with VITREL_KERNEL_ENTRY(kernelName) at global scope for
//     each kernel the host launches (see gpu/Kernel.h), or with
//     VITREL_KERNEL_ENTRY_WITH_ROWS(kernelName, rowForm) to give the CPU
//     backend a row form as well (gpu::cpu::RowForm, defined only where
//     __CUDACC__ is not).
//   - Qualify functions with __device__ (never "static __device__"); on the
//     CPU every __device__, __constant__ and __global__ entity has internal
//     linkage, so helpers of the same name in different kernel sources and
//     tables in a shared header do not collide, and each source has its own
//     copy of each table, as each CUDA module has.
//   - No __shared__ memory, __syncthreads or warp intrinsics: the CPU runs the
//     threads of a block one after the other.
//   - Guard integer divisors and clamp floats before converting them to
//     integers: the CPU traps and overflows where the GPU saturates.

#if defined(__CUDACC__)

#include <cuda_runtime.h>

#define VITREL_KERNEL_ENTRY(name)                                                                                      \
    const void* vitrelCudaKernel_##name();                                                                             \
    const void* vitrelCudaKernel_##name()                                                                              \
    {                                                                                                                  \
        return reinterpret_cast<const void*>(&name);                                                                   \
    }

#define VITREL_KERNEL_ENTRY_WITH_ROWS(name, rowForm) VITREL_KERNEL_ENTRY(name)

#else

#include <math.h>
#include <string.h>

#include <type_traits>

#include "gpu/CpuDevice.h"
#include "gpu/CpuTexelGrid.h"
#include "gpu/CudaTypes.h"
#include "gpu/VectorTypes.h"

#define __global__ static __attribute__((unused))
#define __device__ static __attribute__((unused))
#define __constant__ static __attribute__((unused))
#define __host__
#define __forceinline__ inline __attribute__((always_inline))
#define __noinline__ __attribute__((noinline))
#define __launch_bounds__(...)
#define __align__(n) __attribute__((aligned(n)))

// The entry runs a band of blocks with the kernel inlined, in the form the
// launch chose (gpu::CpuKernelBuild): built for any x86-64, or for x86-64-v3.
// VITREL_KERNEL_ENTRY_WITH_ROWS adds the kernel's CPU row form
// (gpu::cpu::RowForm), which each row of a band is offered first.
#define VITREL_KERNEL_ENTRY_WITH_ROWS(name, rowForm)                                                                   \
    __attribute__((flatten)) static void vitrelCpuKernelBaseline_##name(void** args, unsigned int blocks)              \
    {                                                                                                                  \
        ::gpu::cpu::runBlocks<&name, rowForm>(args, blocks, &name);                                                    \
    }                                                                                                                  \
    __attribute__((target("arch=x86-64-v3"), flatten)) static void vitrelCpuKernelV3_##name(void** args,               \
                                                                                            unsigned int blocks)       \
    {                                                                                                                  \
        ::gpu::cpu::runBlocks<&name, rowForm>(args, blocks, &name);                                                    \
    }                                                                                                                  \
    void vitrelCpuKernel_##name(void** args, unsigned int blocks);                                                     \
    void vitrelCpuKernel_##name(void** args, unsigned int blocks)                                                      \
    {                                                                                                                  \
        if (::gpu::cpu::kernelThreadState().runsX86_64_v3) {                                                           \
            vitrelCpuKernelV3_##name(args, blocks);                                                                    \
        } else {                                                                                                       \
            vitrelCpuKernelBaseline_##name(args, blocks);                                                              \
        }                                                                                                              \
    }
#define VITREL_KERNEL_ENTRY(name) VITREL_KERNEL_ENTRY_WITH_ROWS(name, nullptr)

using gpu::cudaBoundaryModeClamp;
using gpu::cudaBoundaryModeTrap;
using gpu::cudaBoundaryModeZero;
using gpu::cudaSurfaceBoundaryMode;
using gpu::cudaSurfaceObject_t;
using gpu::cudaTextureObject_t;
using gpu::dim3;
using gpu::float2;
using gpu::float3;
using gpu::float4;
using gpu::int2;
using gpu::int3;
using gpu::int4;
using gpu::make_float2;
using gpu::make_float3;
using gpu::make_float4;
using gpu::make_int2;
using gpu::make_int3;
using gpu::make_int4;
using gpu::make_uchar4;
using gpu::make_uint2;
using gpu::make_uint3;
using gpu::make_uint4;
using gpu::uchar4;
using gpu::uint2;
using gpu::uint3;
using gpu::uint4;

// The built-in indices of the running thread, read-only as on the GPU.
#define threadIdx (static_cast<const ::gpu::uint3&>(::gpu::cpu::kernelThreadState().threadIndex))
#define blockIdx (static_cast<const ::gpu::uint3&>(::gpu::cpu::kernelThreadState().blockIndex))
#define blockDim (static_cast<const ::gpu::dim3&>(::gpu::cpu::kernelThreadState().blockDimension))
#define gridDim (static_cast<const ::gpu::dim3&>(::gpu::cpu::kernelThreadState().gridDimension))

constexpr int warpSize = 32;

// ---- Textures and surfaces ------------------------------------------------

template <typename T>
struct VitrelUnsupportedTexelType_ : std::false_type {};

template <typename T>
inline T tex2D(cudaTextureObject_t, float, float)
{
    static_assert(VitrelUnsupportedTexelType_<T>::value, "tex2D supports float, float2 and float4");
    return T{};
}
template <>
__forceinline__ float4 tex2D<float4>(cudaTextureObject_t texObject, float x, float y)
{
    return gpu::cpu::textureFetch2D(texObject, x, y);
}
template <>
__forceinline__ float2 tex2D<float2>(cudaTextureObject_t texObject, float x, float y)
{
    const float4 v = gpu::cpu::textureFetch2D(texObject, x, y);
    return make_float2(v.x, v.y);
}
template <>
__forceinline__ float tex2D<float>(cudaTextureObject_t texObject, float x, float y)
{
    return gpu::cpu::textureFetch2D(texObject, x, y).x;
}
template <typename T>
inline void tex2D(T* retVal, cudaTextureObject_t texObject, float x, float y)
{
    *retVal = tex2D<T>(texObject, x, y);
}

template <typename T>
inline T tex1Dfetch(cudaTextureObject_t, int)
{
    static_assert(VitrelUnsupportedTexelType_<T>::value, "tex1Dfetch supports float, float2 and float4");
    return T{};
}
template <>
inline float4 tex1Dfetch<float4>(cudaTextureObject_t texObject, int x)
{
    return gpu::cpu::textureFetch1D(texObject, x);
}
template <>
inline float2 tex1Dfetch<float2>(cudaTextureObject_t texObject, int x)
{
    const float4 v = gpu::cpu::textureFetch1D(texObject, x);
    return make_float2(v.x, v.y);
}
template <>
inline float tex1Dfetch<float>(cudaTextureObject_t texObject, int x)
{
    return gpu::cpu::textureFetch1D(texObject, x).x;
}

template <typename T>
inline void surf2Dwrite(T value, cudaSurfaceObject_t surfObject, int x, int y,
                        cudaSurfaceBoundaryMode boundaryMode = cudaBoundaryModeTrap)
{
    gpu::cpu::surfaceWrite(surfObject, x, y, boundaryMode, &value, sizeof(T));
}
template <typename T>
inline T surf2Dread(cudaSurfaceObject_t surfObject, int x, int y,
                    cudaSurfaceBoundaryMode boundaryMode = cudaBoundaryModeTrap)
{
    T value;
    gpu::cpu::surfaceRead(surfObject, x, y, boundaryMode, &value, sizeof(T));
    return value;
}
template <typename T>
inline void surf2Dread(T* value, cudaSurfaceObject_t surfObject, int x, int y,
                       cudaSurfaceBoundaryMode boundaryMode = cudaBoundaryModeTrap)
{
    gpu::cpu::surfaceRead(surfObject, x, y, boundaryMode, value, sizeof(T));
}

template <typename T>
inline T __ldg(const T* ptr)
{
    return *ptr;
}

// ---- Maths ------------------------------------------------------------------

// glibc declares these without exporting them; the CPU uses the accurate functions.
#define __sinf(x) sinf(x)
#define __cosf(x) cosf(x)
#define __tanf(x) tanf(x)
#define __expf(x) expf(x)
#define __exp10f(x) exp10f(x)
#define __logf(x) logf(x)
#define __log2f(x) log2f(x)
#define __log10f(x) log10f(x)
#define __powf(x, y) powf(x, y)
#define __tanhf(x) tanhf(x)
#define __sincosf(x, s, c) sincosf(x, s, c)

// x86 SSE arithmetic rounds to nearest like the _rn intrinsics; the kernels
// are built without contraction, so each of these is one IEEE operation.
inline float __fadd_rn(float a, float b)
{
    return a + b;
}
inline float __fsub_rn(float a, float b)
{
    return a - b;
}
inline float __fmul_rn(float a, float b)
{
    return a * b;
}
inline float __fdiv_rn(float a, float b)
{
    return a / b;
}
inline float __frcp_rn(float a)
{
    return 1.0f / a;
}
inline float __fsqrt_rn(float a)
{
    return sqrtf(a);
}
inline float __fmaf_rn(float a, float b, float c)
{
    return fmaf(a, b, c);
}
inline float __fdividef(float a, float b)
{
    return a / b;
}
inline float rsqrtf(float a)
{
    return 1.0f / sqrtf(a);
}
inline float norm3df(float a, float b, float c)
{
    return static_cast<float>(
        sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b + static_cast<double>(c) * c));
}
inline float __saturatef(float a)
{
    return a >= 1.0f ? 1.0f : (a > 0.0f ? a : 0.0f);
}

// Float-to-int conversions saturate and map NaN to 0, as the GPU does.
inline int vitrelSaturateToInt_(double rounded)
{
    if (isnan(rounded)) return 0;
    if (rounded >= 2147483647.0) return 2147483647;
    if (rounded <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(rounded);
}
// True for the floats whose truncation fits an int; the directed roundings
// below then need no libm call (blur taps convert one per tap).
inline bool vitrelTruncationFits_(float a)
{
    return a >= -2147483648.0f && a < 2147483648.0f;
}
inline int __float2int_rn(float a)
{
    return vitrelSaturateToInt_(nearbyint(static_cast<double>(a)));
}
inline int __float2int_rz(float a)
{
    return vitrelTruncationFits_(a) ? static_cast<int>(a) : vitrelSaturateToInt_(static_cast<double>(a));
}
inline int __float2int_rd(float a)
{
    if (!vitrelTruncationFits_(a)) return vitrelSaturateToInt_(static_cast<double>(a));
    const int truncated = static_cast<int>(a);
    return static_cast<float>(truncated) > a ? truncated - 1 : truncated;
}
inline int __float2int_ru(float a)
{
    if (!vitrelTruncationFits_(a)) return vitrelSaturateToInt_(static_cast<double>(a));
    const int truncated = static_cast<int>(a);
    return static_cast<float>(truncated) < a ? truncated + 1 : truncated;
}
inline float __int2float_rn(int a)
{
    return static_cast<float>(a);
}
inline int __float_as_int(float a)
{
    int bits;
    memcpy(&bits, &a, sizeof bits);
    return bits;
}
inline float __int_as_float(int a)
{
    float value;
    memcpy(&value, &a, sizeof value);
    return value;
}

inline int min(int a, int b)
{
    return a < b ? a : b;
}
inline int max(int a, int b)
{
    return a > b ? a : b;
}
inline unsigned int min(unsigned int a, unsigned int b)
{
    return a < b ? a : b;
}
inline unsigned int max(unsigned int a, unsigned int b)
{
    return a > b ? a : b;
}
inline long long min(long long a, long long b)
{
    return a < b ? a : b;
}
inline long long max(long long a, long long b)
{
    return a > b ? a : b;
}
inline float min(float a, float b)
{
    return fminf(a, b);
}
inline float max(float a, float b)
{
    return fmaxf(a, b);
}
inline double min(double a, double b)
{
    return fmin(a, b);
}
inline double max(double a, double b)
{
    return fmax(a, b);
}

#endif
