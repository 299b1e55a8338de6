#include "render/ExrDecoder.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include <tinyexr.h>

namespace vitrel {

namespace {

// Owns tinyexr's parsed header and decoded image for the length of one decode.
class ExrParts {
public:
    ExrParts()
    {
        InitEXRHeader(&header);
        InitEXRImage(&image);
    }
    ~ExrParts()
    {
        FreeEXRImage(&image);
        FreeEXRHeader(&header);
    }
    ExrParts(const ExrParts&) = delete;
    ExrParts& operator=(const ExrParts&) = delete;

    EXRHeader header;
    EXRImage image;
};

// Takes tinyexr's error message, if any, without the line ends it may carry,
// and releases it.
int failure(int status, const char* message, std::string& error)
{
    error = message ? message : "";
    if (message) FreeEXRErrorMessage(message);
    while (!error.empty() && std::isspace(static_cast<unsigned char>(error.back()))) error.pop_back();
    return status;
}

int channelIndex(const EXRHeader& header, const char* name)
{
    for (int c = 0; c < header.num_channels; ++c) {
        if (std::strcmp(header.channels[c].name, name) == 0) return c;
    }
    return -1;
}

// Channel c's value at `index` of one plane set (the image's or a tile's).
// Half channels were decoded as float; 32-bit unsigned channels convert by value.
float channelValue(const EXRHeader& header, unsigned char* const* planes, int c, std::size_t index)
{
    if (header.pixel_types[c] == TINYEXR_PIXELTYPE_UINT) {
        return static_cast<float>(reinterpret_cast<const std::uint32_t*>(planes[c])[index]);
    }
    return reinterpret_cast<const float*>(planes[c])[index];
}

}  // namespace

int decodeExrRgba(const unsigned char* data, std::size_t size, DecodedExr& result, std::string& error)
{
    error.clear();
    EXRVersion version;
    if (const int status = ParseEXRVersionFromMemory(&version, data, size); status != TINYEXR_SUCCESS) {
        error = "Failed to parse EXR version. code(" + std::to_string(status) + ")";
        return status;
    }
    ExrParts parts;
    EXRHeader& header = parts.header;
    const char* message = nullptr;
    if (const int status = ParseEXRHeaderFromMemory(&header, &version, data, size, &message);
        status != TINYEXR_SUCCESS) {
        return failure(status, message, error);
    }
    for (int c = 0; c < header.num_channels; ++c) {
        if (header.pixel_types[c] == TINYEXR_PIXELTYPE_HALF) header.requested_pixel_types[c] = TINYEXR_PIXELTYPE_FLOAT;
    }
    EXRImage& image = parts.image;
    // A failed decode releases the image inside tinyexr, but only the channel
    // planes it knows the count of: give it the count up front, and forget the
    // released pointers afterwards.
    image.num_channels = header.num_channels;
    if (const int status = LoadEXRImageFromMemory(&image, &header, data, size, &message); status != TINYEXR_SUCCESS) {
        InitEXRImage(&image);
        return failure(status, message, error);
    }

    int sources[4];
    if (header.num_channels == 1) {
        sources[0] = sources[1] = sources[2] = sources[3] = 0;
    } else {
        const char* names[] = {"R", "G", "B"};
        for (int k = 0; k < 3; ++k) {
            sources[k] = channelIndex(header, names[k]);
            if (sources[k] < 0) {
                error = std::string(names[k]) + " channel not found";
                return TINYEXR_ERROR_INVALID_DATA;
            }
        }
        sources[3] = channelIndex(header, "A");
    }

    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::size_t height = static_cast<std::size_t>(image.height);
    std::vector<float> rgba(width * height * 4);
    const auto store = [&](std::size_t pixel, unsigned char* const* planes, std::size_t index) {
        for (int k = 0; k < 4; ++k) {
            rgba[pixel * 4 + k] = sources[k] < 0 ? 1.0f : channelValue(header, planes, sources[k], index);
        }
    };
    if (header.tiled) {
        const std::size_t tileWidth = static_cast<std::size_t>(header.tile_size_x);
        const std::size_t tileHeight = static_cast<std::size_t>(header.tile_size_y);
        for (int t = 0; t < image.num_tiles; ++t) {
            const EXRTile& tile = image.tiles[t];
            const std::size_t x0 = static_cast<std::size_t>(tile.offset_x) * tileWidth;
            const std::size_t y0 = static_cast<std::size_t>(tile.offset_y) * tileHeight;
            for (std::size_t j = 0; j < tileHeight && y0 + j < height; ++j) {
                for (std::size_t i = 0; i < tileWidth && x0 + i < width; ++i) {
                    store((y0 + j) * width + x0 + i, tile.images, j * tileWidth + i);
                }
            }
        }
    } else {
        for (std::size_t pixel = 0; pixel < width * height; ++pixel) store(pixel, image.images, pixel);
    }

    result.width = image.width;
    result.height = image.height;
    result.rgba = std::move(rgba);
    return TINYEXR_SUCCESS;
}

}  // namespace vitrel
