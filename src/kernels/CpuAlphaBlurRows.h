#pragma once
// The CPU backend's row form of the mask softening (prepare_masks executions
// 1 and 2), for builds without nvcc only. The softening keeps only the fourth
// channel of the blur, so a row blurs the alphas alone, eight pixels per
// vector operation, reading them straight from the texel rows.
//
// Each lane performs separableGaussian's operations for the alpha in its
// order: weight * texel added to a sum that starts at 0, tap -reach first,
// with the same weights, every tap read (zero weights too, so non-finite
// texels spread as they do there), then one division by the weights' sum
// added in tap order. The texture read's multiplication by 1 is left out:
// the weight's product quiets a signalling NaN the same way. Only images
// that qualify for direct reads (directReads) come here, where every tap,
// those past the frame's edge included, lands on the centre of the texel it
// reads (GlassDevice.h).

#include "gpu/CpuDevice.h"
#include "gpu/CpuTexelGrid.h"
#include "kernels/CpuLanes.h"
#include "kernels/CpuTexelLanes.h"
#include "kernels/GlassBlur.h"

namespace glass_cpu {

// The most taps on each side any radius gives (blurReach).
constexpr int maxBlurReach = static_cast<int>(2.0f * GLASS_MAX_BLUR_RADIUS);

// The weights of one radius as separableGaussian takes them, tap -reach
// first, and their sum added in that order.
struct AlphaBlurWeights {
    int reach;
    float sum;
    float taps[2 * maxBlurReach + 1];
};

inline void alphaBlurWeights(float radius, AlphaBlurWeights& weights)
{
    const BlurShape shape = blurShape(radius);
    weights.reach = shape.reach;
    float sum = 0.0f;
    for (int k = -shape.reach; k <= shape.reach; ++k) {
        const float weight = blurTapWeight(k, shape.sigma);
        weights.taps[k + shape.reach] = weight;
        sum = sum + weight;
    }
    weights.sum = sum;
}

// Pixels of a row blurred at a time: the alphas they read stay on the
// stack. A multiple of alphaBlockPixels.
constexpr int alphaChunkPixels = 512;

// Groups of eight pixels whose sums are added tap by tap together, so that
// their independent additions overlap.
constexpr int alphaBlockGroups = 4;
constexpr int alphaBlockPixels = alphaBlockGroups * laneCount;

// Adds weight * alpha of every tap, tap -reach first, to the sums of a block
// of groups; alphas(tap, group) gives the alphas the group's pixels read at
// that tap. The sums stay in registers: an addition whose sum the compiler
// took from memory would have its operands swapped, and where both are NaN
// x86 returns the first, so the result would no longer be the general
// blur's NaN.
template <typename Alphas>
inline void sumAlphaTaps(const AlphaBlurWeights& weights, Alphas alphas, FloatLanes (&sums)[alphaBlockGroups])
{
    for (int group = 0; group < alphaBlockGroups; ++group) sums[group] = FloatLanes{};
    for (int tap = 0; tap <= 2 * weights.reach; ++tap) {
        const float weight = weights.taps[tap];
#pragma GCC unroll 4
        for (int group = 0; group < alphaBlockGroups; ++group) sums[group] = sums[group] + weight * alphas(tap, group);
    }
}

inline float texelAlpha(const unsigned char* texels, int column)
{
    float alpha;
    std::memcpy(&alpha, texels + static_cast<std::size_t>(column) * sizeof(float4) + 3 * sizeof(float), sizeof alpha);
    return alpha;
}

// The horizontal blur of the alphas of the row's pixels, written to all four
// channels as execution 1 writes them.
inline void blurAlphasAlongRow(const gpu::cpu::TexelGrid& image, gpu::cpu::ThreadRow row, int width,
                               const AlphaBlurWeights& weights, cudaSurfaceObject_t output)
{
    const int reach = weights.reach;
    const unsigned char* texels = image.texels(row.y);
    const int end = min(width, row.first + row.count);
    for (int start = row.first; start < end; start += alphaChunkPixels) {
        const int pixels = min(alphaChunkPixels, end - start);
        const int blocks = (pixels + alphaBlockPixels - 1) / alphaBlockPixels;
        // alphas[i] is the alpha of column start - reach + i, the edge's
        // repeated past the frame; the last block's pixels past the chunk
        // read some too, for results nobody writes.
        float alphas[alphaChunkPixels + 2 * maxBlurReach];
        const int span = blocks * alphaBlockPixels + 2 * reach;
        for (int i = 0; i < span; ++i) {
            const int column = start - reach + i;
            alphas[i] = texelAlpha(texels, column < 0 ? 0 : (column < width ? column : width - 1));
        }
        for (int block = 0; block < blocks; ++block) {
            const float* first = alphas + block * alphaBlockPixels;
            FloatLanes sums[alphaBlockGroups];
            sumAlphaTaps(
                weights,
                [first](int tap, int group) {
                    FloatLanes alpha;
                    std::memcpy(&alpha, first + group * laneCount + tap, sizeof alpha);
                    return alpha;
                },
                sums);
            const int written = min(alphaBlockPixels, pixels - block * alphaBlockPixels);
            float4 results[alphaBlockPixels];
            for (int pixel = 0; pixel < written; ++pixel) {
                const float m1 = sums[pixel / laneCount][pixel % laneCount] / weights.sum;
                results[pixel] = make_float4(m1, m1, m1, m1);
            }
            gpu::cpu::surfaceWriteRun(output, start + block * alphaBlockPixels, row.y, results, written);
        }
    }
}

// The vertical blur of the alphas of the row's pixels, written with the
// first three channels of the image's own texels as execution 2 writes them.
// Lanes hold the groups' pixels in texelLanePixels order throughout.
inline void blurAlphasAcrossRows(const gpu::cpu::TexelGrid& image, gpu::cpu::ThreadRow row, int width, int height,
                                 const AlphaBlurWeights& weights, cudaSurfaceObject_t output)
{
    const auto anything = [](int) { return float4{0.0f, 0.0f, 0.0f, 0.0f}; };
    const int reach = weights.reach;
    const int end = min(width, row.first + row.count);
    for (int start = row.first; start < end; start += alphaBlockPixels) {
        const int pixels = min(alphaBlockPixels, end - start);
        const auto tapRow = [&](int tap) { return clampTo(row.y + tap - reach, height - 1); };
        FloatLanes sums[alphaBlockGroups];
        if (pixels == alphaBlockPixels) {
            sumAlphaTaps(
                weights,
                [&](int tap, int group) {
                    return splitTexels(image.texels(tapRow(tap)) +
                                       static_cast<std::size_t>(start + group * laneCount) * sizeof(float4))
                        .w;
                },
                sums);
        } else {
            // The row's last block: groups past its end read stand-ins, for results nobody writes.
            sumAlphaTaps(
                weights,
                [&](int tap, int group) {
                    const int first = start + group * laneCount;
                    return groupTexels(image, tapRow(tap), first, min(laneCount, end - first), width, anything).w;
                },
                sums);
        }
        for (int group = 0; group * laneCount < pixels; ++group) {
            const int first = start + group * laneCount;
            const int lanes = min(laneCount, end - first);
            RunTexels own = groupTexels(image, row.y, first, lanes, width, anything);
            asRead(own);
            own.w = sums[group] / weights.sum;
            float4 results[laneCount];
            joinTexels(own, results);
            gpu::cpu::surfaceWriteRun(output, first, row.y, results, lanes);
        }
    }
}

}  // namespace glass_cpu
