#pragma once

// Image files for the tool's tests, written and read through OpenImageIO
// directly so that the tool's own reader and writer are not the judge of
// themselves; and a scratch folder that goes away with the test.

#include <OpenImageIO/imageio.h>
#include <string>
#include <vector>

namespace vitrel {
namespace tools {
namespace test {

// Pixels as in the file: rows top-down, `channels` floats per pixel.
struct TestImage {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<float> samples;
    OIIO::TypeDesc format = OIIO::TypeDesc::FLOAT;  // as read from the file

    float at(int x, int y, int channel) const
    {
        return samples[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                           static_cast<size_t>(channels) +
                       static_cast<size_t>(channel)];
    }
};

// A picture where every pixel differs from its neighbours and from its
// mirror images, so flips and swaps show; values stay within 0..1, and
// with four channels colours are premultiplied by an alpha below 1.
TestImage gradientImage(int width, int height, int channels);
// Every sample `value`.
TestImage flatImage(int width, int height, float value);

// Throws std::runtime_error when OpenImageIO fails.
void writeImage(const std::string& path, const TestImage& image, OIIO::TypeDesc format);
TestImage readImage(const std::string& path);

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Names of the entries, hidden ones included, sorted.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

// The whole content of a file.
std::string fileBytes(const std::string& path);

}  // namespace test
}  // namespace tools
}  // namespace vitrel
