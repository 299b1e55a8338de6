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

#include "gpu/CpuDevice.h"
#include "gpu/CpuTexelGrid.h"
#include "kernels/CpuLanes.h"
#include "kernels/CpuTexelLanes.h"
#include "kernels/GlassDevice.h"
#include "kernels/JumpFlooding.h"

namespace glass_cpu {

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
    writeRowGroups(output, row, width, [&](int first, int lanes) {
        RunTexels texels = groupTexels(sourceTexels, row.y, first, lanes, width, anything);
        asRead(texels);
        return texels;
    });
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
    writeRowGroups(output, row, width, [&](int first, int lanes) {
        return execution == 0
                   ? seedGroup(heightTexels, readTexels, threshold, first, row.y, v, lanes, width, height)
                   : floodGroup(readTexels, heightTexels, threshold, first, row.y, v, lanes, step, width, height);
    });
    return true;
}

}  // namespace glass_cpu
