// Writes the OpenEXR files that the bundled-resources fixture embeds, into the
// folder given as the only argument:
//   ramp.exr     4 x 2, RGBA float; pixel i holds (4i, 4i + 1, 4i + 2, 4i + 3) / 4
//   tile.v2.exr  3 x 2, RGB half;   pixel i holds (i, 10 + i, 20 + i)
//   broken.exr   ramp.exr without its last byte: the header reads, the pixels do not

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <tinyexr.h>

namespace {

bool save(const std::vector<float>& pixels, int width, int height, int components, bool half, const std::string& path)
{
    const char* error = nullptr;
    if (SaveEXR(pixels.data(), width, height, components, half ? 1 : 0, path.c_str(), &error) == TINYEXR_SUCCESS) {
        return true;
    }
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error ? error : "SaveEXR failed");
    FreeEXRErrorMessage(error);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    std::vector<float> ramp(4 * 2 * 4);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 4.0f;
    std::vector<float> tile;
    for (int i = 0; i < 3 * 2; ++i) tile.insert(tile.end(), {float(i), float(10 + i), float(20 + i)});
    if (!save(ramp, 4, 2, 4, false, folder + "/ramp.exr") || !save(tile, 3, 2, 3, true, folder + "/tile.v2.exr")) {
        return 1;
    }

    std::ifstream in(folder + "/ramp.exr", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(folder + "/broken.exr", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 1));
    return out ? 0 : 1;
}
