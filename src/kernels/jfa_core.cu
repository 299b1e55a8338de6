// Distance field of the HeightMap's alpha edge by jump flooding (Rong and
// Tan). Runs 13 times per render as the process "jfa"; each execution reads
// the previous one's result through workingImageTex.
//
// Output, one pixel per frame pixel:
//   x, y  normalised centre of the nearest edge pixel found so far (-2 if none)
//   z     signed distance to it in pixels, negative inside the mask (alpha at
//         or above jfa_threshold; NaN alpha is outside); 1e10 while unknown
//   w     the Source's alpha, carried along for later passes
//
// Execution 0 seeds: a pixel with a neighbour (of its eight, inside the frame)
// on the other side of the threshold is an edge pixel and is its own seed, at
// distance 0.001. Both sides of a boundary seed, so distances on either side
// are measured to the nearest edge pixel. Executions 1 to 12 flood with steps
// of the truncated frame diagonal halved each time down to 1: every pixel
// looks at the seeds held by the eight pixels one step away and keeps the
// nearest, so after log2(diagonal) steps almost every pixel holds its nearest
// seed (jump flooding can miss by a pixel or so). Cost: 9 reads per pixel and
// execution, independent of the distance.
//
// With bevel_enable off nothing needs the field: every execution copies the
// Source instead.

#include "kernels/GlassKernel.h"
#include "kernels/JumpFlooding.h"

#ifndef __CUDACC__
#include "kernels/CpuJfaRun.h"
#endif

__device__ bool outsideFrame(float u, float v)
{
    return u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f;
}

#ifndef __CUDACC__
// The columns and rows of the neighbours `step` pixels away (offsets -1, 0,
// 1), negative where they leave the frame.
struct NeighbourTexels {
    int columns[3];
    int rows[3];
};

__device__ NeighbourTexels neighbourTexels(const GlassPixel& pixel, int step, int width, int height)
{
    NeighbourTexels texels;
    for (int k = 0; k < 3; ++k) {
        const int column = pixel.x + (k - 1) * step;
        const int row = pixel.y + (k - 1) * step;
        texels.columns[k] = column < width ? column : -1;
        texels.rows[k] = row < height ? row : -1;
    }
    return texels;
}

// The texel of neighbour i; false when it is outside the frame.
__device__ bool neighbourTexel(const NeighbourTexels& texels, int i, int& column, int& row)
{
    column = texels.columns[JFA_OFFSETS[i].x + 1];
    row = texels.rows[JFA_OFFSETS[i].y + 1];
    return column >= 0 && row >= 0;
}

__device__ bool findEdgeDirect(const GlassPixel& pixel, cudaTextureObject_t heightMap, bool inside, float threshold,
                               int width, int height, bool& edge)
{
    // The neighbours are reads one pixel away (GlassDevice.h).
    const gpu::cpu::TexelGrid texels(heightMap);
    if (!directReads(texels, width, height)) return false;
    const NeighbourTexels neighbours = neighbourTexels(pixel, 1, width, height);
    edge = false;
    for (int i = 0; i < 8 && !edge; ++i) {
        int column, row;
        if (neighbourTexel(neighbours, i, column, row)) edge = (texels.at(column, row).w >= threshold) != inside;
    }
    return true;
}
#endif

__device__ float4 seedPixel(const GlassPixel& pixel, cudaTextureObject_t heightMap, bool inside, float threshold,
                            float sourceAlpha, int width, int height)
{
    const float texelWidth = __frcp_rn(static_cast<float>(width));
    const float texelHeight = __frcp_rn(static_cast<float>(height));
    bool edge = false;
#ifndef __CUDACC__
    if (!findEdgeDirect(pixel, heightMap, inside, threshold, width, height, edge))
#endif
        for (int i = 0; i < 8 && !edge; ++i) {
            const float u = __fmaf_rn(texelWidth, static_cast<float>(JFA_OFFSETS[i].x), pixel.u);
            const float v = __fmaf_rn(texelHeight, static_cast<float>(JFA_OFFSETS[i].y), pixel.v);
            if (outsideFrame(u, v)) continue;
            edge = (readImage(heightMap, u, v).w >= threshold) != inside;
        }
    if (edge) return make_float4(pixel.u, pixel.v, inside ? -JFA_EDGE_DISTANCE : JFA_EDGE_DISTANCE, sourceAlpha);
    return make_float4(JFA_NO_SEED, JFA_NO_SEED, inside ? -JFA_UNKNOWN_DISTANCE : JFA_UNKNOWN_DISTANCE, sourceAlpha);
}

// The seed a pixel holds so far, and its distance to it in pixels.
struct NearestSeed {
    float u;
    float v;
    float distance;
};

