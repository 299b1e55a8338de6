#pragma once
// The CPU backend's fast path of the glass blur (GlassBlur.h), for builds
// without nvcc only. The general blur computes each tap's coordinate, divides
// for its weight and fetches through the sampler; but the weights depend on
// the radius alone, and the taps of a pixel centre land on texel centres,
// where the sampler returns the texel itself. So, per thread:
//   - the weights of the last radius are kept (blurWeights);
//   - for each axis of the frame, a table records how far around each pixel
//     centre the taps were checked to land exactly on the centres of the
//     texels k pixels away, using the kernel's own coordinate arithmetic and
//     the sampler's own split of a coordinate (CentredTapTable);
//   - a pixel whose taps are all checked reads its strip of texels directly
//     and sums weight * texel from the first tap to the last, four channels
//     per SSE operation, then divides by the weights' sum: the operations of
//     the general blur, in its order, so the same bits. Zero weights are
//     still multiplied, so non-finite texels spread as they do there;
//   - the strips of the next pixels of the row are summed alongside (their
//     independent additions overlap instead of waiting on each other) and
//     kept for their own calls in the same launch (BlurBatch).
// Anything else (the general sampler forced, another texture layout, a frame
// whose taps miss a centre) takes the general blur.

#include <cstdint>
#include <vector>

#include "gpu/CpuDevice.h"
#include "gpu/CpuTexelMath.h"
#include "kernels/GlassDevice.h"

namespace glass_cpu {

// The weights of one blur radius, tap -reach first, and their sum added in
// that order.
struct BlurWeights {
    float radius = -1.0f;  // as the caller asked for it, before any limit
    int reach = -1;
    float sum = 0.0f;
    std::vector<float> taps;
    bool repeated = false;  // the call before asked for the same radius
};

// For one axis of a frame: the pixels whose blur taps land on texel centres.
class CentredTapTable {
public:
    // The pixel whose centre `coordinate` is, when every tap up to `reach`
    // pixels from it lands exactly on the centre of the texel that many
    // pixels away; -1 otherwise.
    int pixelAt(float coordinate, int extent, int reach)
    {
        if (extent != axisExtent) restart(extent);
        if (reach > checkedReach) checkUpTo(reach);
        const float scaled = coordinate * static_cast<float>(extent);
        if (!(scaled >= 0.0f && scaled < static_cast<float>(extent))) return -1;
        const auto pixel = static_cast<int>(scaled);
        return centre(pixel) == coordinate && centred(pixel, reach) ? pixel : -1;
    }

    float centre(int pixel) const { return centres[static_cast<std::size_t>(pixel)]; }

    // Whether the pixel's taps up to `reach` land on texel centres, as far as
    // the table is checked; pixels outside the axis do not.
    bool centred(int pixel, int reach) const
    {
        return pixel >= 0 && pixel < axisExtent && reach <= checkedReach &&
               centredReach[static_cast<std::size_t>(pixel)] >= reach;
    }

private:
    void restart(int extent)
    {
        axisExtent = extent;
        checkedReach = -1;
        centres.resize(static_cast<std::size_t>(extent));
        centredReach.assign(static_cast<std::size_t>(extent), -1);
        for (int pixel = 0; pixel < extent; ++pixel)
            centres[static_cast<std::size_t>(pixel)] = pixelCentre(pixel, extent);
    }

    // Extends every pixel's checked taps, up to the first that misses.
    void checkUpTo(int reach)
    {
        const float step = __frcp_rn(static_cast<float>(axisExtent));
        for (int pixel = 0; pixel < axisExtent; ++pixel) {
            int& centred = centredReach[static_cast<std::size_t>(pixel)];
            if (centred < checkedReach) continue;  // a nearer tap missed already
            const float centre = centres[static_cast<std::size_t>(pixel)];
            while (centred < reach && landsOnCentre(centre, step, pixel, centred + 1) &&
                   landsOnCentre(centre, step, pixel, -(centred + 1))) {
                ++centred;
            }
        }
        checkedReach = reach;
    }

