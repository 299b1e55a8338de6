#pragma once
// Eight consecutive texels of a row as one vector of eight lanes per channel,
// for the CPU row forms of kernels (CpuJfaRun.h, prepare_masks.cu), for
// builds without nvcc only. Splitting and joining use shuffles within
// 128-bit halves only, which leaves the pixels in the lanes in the order
// texelLanePixels gives; a row form keeps its lanes in that order
// throughout and joins them back into columns to write them.

#include <cstring>

#include "gpu/CpuTexelGrid.h"
#include "kernels/CpuLanes.h"
#include "kernels/GlassDevice.h"

namespace glass_cpu {

// The pixel of the group each lane holds: the order in which splitTexels
// leaves eight consecutive texels using only shuffles within 128-bit halves.
constexpr IntLanes texelLanePixels = {0, 2, 4, 6, 1, 3, 5, 7};

// The four channels of eight texels, one vector each, in lane order.
struct RunTexels {
    FloatLanes x;
    FloatLanes y;
    FloatLanes z;
    FloatLanes w;
};

// The shuffles that split eight texels into channels and join them again,
// each within 128-bit halves.
constexpr IntLanes lowPairs = {0, 8, 1, 9, 4, 12, 5, 13};
constexpr IntLanes highPairs = {2, 10, 3, 11, 6, 14, 7, 15};
constexpr IntLanes lowHalves = {0, 1, 8, 9, 4, 5, 12, 13};
constexpr IntLanes highHalves = {2, 3, 10, 11, 6, 7, 14, 15};

// Eight consecutive texels (four floats each) split into channels.
inline RunTexels splitTexels(const unsigned char* texels)
{
    FloatLanes first, second, third, fourth;
    std::memcpy(&first, texels, sizeof first);
    std::memcpy(&second, texels + sizeof first, sizeof second);
    std::memcpy(&third, texels + 2 * sizeof first, sizeof third);
    std::memcpy(&fourth, texels + 3 * sizeof first, sizeof fourth);
    const FloatLanes xyLow = __builtin_shuffle(first, second, lowPairs);
    const FloatLanes xyHigh = __builtin_shuffle(third, fourth, lowPairs);
    const FloatLanes zwLow = __builtin_shuffle(first, second, highPairs);
    const FloatLanes zwHigh = __builtin_shuffle(third, fourth, highPairs);
    return RunTexels{__builtin_shuffle(xyLow, xyHigh, lowHalves), __builtin_shuffle(xyLow, xyHigh, highHalves),
                     __builtin_shuffle(zwLow, zwHigh, lowHalves), __builtin_shuffle(zwLow, zwHigh, highHalves)};
}

// The inverse of splitTexels: eight texels in column order.
inline void joinTexels(const RunTexels& lanes, float4* texels)
{
    const FloatLanes xyLow = __builtin_shuffle(lanes.x, lanes.y, lowPairs);
    const FloatLanes zwLow = __builtin_shuffle(lanes.z, lanes.w, lowPairs);
    const FloatLanes xyHigh = __builtin_shuffle(lanes.x, lanes.y, highPairs);
    const FloatLanes zwHigh = __builtin_shuffle(lanes.z, lanes.w, highPairs);
    const FloatLanes pairs[4] = {
        __builtin_shuffle(xyLow, zwLow, lowHalves), __builtin_shuffle(xyLow, zwLow, highHalves),
        __builtin_shuffle(xyHigh, zwHigh, lowHalves), __builtin_shuffle(xyHigh, zwHigh, highHalves)};
    std::memcpy(static_cast<void*>(texels), pairs, sizeof pairs);
}

// Texels first to first + 7 of row `row`: those of the group's pixels past
// `count`, or outside the frame's width, are taken from stand-in(pixel).
template <typename StandIn>
inline RunTexels groupTexels(const gpu::cpu::TexelGrid& grid, int row, int first, int count, int width, StandIn standIn)
{
    const unsigned char* texels = grid.texels(row);
    if (count == laneCount && first >= 0 && first + laneCount <= width)
        return splitTexels(texels + static_cast<std::size_t>(first) * sizeof(float4));
    float4 gathered[laneCount];
    for (int pixel = 0; pixel < laneCount; ++pixel) {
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
    const IntLanes columns = first + texelLanePixels;
    centres = (__builtin_convertvector(columns, FloatLanes) + 0.5f) / width;
}

// Writes the row's pixels inside the frame, eight at a time:
// groupValue(first, count) gives the group of `count` pixels from `first`.
template <typename GroupValue>
inline void writeRowGroups(cudaSurfaceObject_t surface, gpu::cpu::ThreadRow row, int width, GroupValue groupValue)
{
    const int end = min(width, row.first + row.count);
    for (int first = row.first; first < end; first += laneCount) {
        const int count = min(laneCount, end - first);
        float4 texels[laneCount];
        joinTexels(groupValue(first, count), texels);
        gpu::cpu::surfaceWriteRun(surface, first, row.y, texels, count);
    }
}

}  // namespace glass_cpu
