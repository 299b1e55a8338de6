#pragma once
// The memory-bandwidth floor of a glass frame: the time of plain copies that
// move as many bytes as the frame's 22 passes must read and write, on as many
// threads as the frame runs on. No render of the frame can be faster, and its
// time as a multiple of the floor says how far the kernels are from it.
//
// Each pass reads every image it samples once and writes its output once, in
// frame-sized float4 images, at the demo's settings (bevel on, clip to the
// original mask off):
//   jump flooding, seeding: HeightMap and Source in, 1 out;
//   jump flooding, 12 floods: HeightMap and the working image in, 1 out each;
//   mask preparation, bevel: HeightMap and the distance field in, 1 out;
//   mask preparation, 4 more: the working image in, 1 out each;
//   refraction: Source and the mask surface in, 1 out;
//   frost, 2 passes: the working image and the mask surface in, 1 out each;
//   lighting: the working image and the mask surface in, 1 out.

#include <cstddef>
#include <vector>

namespace glass_test {

constexpr int glassPassImageReads = 2 + 12 * 2 + 2 + 4 * 1 + 2 + 2 * 2 + 2;
constexpr int glassPassImageWrites = 1 + 12 + 1 + 4 + 1 + 2 + 1;

class BandwidthFloor {
public:
    BandwidthFloor(int width, int height, unsigned int threads);

    // Seconds of one frame's worth of copies, the fastest of `rounds`.
    double seconds(int rounds = 3) const;

    // The bytes those copies read and write.
    double bytesMoved() const;

private:
    std::size_t imageBytes;
    unsigned int threads;
    // As many distinct images as a frame keeps alive, so that the copies,
    // like the passes, do not run from cache.
    mutable std::vector<std::vector<unsigned char>> images;
};

}  // namespace glass_test
