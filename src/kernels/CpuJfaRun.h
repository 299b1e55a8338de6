#pragma once
// The CPU backend's row form of the jump flooding (jfa_core.cu), for builds
// without nvcc only. Per pixel, the kernel's own work is nine texel reads and
// a few comparisons; what costs is the call around it. So the row form
// computes a whole row of a band at once, eight pixels at a time, channel by
// channel in vectors of eight lanes.
//
// Each lane decides what the per-pixel code decides, in the same order: the
// same IEEE single operations for the squared distance, the neighbours in
// JFA_OFFSETS order, a strictly nearer seed replacing the one held (the
// earlier wins a tie), a seed of negative x skipped. Where keepNearer skips
// the root of a square that cannot be nearer, the lanes take every root (eight
// at a time, correctly rounded as __fsqrt_rn) and compare it as keepNearer
// compares the roots it takes: the skip test only skips roots that compare
// false, so both decide alike.
// Neighbours outside the frame take no part. Only frames whose HeightMap,
// and the image the execution reads, qualify for direct texel reads
// (directReads) come here.

#include <cstring>

#include "gpu/CpuDevice.h"
#include "gpu/CpuTexelGrid.h"
#include "kernels/CpuLanes.h"
#include "kernels/GlassDevice.h"
#include "kernels/JumpFlooding.h"

