#pragma once

// A picture as the tool holds it between image files and the host: float
// RGBA with premultiplied alpha, rows top-down as files store them.

#include <string>
#include <utility>
#include <vector>

namespace vitrel {
namespace tools {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;  // width * height pixels of 4 floats
    // Sample depth of the file it was read from ("8", "10", "12", "16",
    // "half" or "float"); empty for a picture made in memory.
    std::string depth;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0.0f) {}
    Picture(int w, int h, std::vector<float> pixels) : width(w), height(h), rgba(std::move(pixels)) {}

    float* row(int y) { return rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }
    const float* row(int y) const { return rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }
};

}  // namespace tools
}  // namespace vitrel
