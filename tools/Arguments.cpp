#include "Arguments.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vitrel {
namespace tools {
namespace {

const char kUsage[] = "Usage:\n"
                      "  vitrel-render --list BUNDLE          print each plug-in's identifier and version\n"
                      "  vitrel-render --describe BUNDLE      print everything the plug-ins describe, as JSON\n"
                      "  vitrel-render [options] BUNDLE       render one frame\n"
                      "\n"
                      "Render options:\n"
                      "  --input CLIP=FILE      image for an input clip (OpenEXR); repeat per clip\n"
                      "  --demo                 use the built-in demo frame for input clips without --input\n"
                      "  --size WIDTHxHEIGHT    size of the demo frame (default 1920x1080)\n"
                      "  --set NAME=VALUE       parameter value (a number, true or false, an option name,\n"
                      "                         components as 1,0.5,0, or text); repeat per parameter\n"
                      "  --time FRAME           frame to render (default 0)\n"
                      "  --plugin IDENTIFIER    plug-in of the bundle to use (default: the first)\n"
                      "  --context CONTEXT      filter or general (default: filter when offered)\n"
                      "  --output FILE          output image (OpenEXR), required\n"
                      "  --help                 print this text\n";

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// NAME=VALUE with a non-empty name; the value may be empty only when allowed.
std::pair<std::string, std::string> splitAssignment(const std::string& option, const std::string& text,
                                                    bool valueMayBeEmpty)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0 || (!valueMayBeEmpty && equals + 1 == text.size())) {
        throw ArgumentError(option + " expects NAME=VALUE, got '" + text + "'");
    }
    return {text.substr(0, equals), text.substr(equals + 1)};
}

bool hasName(const std::vector<std::pair<std::string, std::string>>& list, const std::string& name)
{
    for (const auto& entry : list) {
        if (entry.first == name) return true;
    }
    return false;
}

void requireExr(const std::string& option, const std::string& file)
{
    if (!endsWith(file, ".exr")) throw ArgumentError(option + " expects an OpenEXR file (.exr), got '" + file + "'");
}

double parseTime(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
        throw ArgumentError("--time expects a frame number, got '" + text + "'");
    }
    return value;
}

int parseDimension(const std::string& text, const std::string& whole)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Up to 16384 pixels a side keeps a float RGBA frame within a few GB.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < 1 || value > 16384 || text[0] == '+') {
        throw ArgumentError("--size expects WIDTHxHEIGHT with sides from 1 to 16384, got '" + whole + "'");
    }
    return static_cast<int>(value);
}

std::string contextName(const std::string& text)
{
    if (text == "filter") return "OfxImageEffectContextFilter";
    if (text == "general") return "OfxImageEffectContextGeneral";
    throw ArgumentError("--context expects filter or general, got '" + text + "'");
}

}  // namespace

const char* usageText()
{
    return kUsage;
}

Arguments parseArguments(int argc, const char* const argv[])
{
    Arguments args;
    bool listOrDescribe = false;
    bool renderOption = false;
    bool sizeGiven = false;
    bool timeGiven = false;
    std::vector<std::string> positional;

    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto operand = [&]() -> std::string {
            if (i + 1 >= argc) throw ArgumentError(option + " expects a value");
            return argv[++i];
        };
        if (option == "--help" || option == "-h") {
            args.command = Command::Help;
            return args;
        }
        if (option == "--list" || option == "--describe") {
            if (listOrDescribe) throw ArgumentError("give only one of --list and --describe");
            listOrDescribe = true;
            args.command = option == "--list" ? Command::List : Command::Describe;
            args.bundle = operand();
            continue;
        }
        if (option.empty() || option[0] != '-') {
            positional.push_back(option);
            continue;
        }
        renderOption = true;
        RenderOptions& render = args.render;
        if (option == "--input") {
            const auto input = splitAssignment(option, operand(), false);
            if (hasName(render.inputs, input.first)) throw ArgumentError("clip '" + input.first + "' given twice");
            requireExr(option, input.second);
            render.inputs.push_back(input);
        } else if (option == "--set") {
            const auto value = splitAssignment(option, operand(), true);
            if (hasName(render.values, value.first)) throw ArgumentError("parameter '" + value.first + "' set twice");
            render.values.push_back(value);
        } else if (option == "--output") {
            if (!render.output.empty()) throw ArgumentError("--output given twice");
            render.output = operand();
            if (render.output.empty()) throw ArgumentError("--output expects a file name");
            requireExr(option, render.output);
        } else if (option == "--demo") {
            render.demo = true;
        } else if (option == "--size") {
            if (sizeGiven) throw ArgumentError("--size given twice");
            sizeGiven = true;
            const std::string size = operand();
            const size_t x = size.find('x');
            if (x == std::string::npos) throw ArgumentError("--size expects WIDTHxHEIGHT, got '" + size + "'");
            render.width = parseDimension(size.substr(0, x), size);
            render.height = parseDimension(size.substr(x + 1), size);
        } else if (option == "--time") {
            if (timeGiven) throw ArgumentError("--time given twice");
            timeGiven = true;
            render.time = parseTime(operand());
        } else if (option == "--plugin") {
            if (!render.plugin.empty()) throw ArgumentError("--plugin given twice");
            render.plugin = operand();
            if (render.plugin.empty()) throw ArgumentError("--plugin expects an identifier");
        } else if (option == "--context") {
            if (!render.context.empty()) throw ArgumentError("--context given twice");
            render.context = contextName(operand());
        } else {
            throw ArgumentError("unknown option " + option);
        }
    }

    if (listOrDescribe) {
        if (renderOption || !positional.empty()) {
            throw ArgumentError(std::string(args.command == Command::List ? "--list" : "--describe") +
                                " takes only the bundle");
        }
        return args;
    }
    if (positional.empty()) throw ArgumentError(renderOption ? "no bundle given" : "nothing to do");
    if (positional.size() > 1) throw ArgumentError("more than one bundle given: '" + positional[1] + "'");
    args.command = Command::Render;
    args.bundle = positional[0];
    if (args.render.output.empty()) throw ArgumentError("rendering needs --output FILE");
    if (args.render.inputs.empty() && !args.render.demo) {
        throw ArgumentError("rendering needs --input CLIP=FILE or --demo");
    }
    if (sizeGiven && !args.render.demo) throw ArgumentError("--size applies to the demo frame only: add --demo");
    return args;
}

}  // namespace tools
}  // namespace vitrel