namespace glass_cpu {

// Pixels computed together: eight lanes, which an AVX2 register holds.
constexpr int jfaLanes = laneCount;

// The pixel of the group each lane holds: the order in which splitTexels
// leaves eight consecutive texels using only shuffles within 128-bit halves.
constexpr IntLanes jfaLanePixels = {0, 2, 4, 6, 1, 3, 5, 7};

// The four channels of eight texels, one vector each, in lane order.
struct RunTexels {
    FloatLanes x;
    FloatLanes y;
    FloatLanes z;
    FloatLanes w;
};

// The shuffles that split eight texels into channels and join them again,
// each within 128-bit halves.
constexpr IntLanes jfaLowPairs = {0, 8, 1, 9, 4, 12, 5, 13};
constexpr IntLanes jfaHighPairs = {2, 10, 3, 11, 6, 14, 7, 15};
constexpr IntLanes jfaLowHalves = {0, 1, 8, 9, 4, 5, 12, 13};
constexpr IntLanes jfaHighHalves = {2, 3, 10, 11, 6, 7, 14, 15};

// Eight consecutive texels (four floats each) split into channels.
inline RunTexels splitTexels(const unsigned char* texels)
{
    FloatLanes first, second, third, fourth;
    std::memcpy(&first, texels, sizeof first);
    std::memcpy(&second, texels + sizeof first, sizeof second);
    std::memcpy(&third, texels + 2 * sizeof first, sizeof third);
    std::memcpy(&fourth, texels + 3 * sizeof first, sizeof fourth);
    const FloatLanes xyLow = __builtin_shuffle(first, second, jfaLowPairs);
    const FloatLanes xyHigh = __builtin_shuffle(third, fourth, jfaLowPairs);
    const FloatLanes zwLow = __builtin_shuffle(first, second, jfaHighPairs);
    const FloatLanes zwHigh = __builtin_shuffle(third, fourth, jfaHighPairs);
    return RunTexels{__builtin_shuffle(xyLow, xyHigh, jfaLowHalves), __builtin_shuffle(xyLow, xyHigh, jfaHighHalves),
                     __builtin_shuffle(zwLow, zwHigh, jfaLowHalves), __builtin_shuffle(zwLow, zwHigh, jfaHighHalves)};
}

// The inverse of splitTexels: eight texels in column order.
inline void joinTexels(const RunTexels& lanes, float4* texels)
{
    const FloatLanes xyLow = __builtin_shuffle(lanes.x, lanes.y, jfaLowPairs);
    const FloatLanes zwLow = __builtin_shuffle(lanes.z, lanes.w, jfaLowPairs);
    const FloatLanes xyHigh = __builtin_shuffle(lanes.x, lanes.y, jfaHighPairs);
    const FloatLanes zwHigh = __builtin_shuffle(lanes.z, lanes.w, jfaHighPairs);
    const FloatLanes pairs[4] = {
        __builtin_shuffle(xyLow, zwLow, jfaLowHalves), __builtin_shuffle(xyLow, zwLow, jfaHighHalves),
        __builtin_shuffle(xyHigh, zwHigh, jfaLowHalves), __builtin_shuffle(xyHigh, zwHigh, jfaHighHalves)};
    std::memcpy(static_cast<void*>(texels), pairs, sizeof pairs);
}

// Texels first to first + 7 of row `row`: those of the group's pixels past
// `count`, or outside the frame's width, are taken from stand-in(pixel).
template <typename StandIn>
inline RunTexels groupTexels(const gpu::cpu::TexelGrid& grid, int row, int first, int count, int width, StandIn standIn)
{
    const unsigned char* texels = grid.texels(row);
    if (count == jfaLanes && first >= 0 && first + jfaLanes <= width)
        return splitTexels(texels + static_cast<std::size_t>(first) * sizeof(float4));
    float4 gathered[jfaLanes];
    for (int pixel = 0; pixel < jfaLanes; ++pixel) {
        const int column = first + pixel;
        if (pixel < count && column >= 0 && column < width) {
            std::memcpy(&gathered[pixel], texels + static_cast<std::size_t>(column) * sizeof(float4), sizeof(float4));
        } else {
            gathered[pixel] = standIn(pixel);
        }
    }
    return splitTexels(reinterpret_cast<const unsigned char*>(gathered));
}

// Multiplies by 1 as a texture read at a texel centre does (centreTexel),
// which quiets a signalling NaN; the compiler must not see the 1 to fold it.
inline void asRead(RunTexels& texels)
{
    float one = 1.0f;
    asm("" : "+x"(one));
    texels = RunTexels{one * texels.x, one * texels.y, one * texels.z, one * texels.w};
}

// The normalised centres of the group's pixels along a row of `width`, as
// pixelCentre computes them.
inline void laneCentres(int first, float width, FloatLanes& centres)
{
    const IntLanes columns = first + jfaLanePixels;
    centres = (__builtin_convertvector(columns, FloatLanes) + 0.5f) / width;
}

// What a group's pixels hold: their nearest seed so far, its distance, and
// the alpha carried along.
struct RunSeeds {
    FloatLanes u;
    FloatLanes v;
    FloatLanes distance;
    FloatLanes alpha;
};

// The seeds of the group's pixels after one neighbour's candidates, lane by
// lane as keepNearer takes one: a candidate of negative x is skipped, one
// strictly nearer replaces the seed held.
inline void keepNearerLanes(const FloatLanes& u, float v, const RunTexels& candidate, float w, float h,
                            RunSeeds& nearest)
{
    const FloatLanes du = (u - candidate.x) * w;
    const FloatLanes dv = (v - candidate.y) * h;
    const FloatLanes squared = du * du + dv * dv;
    const FloatLanes distance = sqrtLanes(squared);
    const IntLanes nearer = (candidate.x >= 0.0f) & (distance < nearest.distance);
    nearest.u = nearer ? candidate.x : nearest.u;
    nearest.v = nearer ? candidate.y : nearest.v;
    nearest.distance = nearer ? distance : nearest.distance;
}

// Flood execution of `step` for the group of `count` pixels from (first, y),
// reading the previous execution's field.
inline RunTexels floodGroup(const gpu::cpu::TexelGrid& previous, const gpu::cpu::TexelGrid& heightMap, float threshold,
                            int first, int y, float v, int count, int step, int width, int height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    FloatLanes u;
    laneCentres(first, w, u);
    const auto anything = [](int) { return float4{0.0f, 0.0f, 0.0f, 0.0f}; };
    RunTexels own = groupTexels(previous, y, first, count, width, anything);
    asRead(own);
    const IntLanes inside = groupTexels(heightMap, y, first, count, width, anything).w >= threshold;

    RunSeeds nearest;
    nearest.u = own.x;
    nearest.v = own.y;
    nearest.distance = (FloatLanes)((IntLanes)own.z & 0x7fffffff);
    nearest.alpha = own.w;

    const auto noSeed = [](int) { return float4{JFA_NO_SEED, JFA_NO_SEED, 0.0f, 0.0f}; };
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        const int row = y + JFA_OFFSETS[i].y * step;
        if (row < 0 || row >= height) continue;
        const RunTexels candidates = groupTexels(previous, row, first + JFA_OFFSETS[i].x * step, count, width, noSeed);
        keepNearerLanes(u, v, candidates, w, h, nearest);
    }
    return RunTexels{nearest.u, nearest.v, inside ? -nearest.distance : nearest.distance, nearest.alpha};
}

