/*
 * Makes test pictures in memory and moves them to and from disk through OpenImageIO, keeping
 * samples as floats in memory whatever type the file stores. writeImage and readImage convert
 * between those floats and the file's sample type, and readImage records that type in the result
 * so tests can check it. ScratchFolder makes a fresh directory under /tmp for a test's files and
 * deletes it, with everything inside, when it is destroyed.
 */
#include "ImageFiles.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vitrel {
namespace tools {
namespace test {

TestImage gradientImage(int width, int height, int channels)
{
    TestImage image{width, height, channels, {}, OIIO::TypeDesc::FLOAT};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel centres map into 0..1: with width 7, x 0 gives u = 0.5/7 ≈ 0.071 and x 6 gives
            // 6.5/7 ≈ 0.929.
            const float u = (x + 0.5f) / static_cast<float>(width);
            const float v = (y + 0.5f) / static_cast<float>(height);
            // Premultiplied, as OFX images are: colour never exceeds alpha.
            const float alpha = channels == 4 ? 0.5f + 0.5f * v : 1.0f;
            const float values[4] = {u * alpha, v * alpha, 0.5f * (u + v * v) * alpha, alpha};
            // Only the first `channels` entries are kept, so a three-channel picture has no alpha
            // and its colour is unscaled, since alpha is 1 then.
            for (int c = 0; c < channels; ++c) image.samples.push_back(values[c]);
        }
    }
    return image;
}

TestImage flatImage(int width, int height, float value)
{
    return TestImage{width, height, 4, std::vector<float>(static_cast<size_t>(width * height * 4), value),
                     OIIO::TypeDesc::FLOAT};
}

void writeImage(const std::string& path, const TestImage& image, OIIO::TypeDesc format)
{
    auto out = OIIO::ImageOutput::create(path);
    const OIIO::ImageSpec layout(image.width, image.height, image.channels, format);
    // Samples are handed over as floats and OpenImageIO converts them to `format`; a failure at
    // any of the four steps throws.
    if (!out || !out->open(path, layout) || !out->write_image(OIIO::TypeDesc::FLOAT, image.samples.data()) ||
        !out->close()) {
        throw std::runtime_error("cannot write the test image " + path + ": " + OIIO::geterror());
    }
}

TestImage readImage(const std::string& path)
{
    auto in = OIIO::ImageInput::open(path);
    if (!in) throw std::runtime_error("cannot read " + path + ": " + OIIO::geterror());
    const OIIO::ImageSpec& layout = in->spec();
    TestImage image{layout.width, layout.height, layout.nchannels, {}, layout.format};
    image.samples.resize(static_cast<size_t>(layout.width * layout.height * layout.nchannels));
    // Channels 0 up to nchannels of subimage 0 are converted to floats, while `format` keeps the
    // file's own sample type.
    if (!in->read_image(0, 0, 0, layout.nchannels, OIIO::TypeDesc::FLOAT, image.samples.data())) {
        throw std::runtime_error("cannot read " + path + ": " + in->geterror());
    }
    return image;
}

ScratchFolder::ScratchFolder()
{
    char pattern[] = "/tmp/vitrel-tool-test-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` then holds the name of the directory it
    // made.
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the lists comparable in tests.
    std::sort(names.begin(), names.end());
    return names;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace test
}  // namespace tools
}  // namespace vitrel
