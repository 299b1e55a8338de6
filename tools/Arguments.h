#pragma once

// The command line of vitrel-render:
//
//   vitrel-render --list BUNDLE
//   vitrel-render --describe BUNDLE
//   vitrel-render [render options] BUNDLE
//
// Render options: --input CLIP=FILE (per input clip), --demo (the built-in
// demo frame for the Source and HeightMap clips not given), --size
// WIDTHxHEIGHT (of the demo frame), --set NAME=VALUE (per parameter),
// --time FRAME or --frames A-B[xSTEP], --output FILE, --depth DEPTH,
// --keep-going, --cuda, --plugin IDENTIFIER, --context filter|general.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vitrel {
namespace tools {

// A command line that cannot be run; the message says what is wrong.
class ArgumentError : public std::runtime_error {
public:
    explicit ArgumentError(const std::string& what) : std::runtime_error(what) {}
};

enum class Command { Help, List, Describe, Render };

struct RenderOptions {
    std::vector<std::pair<std::string, std::string>> inputs;  // clip name, image file (may hold a frame pattern)
    std::vector<std::pair<std::string, std::string>> values;  // parameter name, value text
    std::string output;                                       // image file (may hold a frame pattern)
    std::string depth;                                        // 8, 10, 12, 16, half or float; empty: choose
    bool demo = false;
    int width = 1920;
    int height = 1080;
    // The times to render: one for --time, every frame of --frames.
    std::vector<double> times{0.0};
    bool keepGoing = false;
    bool cuda = false;
    std::string plugin;   // empty: the bundle's first plug-in
    std::string context;  // OFX context name; empty: filter when offered, else general
};

struct Arguments {
    Command command = Command::Help;
    std::string bundle;
    RenderOptions render;
};

// Parses argv[1..argc-1]; throws ArgumentError.
Arguments parseArguments(int argc, const char* const argv[]);

// The usage text printed by --help.
std::string usageText();

}  // namespace tools
}  // namespace vitrel