// Seed execution for the group of `count` pixels from (first, y).
inline RunTexels seedGroup(const gpu::cpu::TexelGrid& heightMap, const gpu::cpu::TexelGrid& source, float threshold,
                           int first, int y, float v, int count, int width, int height)
{
    const auto anything = [](int) { return float4{0.0f, 0.0f, 0.0f, 0.0f}; };
    const IntLanes inside = groupTexels(heightMap, y, first, count, width, anything).w >= threshold;
    RunTexels sourceTexels = groupTexels(source, y, first, count, width, anything);
    asRead(sourceTexels);
    // A neighbour outside the frame stands in as the pixel itself: no edge.
    const auto itself = [&](int pixel) { return pixel < count ? heightMap.at(first + pixel, y) : anything(pixel); };
    IntLanes edge = IntLanes{} != 0;
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        const int row = y + JFA_OFFSETS[i].y;
        if (row < 0 || row >= height) continue;
        const FloatLanes neighbours = groupTexels(heightMap, row, first + JFA_OFFSETS[i].x, count, width, itself).w;
        edge |= (neighbours >= threshold) ^ inside;
    }
    const FloatLanes noSeed = FloatLanes{} + JFA_NO_SEED;
    const FloatLanes edgeDistance = FloatLanes{} + JFA_EDGE_DISTANCE;
    const FloatLanes unknownDistance = FloatLanes{} + JFA_UNKNOWN_DISTANCE;
    const FloatLanes distance = edge ? edgeDistance : unknownDistance;
    FloatLanes u;
    laneCentres(first, static_cast<float>(width), u);
    return RunTexels{edge ? u : noSeed, edge ? FloatLanes{} + v : noSeed, inside ? -distance : distance,
                     sourceTexels.w};
}

// The row's pixels with the Source copied, as the kernel does with the bevel
// off; false, having written nothing, where the Source does not qualify for
// direct reads.
inline bool copyRow(gpu::cpu::ThreadRow row, cudaTextureObject_t source, cudaSurfaceObject_t output, int width,
                    int height)
{
    const gpu::cpu::TexelGrid sourceTexels(source);
    if (!directReads(sourceTexels, width, height)) return false;
    const auto anything = [](int) { return float4{0.0f, 0.0f, 0.0f, 0.0f}; };
    const int end = min(width, row.first + row.count);
    for (int first = row.first; first < end; first += jfaLanes) {
        const int lanes = min(jfaLanes, end - first);
        RunTexels texels = groupTexels(sourceTexels, row.y, first, lanes, width, anything);
        asRead(texels);
        float4 results[jfaLanes];
        joinTexels(texels, results);
        gpu::cpu::surfaceWriteRun(output, first, row.y, results, lanes);
    }
    return true;
}

// The row's seed or flood results; false, having written nothing, where the
// images do not qualify for direct reads.
inline bool jfaRow(gpu::cpu::ThreadRow row, cudaTextureObject_t heightMap, cudaTextureObject_t source,
                   cudaTextureObject_t previous, cudaSurfaceObject_t output, float threshold, int execution, int width,
                   int height)
{
    const gpu::cpu::TexelGrid heightTexels(heightMap);
    const gpu::cpu::TexelGrid readTexels(execution == 0 ? source : previous);
    if (!directReads(heightTexels, width, height) || !directReads(readTexels, width, height)) return false;
    const int step = getJFAStepSize(execution, width, height);
    const float v = pixelCentre(row.y, height);
    const int end = min(width, row.first + row.count);
    for (int first = row.first; first < end; first += jfaLanes) {
        const int lanes = min(jfaLanes, end - first);
        const RunTexels results =
            execution == 0
                ? seedGroup(heightTexels, readTexels, threshold, first, row.y, v, lanes, width, height)
                : floodGroup(readTexels, heightTexels, threshold, first, row.y, v, lanes, step, width, height);
        float4 texels[jfaLanes];
        joinTexels(results, texels);
        gpu::cpu::surfaceWriteRun(output, first, row.y, texels, lanes);
    }
    return true;
}

}  // namespace glass_cpu
