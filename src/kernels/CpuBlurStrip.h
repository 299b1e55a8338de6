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
//     still multiplied, so non-finite texels spread as they do there.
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
    float radius = -1.0f;
    int reach = -1;
    float sum = 0.0f;
    std::vector<float> taps;
};

// The weights for `radius`, from weightOf(k), kept per thread until the
// radius changes (the frost's radius varies at the soft edge of the glass).
template <typename WeightOf>
const BlurWeights& blurWeights(float radius, int reach, WeightOf weightOf)
{
    thread_local BlurWeights last;
    if (last.radius == radius && last.reach == reach) return last;
    last.radius = radius;
    last.reach = reach;
    last.taps.resize(static_cast<std::size_t>(2 * reach + 1));
    float sum = 0.0f;
    for (int k = -reach; k <= reach; ++k) {
        const float weight = weightOf(k);
        last.taps[static_cast<std::size_t>(k + reach)] = weight;
        sum = sum + weight;
    }
    last.sum = sum;
    return last;
}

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
        const auto pixel = static_cast<std::size_t>(scaled);
        return centres[pixel] == coordinate && centredReach[pixel] >= reach ? static_cast<int>(pixel) : -1;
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

inline thread_local CentredTapTable columnTaps;
inline thread_local CentredTapTable rowTaps;

inline int clampTo(int index, int last)
{
    return index < 0 ? 0 : (index > last ? last : index);
}

// The blur of the pixel centred at (u, v) along one axis as the general blur
// computes it, when its taps read texels directly; false when they do not.
inline bool blurAtTexelCentres(cudaTextureObject_t image, float u, float v, bool horizontal, int width, int height,
                               const BlurWeights& weights, float4& result)
{
    using gpu::cpu::clampSampler::Lanes;
    using gpu::cpu::clampSampler::texel;
    if (image == 0) return false;
    const gpu::cpu::ResolvedTexture& resolved = gpu::cpu::resolvedTexture(image);
    if (!resolved.clampLinear) return false;
    const gpu::cpu::ClampLinearView& view = resolved.object->clampView;
    if (view.scaleX != width || view.scaleY != height || view.lastColumn != width - 1 || view.lastRow != height - 1) {
        return false;
    }
    const int reach = weights.reach;
    const int x = columnTaps.pixelAt(u, width, horizontal ? reach : 0);
    const int y = rowTaps.pixelAt(v, height, horizontal ? 0 : reach);
    if (x < 0 || y < 0) return false;

    const float* weight = weights.taps.data();
    Lanes sum = {0.0f, 0.0f, 0.0f, 0.0f};
    if (horizontal) {
        const unsigned char* row = view.base + static_cast<std::size_t>(y) * view.pitch;
        for (int k = -reach; k <= reach; ++k) sum = sum + *weight++ * texel(row, clampTo(x + k, width - 1));
    } else {
        for (int k = -reach; k <= reach; ++k) {
            const unsigned char* row = view.base + static_cast<std::size_t>(clampTo(y + k, height - 1)) * view.pitch;
            sum = sum + *weight++ * texel(row, x);
        }
    }
    sum = sum / weights.sum;
    result = make_float4(sum[0], sum[1], sum[2], sum[3]);
    return true;
}

}  // namespace glass_cpu
