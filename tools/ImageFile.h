#pragma once

// Image files through OpenImageIO: EXR, TIFF, DPX, PNG, JPEG and whatever
// else it reads and writes.
//
// Reading gives float RGBA of the file's display window, premultiplied;
// 8- to 16-bit samples map to 0..1, a file without alpha reads with alpha 1,
// a grey file fills R, G and B. Writing picks the format from the
// extension and writes the file completely or not at all.

#include <string>
#include <vector>

#include "Picture.h"

namespace vitrel {
namespace tools {

// Throws ToolError (kExitImageFile) naming the file and the reason.
Picture readPicture(const std::string& path);

// The output format that `path`'s extension selects.
struct OutputFormat {
    std::string name;                 // OpenImageIO's format name
    std::vector<std::string> depths;  // depths --depth may choose
    std::string preferredDepth;       // written when the source's depth does not fit
};

// Throws ToolError (kExitUsage) when no writer handles the extension.
OutputFormat outputFormatFor(const std::string& path);

// The depth to write: the requested one (which must be one of the format's),
// else the source's when the format has it, else the format's preferred one.
// Throws ToolError (kExitUsage) for a requested depth the format lacks.
std::string chooseDepth(const std::string& path, const OutputFormat& format, const std::string& requested,
                        const std::string& sourceDepth);

// Throws ToolError (kExitImageFile); an earlier file at `path` then stays as it was.
void writePicture(const std::string& path, const Picture& picture, const std::string& depth);

}  // namespace tools
}  // namespace vitrel