    // Whether the sampler reads the tap `offset` pixels from this centre with
    // weight 0 on the neighbour texel, from texel pixel + offset.
    bool landsOnCentre(float centre, float step, int pixel, int offset) const
    {
        std::int64_t texel = 0;
        float weight = 1.0f;
        const double coordinate = gpu::cpu::finiteCoordinate(offsetCoordinate(centre, offset, step));
        gpu::cpu::splitLinear(coordinate * static_cast<double>(axisExtent), texel, weight);
        return weight == 0.0f && texel == pixel + offset;
    }

    int axisExtent = 0;
    int checkedReach = -1;  // every pixel's taps are checked up to this reach or their first miss
    std::vector<float> centres;
    std::vector<int> centredReach;
};

inline int clampTo(int index, int last)
{
    return index < 0 ? 0 : (index > last ? last : index);
}

using gpu::cpu::clampSampler::Lanes;

// Pixels blurred together: enough independent sums to keep both of a core's
// adders busy.
constexpr int batchPixels = 8;

// The blurred values of a run of pixels of one row, kept for the calls of the
// pixels after the first in the same launch, which find theirs by centre.
struct BlurBatch {
    unsigned long long launch = 0;
    cudaTextureObject_t image = 0;
    float radius = -1.0f;
    bool horizontal = false;
    int width = 0;
    int height = 0;
    float v = -1.0f;
    int count = 0;
    float centres[batchPixels] = {};
    Lanes values[batchPixels] = {};

