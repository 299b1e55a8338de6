/*
 * Defines the two-, three- and four-component float, int, unsigned and byte vectors with explicit
 * alignments, checks every layout at compile time, and supplies make_ functions that build each
 * one by aggregate initialisation. The compile-time checks also cover uint3 and dim3, which come
 * from the included header rather than being defined here.
 */
#pragma once
// CUDA's vector types for the CPU build of kernel code, with the sizes and
// alignments nvcc gives them, so that structures shared with device code have
// one layout on both sides.

#include "gpu/CudaTypes.h"

namespace gpu {

struct alignas(8) float2 {
    float x, y;
};
// Carries no alignas, so it stays at 12 bytes with 4-byte alignment.
struct float3 {
    float x, y, z;
};
struct alignas(16) float4 {
    float x, y, z, w;
};
struct alignas(8) int2 {
    int x, y;
};
struct int3 {
    int x, y, z;
};
struct alignas(16) int4 {
    int x, y, z, w;
};
struct alignas(8) uint2 {
    unsigned int x, y;
};
struct alignas(16) uint4 {
    unsigned int x, y, z, w;
};
// Alignment equals size, so arrays of uchar4 pack with no padding.
struct alignas(4) uchar4 {
    unsigned char x, y, z, w;
};

// Any layout that drifts from these sizes or alignments fails the build instead of silently
// changing shared structures.
static_assert(sizeof(float2) == 8 && alignof(float2) == 8, "float2 layout");
static_assert(sizeof(float3) == 12 && alignof(float3) == 4, "float3 layout");
static_assert(sizeof(float4) == 16 && alignof(float4) == 16, "float4 layout");
static_assert(sizeof(int2) == 8 && alignof(int2) == 8, "int2 layout");
static_assert(sizeof(int3) == 12 && alignof(int3) == 4, "int3 layout");
static_assert(sizeof(int4) == 16 && alignof(int4) == 16, "int4 layout");
// These two check the included header's types, which this file only uses.
static_assert(sizeof(uint3) == 12 && alignof(uint3) == 4, "uint3 layout");
static_assert(sizeof(dim3) == 12 && alignof(dim3) == 4, "dim3 layout");
static_assert(sizeof(uchar4) == 4 && alignof(uchar4) == 4, "uchar4 layout");

inline float2 make_float2(float x, float y)
{
    return {x, y};
}
inline float3 make_float3(float x, float y, float z)
{
    return {x, y, z};
}
inline float4 make_float4(float x, float y, float z, float w)
{
    return {x, y, z, w};
}
inline int2 make_int2(int x, int y)
{
    return {x, y};
}
inline int3 make_int3(int x, int y, int z)
{
    return {x, y, z};
}
inline int4 make_int4(int x, int y, int z, int w)
{
    return {x, y, z, w};
}
inline uint2 make_uint2(unsigned int x, unsigned int y)
{
    return {x, y};
}
inline uint3 make_uint3(unsigned int x, unsigned int y, unsigned int z)
{
    return {x, y, z};
}
inline uint4 make_uint4(unsigned int x, unsigned int y, unsigned int z, unsigned int w)
{
    return {x, y, z, w};
}
inline uchar4 make_uchar4(unsigned char x, unsigned char y, unsigned char z, unsigned char w)
{
    return {x, y, z, w};
}

}  // namespace gpu
