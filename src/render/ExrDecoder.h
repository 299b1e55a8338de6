#pragma once
// Decoding of OpenEXR images held in memory, for the textures a bundle carries.

#include <cstddef>
#include <string>
#include <vector>

namespace vitrel {

struct DecodedExr {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;  // width x height pixels of four floats, rows in file order
};

// Decodes the image into interleaved RGBA floats as tinyexr's LoadEXRFromMemory
// does: a one-channel image fills all four channels; otherwise R, G and B are
// required and a missing A reads as 1. Unlike that function it releases what
// tinyexr allocated on every failure path. Returns tinyexr's status
// (TINYEXR_SUCCESS, 0, or a negative code); on failure `error` holds tinyexr's
// message, empty when it gave none.
int decodeExrRgba(const unsigned char* data, std::size_t size, DecodedExr& image, std::string& error);

}  // namespace vitrel
