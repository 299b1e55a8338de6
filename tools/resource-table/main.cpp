// vitrel-resource-table OUTPUT FILE...
//
// Writes the C++ source of an effect bundle's table of embedded resources:
// each OpenEXR file's bytes, its lookup key (the file name without folder and
// last extension) and the width, height and channel count its header records.
// A file that cannot be read, is not a single-part OpenEXR image, or whose key
// another file already uses fails the build with a message naming it.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <tinyexr.h>

namespace {

// One file to embed; readHeader fills in width, height and channels after the bytes are read.
struct Resource {
    std::string path;
    std::string key;
    std::vector<unsigned char> bytes;
    int width = 0;
    int height = 0;
    int channels = 0;
};

// Only '/' separates folders and only the last dot counts, e.g. "maps/noise.tile.exr" gives
// "noise.tile".
std::string keyOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    // Reads the whole file as raw bytes; an empty file gives an empty vector, which the header
    // check then rejects.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fills width, height and channels from the OpenEXR header.
void readHeader(Resource& resource)
{
    EXRVersion version;
    // The version is parsed first so that non-OpenEXR data fails with its own message before the
    // header is parsed.
    if (ParseEXRVersionFromMemory(&version, resource.bytes.data(), resource.bytes.size()) != TINYEXR_SUCCESS) {
        throw std::runtime_error(resource.path + ": not an OpenEXR file");
    }
    if (version.multipart || version.non_image) {
        throw std::runtime_error(resource.path + ": only single-part OpenEXR images can be embedded");
    }
    EXRHeader header;
    InitEXRHeader(&header);
    const char* error = nullptr;
    // On failure the library's message is copied into the exception text before
    // FreeEXRErrorMessage releases it.
    if (ParseEXRHeaderFromMemory(&header, &version, resource.bytes.data(), resource.bytes.size(), &error) !=
        TINYEXR_SUCCESS) {
        const std::string message = resource.path + ": unreadable OpenEXR header: " + (error ? error : "unknown error");
        FreeEXRErrorMessage(error);
        throw std::runtime_error(message);
    }
    // Data-window bounds are inclusive, so min_x 0 and max_x 1023 give a width of 1024.
    resource.width = header.data_window.max_x - header.data_window.min_x + 1;
    resource.height = header.data_window.max_y - header.data_window.min_y + 1;
    resource.channels = header.num_channels;
    FreeEXRHeader(&header);
}

// A C string literal that holds `text` exactly, whatever it contains.
std::string quoted(const std::string& text)
{
    // Printable ASCII other than the double quote and backslash is kept as is. Every other byte
    // becomes a three-digit octal escape such as \012, and the fixed length stops a following
    // digit from joining the escape.
    std::string literal = "\"";
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            literal += static_cast<char>(c);
        } else {
            // Five chars hold the backslash, three octal digits and the terminator; no unsigned
            // char value needs more than 0377.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            literal += escape;
        }
    }
    return literal + "\"";
}

std::string tableSource(const std::vector<Resource>& resources)
{
    std::ostringstream out;
    out << "// Generated at build time by vitrel-resource-table; edit the resource files instead.\n"
        << "#include \"render/EmbeddedResources.h\"\n\n";
    // The anonymous namespace is written only when there is something to put in it; with no files,
    // only the count and a null pointer are emitted.
    if (!resources.empty()) out << "namespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        out << "// " << resources[i].path << "\n"
            << "const unsigned char resource" << i << "[] = {";
        const std::vector<unsigned char>& bytes = resources[i].bytes;
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            // Bytes are written in decimal, 16 per line, each followed by a comma, which C++
            // allows after the last element too.
            out << (b % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(bytes[b]) << ',';
        }
        out << "\n};\n\n";
    }
    if (!resources.empty()) {
        out << "const vitrel::EmbeddedResource table[] = {\n";
        for (std::size_t i = 0; i < resources.size(); ++i) {
            const Resource& r = resources[i];
            // Each entry lists the key, the byte array, its size, then width, height and channel
            // count, in this order.
            out << "    {" << quoted(r.key) << ", resource" << i << ", sizeof resource" << i << ", " << r.width << ", "
                << r.height << ", " << r.channels << "},\n";
        }
        out << "};\n\n}  // namespace\n\n";
    }
    // The count and the pointer are always defined, so code that refers to them has definitions
    // even when no file was given.
    out << "namespace vitrel {\n\n"
        << "const std::size_t EMBEDDED_RESOURCE_COUNT = " << resources.size() << ";\n"
        << "const EmbeddedResource* const EMBEDDED_RESOURCES = " << (resources.empty() ? "nullptr" : "table")
        << ";\n\n}  // namespace vitrel\n";
    return out.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    // Truncates any earlier output. A failure to open or write shows up when flush reports the
    // stream's state.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv)
{
    // Only the output path is required; with no files the generated table is empty.
    if (argc < 2) {
        std::fprintf(stderr, "usage: vitrel-resource-table OUTPUT [FILE...]\n");
        return 2;
    }
    try {
        std::vector<Resource> resources;
        std::set<std::string> keys;
        for (int i = 2; i < argc; ++i) {
            Resource resource;
            resource.path = argv[i];
            resource.key = keyOf(resource.path);
            // Duplicate keys are caught before the file is read, and the error names the later
            // path.
            if (!keys.insert(resource.key).second) {
                throw std::runtime_error(resource.path + ": another resource already has the key '" + resource.key +
                                         "'");
            }
            resource.bytes = readFile(resource.path);
            readHeader(resource);
            resources.push_back(std::move(resource));
        }
        // The output is opened only after every input has been read and checked, so a bad input
        // leaves any earlier output untouched.
        writeFile(argv[1], tableSource(resources));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vitrel-resource-table: %s\n", e.what());
        // Any failure exits with 1, apart from the usage error, which exits with 2.
        return 1;
    }
    return 0;
}
