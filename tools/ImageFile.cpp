/*
 * Reads and writes pictures through OpenImageIO. readPicture checks that the path is a regular
 * file and opens it asking for alpha as stored. It then checks the window sizes, reads the data
 * window as float samples and places them into a premultiplied RGBA picture of the display window,
 * recording the file's sample depth. outputFormatFor and chooseDepth settle the depth before
 * writing. writePicture maps the depth name to a sample type, unpremultiplies for PNG and writes
 * through an AtomicFile that is committed only after open, write and close all succeed.
 */
#include "ImageFile.h"

#include <sys/stat.h>

#include <OpenImageIO/imageio.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "AtomicFile.h"
#include "ToolError.h"

namespace vitrel {
namespace tools {
namespace {

// Larger sides are refused before anything is allocated for them.
constexpr int kMaxSide = 32768;

// OpenImageIO's messages may span lines; the tool reports one.
std::string oneLine(std::string text)
{
    // E.g. "bad header\n" becomes "bad header"; text that ends up empty is reported as "unknown
    // error".
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? "unknown error" : text;
}

[[noreturn]] void cannotRead(const std::string& path, const std::string& why)
{
    throw ToolError(kExitImageFile, "cannot read " + path + ": " + why);
}

[[noreturn]] void cannotWrite(const std::string& path, const std::string& why)
{
    throw ToolError(kExitImageFile, "cannot write " + path + ": " + why);
}

std::string depthOf(const OIIO::ImageSpec& layout)
{
    // A UINT16 file whose BitsPerSample says 10 or 12 keeps that depth. Any base type not listed,
    // such as 32-bit integers or doubles, reports "float".
    switch (layout.format.basetype) {
    case OIIO::TypeDesc::UINT8: return "8";
    case OIIO::TypeDesc::UINT16: {
        const int bits = layout.get_int_attribute("oiio:BitsPerSample", 16);
        return bits == 10 || bits == 12 ? std::to_string(bits) : "16";
    }
    case OIIO::TypeDesc::HALF: return "half";
    default: return "float";
    }
}

OIIO::TypeDesc typeOf(const std::string& depth)
{
    if (depth == "8") return OIIO::TypeDesc::UINT8;
    if (depth == "half") return OIIO::TypeDesc::HALF;
    if (depth == "float") return OIIO::TypeDesc::FLOAT;
    // "10", "12", "16" and any other name map to 16-bit integers; writePicture then sets
    // BitsPerSample for 10 and 12.
    return OIIO::TypeDesc::UINT16;
}

std::vector<float> unpremultiplied(const std::vector<float>& rgba)
{
    std::vector<float> straight(rgba);
    for (size_t i = 0; i < straight.size(); i += 4) {
        const float alpha = straight[i + 3];
        // Zero alpha gives black colour rather than a division by zero. E.g. (0.25, 0.1, 0, 0.5)
        // becomes (0.5, 0.2, 0, 0.5).
        for (size_t c = 0; c < 3; ++c) straight[i + c] = alpha > 0.0f ? straight[i + c] / alpha : 0.0f;
    }
    return straight;
}

// Copies the data window's rows into the display window `picture`; parts
// outside it are dropped, parts it does not cover stay clear.
void placeDataWindow(const OIIO::ImageSpec& layout, const std::vector<float>& samples, Picture& picture)
{
    const int channels = layout.nchannels;
    // An alpha index outside the channel count is ignored, and the pixel then reads with alpha 1.
    const int alpha = layout.alpha_channel >= 0 && layout.alpha_channel < channels ? layout.alpha_channel : -1;
    // With one or two channels the first one fills R, G and B; a second channel can only be alpha.
    const bool grey = channels < 3;
    // Because readPicture asked for unassociated alpha, files that store straight alpha report it
    // here, and their colour is multiplied by alpha below.
    const bool straightAlpha = layout.get_int_attribute("oiio:UnassociatedAlpha", 0) != 0;
    for (int row = 0; row < layout.height; ++row) {
        // Data window position relative to the display window. E.g. layout.y 10, full_y 0 and row
        // 0 give y 10; rows falling outside the picture are skipped.
        const int y = layout.y + row - layout.full_y;
        if (y < 0 || y >= picture.height) continue;
        for (int column = 0; column < layout.width; ++column) {
            const int x = layout.x + column - layout.full_x;
            if (x < 0 || x >= picture.width) continue;
            // Samples are interleaved, width by height by channels, in the data window's own
            // layout.
            const float* in = samples.data() + (static_cast<size_t>(row) * static_cast<size_t>(layout.width) +
                                                static_cast<size_t>(column)) *
                                                   static_cast<size_t>(channels);
            float* out = picture.row(y) + static_cast<size_t>(x) * 4;
            out[3] = alpha >= 0 ? in[alpha] : 1.0f;
            const float scale = straightAlpha ? out[3] : 1.0f;
            for (int c = 0; c < 3; ++c) out[c] = (grey ? in[0] : in[c]) * scale;
        }
    }
}

}  // namespace

Picture readPicture(const std::string& path)
{
    struct stat info;
    // E.g. a missing file is reported with strerror's text for errno.
    if (::stat(path.c_str(), &info) != 0) cannotRead(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) cannotRead(path, "not a regular file");

    // Files that store straight alpha hand it over as stored; premultiplying
    // here in float keeps a round trip through 8 bits exact.
    OIIO::ImageSpec config;
    config.attribute("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open(path, &config);
    if (!in) cannotRead(path, oneLine(OIIO::geterror()));
    const OIIO::ImageSpec& layout = in->spec();
    // The data window is checked as well as the display window, since the sample buffer below is
    // sized from it.
    if (layout.full_width < 1 || layout.full_height < 1 || layout.full_width > kMaxSide ||
        layout.full_height > kMaxSide || layout.width < 1 || layout.height < 1 || layout.width > kMaxSide ||
        layout.height > kMaxSide) {
        cannotRead(path, "image sides must be from 1 to " + std::to_string(kMaxSide) + " pixels");
    }
    if (layout.depth > 1) cannotRead(path, "volume images are not supported");

    std::vector<float> samples(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) *
                               static_cast<size_t>(layout.nchannels));
    // Subimage 0, MIP level 0, channels 0 to nchannels, converted to float as they are read.
    if (!in->read_image(0, 0, 0, layout.nchannels, OIIO::TypeDesc::FLOAT, samples.data())) {
        cannotRead(path, oneLine(in->geterror()));
    }
    // The Picture constructor zero-fills, so display-window pixels outside the data window stay
    // transparent black.
    Picture picture(layout.full_width, layout.full_height);
    picture.depth = depthOf(layout);
    placeDataWindow(layout, samples, picture);
    return picture;
}

OutputFormat outputFormatFor(const std::string& path)
{
    // The writer is chosen from the name alone; no file is touched.
    auto out = OIIO::ImageOutput::create(path);
    if (!out) {
        OIIO::geterror();  // consumed, or it would be reported with a later error
        throw ToolError(kExitUsage, "no image format writes files named like " + path);
    }
    const std::string name = out->format_name();
    if (name == "openexr") return {name, {"half", "float"}, "float"};
    if (name == "tiff") return {name, {"8", "16", "float"}, "16"};
    if (name == "png") return {name, {"8", "16"}, "8"};
    if (name == "dpx") return {name, {"8", "10", "12", "16"}, "10"};
    // In each list the entry after it is the depth used when the source's depth does not fit.
    if (name == "jpeg") return {name, {"8"}, "8"};
    // Other writers convert to the nearest depth they hold.
    return {name, {"8", "16", "half", "float"}, "float"};
}

std::string chooseDepth(const std::string& path, const OutputFormat& format, const std::string& requested,
                        const std::string& sourceDepth)
{
    auto holds = [&](const std::string& depth) {
        return std::find(format.depths.begin(), format.depths.end(), depth) != format.depths.end();
    };
    if (!requested.empty()) {
        if (holds(requested)) return requested;
        std::string depths;
        for (const std::string& depth : format.depths) depths += (depths.empty() ? "" : ", ") + depth;
        // E.g. "--depth 10 does not suit a.png (png files take 8, 16)".
        throw ToolError(kExitUsage, "--depth " + requested + " does not suit " + path + " (" + format.name +
                                        " files take " + depths + ")");
    }
    // An empty source depth, for a picture made in memory, is in no list, so the preferred depth
    // is used.
    return holds(sourceDepth) ? sourceDepth : format.preferredDepth;
}

void writePicture(const std::string& path, const Picture& picture, const std::string& depth)
{
    auto out = OIIO::ImageOutput::create(path);
    if (!out) cannotWrite(path, oneLine(OIIO::geterror()));
    // With 3 channels, the 4-float pixel stride passed to write_image skips each pixel's alpha.
    const int channels = out->supports("alpha") ? 4 : 3;
    OIIO::ImageSpec layout(picture.width, picture.height, channels, typeOf(depth));
    if (depth == "10" || depth == "12") layout.attribute("oiio:BitsPerSample", std::stoi(depth));

    // PNG stores straight alpha; dividing here in float, before the writer
    // quantises, keeps a round trip through 8 bits exact.
    const bool straightAlpha = channels == 4 && std::string(out->format_name()) == "png";
    // The straight copy is made only for PNG with alpha; otherwise the picture's own samples are
    // written.
    const std::vector<float> straight = straightAlpha ? unpremultiplied(picture.rgba) : std::vector<float>();
    if (straightAlpha) layout.attribute("oiio:UnassociatedAlpha", 1);
    const float* pixels = straightAlpha ? straight.data() : picture.rgba.data();

    AtomicFile file(path);
    const OIIO::stride_t pixelBytes = 4 * sizeof(float);
    if (!out->open(file.path(), layout) || !out->write_image(OIIO::TypeDesc::FLOAT, pixels, pixelBytes) ||
        !out->close()) {
        cannotWrite(path, oneLine(out->geterror()));
    }
    // Reached only when open, write and close all succeeded; cannotWrite throws before it
    // otherwise.
    file.commit();
}

}  // namespace tools
}  // namespace vitrel