// Takes the candidate's seed when it lies strictly nearer; on a tie the
// earlier seed stays.
__device__ void keepNearer(const GlassPixel& pixel, float4 candidate, float w, float h, NearestSeed& nearest)
{
    if (candidate.x < 0.0f) return;
    const float du = (pixel.u - candidate.x) * w;
    const float dv = (pixel.v - candidate.y) * h;
    const float squared = du * du + dv * dv;
#ifndef __CUDACC__
    // Square roots round monotonically and the distance is a float: from its
    // square on (exact in double) no root falls below it. Skipping those
    // roots is what keeps the CPU's flood fast.
    if (!(static_cast<double>(squared) < static_cast<double>(nearest.distance) * nearest.distance)) return;
#endif
    const float distance = __fsqrt_rn(squared);
    if (distance < nearest.distance) nearest = NearestSeed{candidate.x, candidate.y, distance};
}

#ifndef __CUDACC__
__device__ bool floodPixelDirect(const GlassPixel& pixel, cudaTextureObject_t previous, int step, float w, float h,
                                 int width, int height, NearestSeed& nearest, float& alpha)
{
    // The neighbours are reads `step` pixels away (GlassDevice.h).
    const gpu::cpu::TexelGrid texels(previous);
    if (!directReads(texels, width, height)) return false;
    const float4 own = texels.at(pixel.x, pixel.y);
    nearest = NearestSeed{own.x, own.y, fabsf(own.z)};
    alpha = own.w;
    const NeighbourTexels neighbours = neighbourTexels(pixel, step, width, height);
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        int column, row;
        if (neighbourTexel(neighbours, i, column, row)) keepNearer(pixel, texels.at(column, row), w, h, nearest);
    }
    return true;
}
#endif

__device__ float4 floodPixel(const GlassPixel& pixel, cudaTextureObject_t previous, bool inside, int step, int width,
                             int height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float stepU = static_cast<float>(step) * __frcp_rn(w);
    const float stepV = static_cast<float>(step) * __frcp_rn(h);
    NearestSeed nearest;
    float alpha;
#ifndef __CUDACC__
    if (!floodPixelDirect(pixel, previous, step, w, h, width, height, nearest, alpha))
#endif
    {
        const float4 own = readImage(previous, pixel.u, pixel.v);
        nearest = NearestSeed{own.x, own.y, fabsf(own.z)};
        alpha = own.w;
        for (int i = 0; i < 8; ++i) {
            const float u = pixel.u + stepU * static_cast<float>(JFA_OFFSETS[i].x);
            const float v = pixel.v + stepV * static_cast<float>(JFA_OFFSETS[i].y);
            if (outsideFrame(u, v)) continue;
            keepNearer(pixel, readImage(previous, u, v), w, h, nearest);
        }
    }
    return make_float4(nearest.u, nearest.v, inside ? -nearest.distance : nearest.distance, alpha);
}

__global__ void jfa_coreKernel(GLASS_KERNEL_PARAMETERS)
{
    GlassPixel pixel;
    if (!pixelOfThread(system.width, system.height, pixel)) return;

    const cudaTextureObject_t source = sourceTexture(sources, GLASS_SOURCE_SLOT);
    if (!boolParameter(params, GLASS_BEVEL_ENABLE)) {
        writePixel(outputSurface, pixel, readOwnPixel(source, pixel, system.width, system.height));
        return;
    }

    const cudaTextureObject_t heightMap = sourceTexture(sources, GLASS_HEIGHT_MAP_SLOT);
    const float threshold = floatParameter(params, GLASS_JFA_THRESHOLD);
    const bool inside = readOwnPixel(heightMap, pixel, system.width, system.height).w >= threshold;
    float4 result;
    if (system.currentExecution == 0) {
        const float sourceAlpha = readOwnPixel(source, pixel, system.width, system.height).w;
        result = seedPixel(pixel, heightMap, inside, threshold, sourceAlpha, system.width, system.height);
    } else {
        const int step = getJFAStepSize(system.currentExecution, system.width, system.height);
        result = floodPixel(pixel, workingImageTex, inside, step, system.width, system.height);
    }
    writePixel(outputSurface, pixel, result);
}

#ifndef __CUDACC__
// The CPU's row form: a row of pixels at once where the CPU reads texels directly.
__device__ bool jfa_coreRow(gpu::cpu::ThreadRow row, GLASS_KERNEL_PARAMETERS)
{
    if (row.y >= system.height || row.first >= system.width) return true;  // threads outside the frame write nothing
    const cudaTextureObject_t source = sourceTexture(sources, GLASS_SOURCE_SLOT);
    if (!boolParameter(params, GLASS_BEVEL_ENABLE))
        return glass_cpu::copyRow(row, source, outputSurface, system.width, system.height);
    return glass_cpu::jfaRow(row, sourceTexture(sources, GLASS_HEIGHT_MAP_SLOT), source, workingImageTex, outputSurface,
                             floatParameter(params, GLASS_JFA_THRESHOLD), system.currentExecution, system.width,
                             system.height);
}
#endif

VITREL_KERNEL_ENTRY_WITH_ROWS(jfa_coreKernel, &jfa_coreRow)