    const Lanes* find(unsigned long long launchSerial, cudaTextureObject_t texture, float blurRadius, bool alongRows,
                      int frameWidth, int frameHeight, float u, float rowCentre) const
    {
        if (launch != launchSerial || image != texture || radius != blurRadius || horizontal != alongRows ||
            width != frameWidth || height != frameHeight || v != rowCentre) {
            return nullptr;
        }
        for (int i = 0; i < count; ++i) {
            if (centres[i] == u) return &values[i];
        }
        return nullptr;
    }
};

// What a thread keeps between its blur calls.
struct BlurScratch {
    CentredTapTable columnTaps;
    CentredTapTable rowTaps;
    BlurBatch batch;
    BlurWeights weights;
};

// The calling thread's scratch. Declared const, as kernelThreadState is
// (gpu/CpuDevice.h): the address cannot change within a call of a kernel
// entry, so the compiler may read thread-local storage once for many pixels.
[[gnu::const, gnu::noinline]] inline BlurScratch& blurScratch() noexcept
{
    thread_local BlurScratch scratch;
    return scratch;
}

// The weights for `radius` from tapWeights(radius, taps), kept per thread
// until the radius changes (the frost's radius varies at the soft edge of the
// glass).
template <typename TapWeights>
const BlurWeights& blurWeights(float radius, TapWeights tapWeights)
{
    BlurWeights& last = blurScratch().weights;
    last.repeated = last.radius == radius;
    if (last.repeated) return last;
    last.radius = radius;
    tapWeights(radius, last.taps);
    last.reach = static_cast<int>(last.taps.size() / 2);
    float sum = 0.0f;
    for (const float weight : last.taps) sum = sum + weight;
    last.sum = sum;
    return last;
}

// Adds weight * texel of one tap to the sums of `pixels` pixels, whose
// texels lie at the given columns of `row`.
template <int pixels>
inline void addTap(Lanes (&sums)[batchPixels], float weight, const unsigned char* row,
                   const int (&columns)[batchPixels])
{
    using gpu::cpu::clampSampler::texel;
#pragma GCC unroll 8
    for (int i = 0; i < pixels; ++i) sums[i] = sums[i] + weight * texel(row, columns[i]);
}

// Sums weight * texel over the taps of pixels x to x + pixels - 1 of row y,
// tap -reach first; columns past the frame repeat the last one.
template <int pixels>
inline void sumStrips(const gpu::cpu::ClampLinearView& view, int x, int y, bool horizontal, const BlurWeights& weights,
                      Lanes (&sums)[batchPixels])
{
    const int reach = weights.reach;
    const int lastColumn = static_cast<int>(view.lastColumn);
    const float* weight = weights.taps.data();
    for (Lanes& sum : sums) sum = Lanes{0.0f, 0.0f, 0.0f, 0.0f};
    int columns[batchPixels] = {};
    if (horizontal) {
        const unsigned char* row = view.base + static_cast<std::size_t>(y) * view.pitch;
        if (x - reach >= 0 && x + pixels - 1 + reach <= lastColumn) {
            // Inside the row no tap is clamped: the strips are consecutive texels.
            for (int i = 0; i < pixels; ++i) columns[i] = x - reach + i;
            for (int k = -reach; k <= reach; ++k, ++weight, row += sizeof(Lanes))
                addTap<pixels>(sums, *weight, row, columns);
            return;
        }
        for (int k = -reach; k <= reach; ++k, ++weight) {
            for (int i = 0; i < pixels; ++i) columns[i] = clampTo(x + i + k, lastColumn);
            addTap<pixels>(sums, *weight, row, columns);
        }
    } else {
        for (int i = 0; i < pixels; ++i) columns[i] = clampTo(x + i, lastColumn);
        for (int k = -reach; k <= reach; ++k, ++weight) {
            const int rowIndex = clampTo(y + k, static_cast<int>(view.lastRow));
            addTap<pixels>(sums, *weight, view.base + static_cast<std::size_t>(rowIndex) * view.pitch, columns);
        }
    }
}

// The blur of the pixel centred at (u, v) along one axis as the general blur
// computes it, when its taps read texels directly; false when they do not.
inline bool blurAtTexelCentres(cudaTextureObject_t image, float u, float v, bool horizontal, int width, int height,
                               const BlurWeights& weights, float4& result)
{
    if (image == 0) return false;
    const gpu::cpu::ResolvedTexture& resolved = gpu::cpu::resolvedTexture(image);
    BlurScratch& scratch = blurScratch();
    BlurBatch& batch = scratch.batch;
    // A batch exists only where the checks below passed, in its launch.
    const Lanes* value = batch.find(resolved.launch, image, weights.radius, horizontal, width, height, u, v);
    if (!value) {
        if (!resolved.clampLinear) return false;
        const gpu::cpu::ClampLinearView& view = resolved.object->clampView;
        if (view.scaleX != width || view.scaleY != height || view.lastColumn != width - 1 ||
            view.lastRow != height - 1) {
            return false;
        }
        const int reach = weights.reach;
        const int x = scratch.columnTaps.pixelAt(u, width, horizontal ? reach : 0);
        const int y = scratch.rowTaps.pixelAt(v, height, horizontal ? 0 : reach);
        if (x < 0 || y < 0) return false;
        // A radius that differs from the last call's (the frost at the glass
        // edge) will likely differ at the next pixel too: blur this one alone.
        const int pixels = weights.repeated ? batchPixels : 1;
        Lanes sums[batchPixels];
        if (pixels == batchPixels) {
            sumStrips<batchPixels>(view, x, y, horizontal, weights, sums);
        } else {
            sumStrips<1>(view, x, y, horizontal, weights, sums);
        }
        batch.launch = resolved.launch;
        batch.image = image;
        batch.radius = weights.radius;
        batch.horizontal = horizontal;
        batch.width = width;
        batch.height = height;
        batch.v = v;
        batch.count = 0;
        // Later pixels of the run count only while their own taps are checked.
        do {
            batch.centres[batch.count] = scratch.columnTaps.centre(x + batch.count);
            batch.values[batch.count] = sums[batch.count] / weights.sum;
            ++batch.count;
        } while (batch.count < pixels && scratch.columnTaps.centred(x + batch.count, horizontal ? reach : 0));
        value = &batch.values[0];
    }
    result = make_float4((*value)[0], (*value)[1], (*value)[2], (*value)[3]);
    return true;
}

}  // namespace glass_cpu
