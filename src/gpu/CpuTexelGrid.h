#pragma once
// Direct reads of the texels of a texture, for the CPU form of kernels that
// know which texel each of their reads lands on, and that it lands on its
// centre: such a read returns the texel as tex2D does, bit for bit, in one
// load. Only textures the fast sampler serves qualify (four float channels,
// linear filtering, clamped, fast sampling on); kernels read any other
// through tex2D.

#include "gpu/CpuClampSampler.h"
#include "gpu/CpuDevice.h"

namespace gpu::cpu {

class TexelGrid {
public:
    explicit TexelGrid(cudaTextureObject_t texture)
    {
        const ResolvedTexture& resolved = resolvedTexture(texture);
        if (resolved.clampLinear) view = &resolved.object->clampView;
    }

    // True when the texture qualifies and has this size, addressed by
    // normalised coordinates (the size is the coordinate scale).
    bool spans(int width, int height) const
    {
        return view && view->normalized && view->lastColumn == width - 1 && view->lastRow == height - 1;
    }

    // Texel (column, row), inside the texture.
    float4 at(int column, int row) const { return clampSampler::centreTexel(texels(row), column); }

    // The texels of a row inside the texture, four floats each, column 0 first.
    const unsigned char* texels(int row) const { return view->base + static_cast<std::size_t>(row) * view->pitch; }

private:
    const ClampLinearView* view = nullptr;
};

}  // namespace gpu::cpu
