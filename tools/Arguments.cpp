/*
 * Turns the vitrel-render command line into an Arguments value in two stages. First CLI11 fills
 * RawOptions, and also the RenderOptions fields that need no further checks. Then parseArguments
 * checks how the options combine and converts the raw text into RenderOptions: assignments, time,
 * frame range, size and context. defineOptions is shared with usageText, so the help lists exactly
 * the options the parser accepts. Every refusal surfaces as ArgumentError, CLI11's own parse
 * errors included, while a help request returns Command::Help instead.
 */
#include "Arguments.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>

#include "FramePattern.h"

namespace vitrel {
namespace tools {
namespace {

const char kDescription[] =
    "Renders OFX image effects on image files, and lists or describes the plug-ins of a bundle.\n"
    "\n"
    "  vitrel-render --list BUNDLE          print each plug-in's identifier and version\n"
    "  vitrel-render --describe BUNDLE      print everything the plug-ins describe, as JSON\n"
    "  vitrel-render [options] BUNDLE       render a frame or a sequence of frames\n";

const char kFooter[] = "File names take the frame number where they hold # (#### pads to four digits) or %04d.\n"
                       "Images are read and written through OpenImageIO (EXR, TIFF, DPX, PNG, JPEG, ...).";

// Frame ranges longer than this are refused rather than listed.
constexpr long kMaxFrames = 1000000;

// The raw text of every option, before checks that look at several at once.
struct RawOptions {
    // Text of each option as given, checked and converted only after parsing; the positional
    // bundle is a vector so a second one can be named in the error.
    std::string list;
    std::string describe;
    std::vector<std::string> bundles;
    std::vector<std::string> inputs;
    std::vector<std::string> values;
    std::string size;
    std::string time;
    std::string frames;
    std::string context;
};

// The parser for a given destination; usageText builds one just for its help.
void defineOptions(CLI::App& app, RawOptions& raw, RenderOptions& render)
{
    app.set_help_flag("-h,--help", "print this text");
    app.footer(kFooter);
    // With the Throw policy, an option given twice is a parse error rather than letting the last
    // value win.
    auto once = [](CLI::Option* option) { return option->multi_option_policy(CLI::MultiOptionPolicy::Throw); };
    // Each occurrence takes exactly one value and all occurrences are kept in order, so a word
    // after "--input a=x" is not taken as a second input.
    auto repeated = [](CLI::Option* option) {
        return option->allow_extra_args(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    once(app.add_option("--list", raw.list, "print each plug-in's identifier and version")->option_text("BUNDLE"));
    once(
        app.add_option("--describe", raw.describe, "print what the plug-ins describe, as JSON")->option_text("BUNDLE"));
    repeated(app.add_option("--input", raw.inputs, "image file for an input clip; repeat per clip")
                 ->option_text("CLIP=FILE"));
    app.add_flag("--demo", render.demo, "the built-in demo frame for the Source and HeightMap clips not given");
    once(app.add_option("--size", raw.size, "size of the demo frame (default 1920x1080)")->option_text("WIDTHxHEIGHT"));
    repeated(app.add_option("--set", raw.values,
                            "parameter value: a number, true or false, an option's label or index, components "
                            "as 1,0.5,0, or text; repeat per parameter")
                 ->option_text("NAME=VALUE"));
    once(app.add_option("--time", raw.time, "frame to render (default 0)")->option_text("FRAME"));
    once(app.add_option("--frames", raw.frames, "frames to render, every STEP-th from A to B")
             ->option_text("A-B[xSTEP]"));
    once(app.add_option("--output", render.output, "output image; its extension chooses the format")
             ->option_text("FILE"));
    once(app.add_option("--depth", render.depth, "bit depth of the output where its format allows")
             ->check(CLI::IsMember({"8", "10", "12", "16", "half", "float"}))
             ->option_text("8|10|12|16|half|float"));
    app.add_flag("--keep-going", render.keepGoing, "render the other frames when one fails; report them at the end");
    app.add_flag("--cuda", render.cuda, "offer the effect CUDA rendering (needs a CUDA device)");
    once(app.add_option("--plugin", render.plugin, "plug-in of the bundle to use (default: the first)")
             ->option_text("IDENTIFIER"));
    once(app.add_option("--context", raw.context, "filter or general (default: filter when offered)")
             ->check(CLI::IsMember({"filter", "general"}))
             ->option_text("CONTEXT"));
    app.add_option("bundle", raw.bundles, "the plug-in bundle (a .ofx.bundle folder)")->option_text("BUNDLE");
}

// NAME=VALUE with a non-empty name; the value may be empty only when allowed.
std::vector<std::pair<std::string, std::string>> assignments(const std::string& option,
                                                             const std::vector<std::string>& texts,
                                                             bool valueMayBeEmpty, const char* repeatedWhat)
{
    // names only detects duplicates; list keeps the order the assignments were given.
    std::vector<std::pair<std::string, std::string>> list;
    std::set<std::string> names;
    for (const std::string& text : texts) {
        const size_t equals = text.find('=');
        // Refuses a missing '=', an empty name ("=x") and, unless allowed, an empty value
        // ("Source="); only the first '=' splits, so "a=b=c" gives name a and value "b=c".
        if (equals == std::string::npos || equals == 0 || (!valueMayBeEmpty && equals + 1 == text.size())) {
            throw ArgumentError(option + " expects NAME=VALUE, got '" + text + "'");
        }
        const std::string name = text.substr(0, equals);
        // insert reports false for a name already seen, so the second use of a name is refused
        // instead of overriding the first.
        if (!names.insert(name).second) throw ArgumentError("'" + name + "' " + repeatedWhat);
        list.emplace_back(name, text.substr(equals + 1));
    }
    return list;
}

double parseTime(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    // strtod accepts fractional and exponent forms such as "12.5" or "1e2"; the check below
    // refuses empty text, trailing characters, out-of-range values, infinity and NaN.
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
        throw ArgumentError("--time expects a frame number, got '" + text + "'");
    }
    return value;
}

std::vector<double> parseFrames(const std::string& text)
{
    // At most nine digits per number keeps every value and every frame + step sum inside a long; A
    // and B may be negative, STEP carries no sign.
    static const std::regex range("(-?[0-9]{1,9})(?:-(-?[0-9]{1,9}))?(?:x([0-9]{1,9}))?");
    std::smatch match;
    const auto refuse = [&](const std::string& why) {
        throw ArgumentError("--frames expects A-B or A-BxSTEP" + why + ", got '" + text + "'");
    };
    if (!std::regex_match(text, match, range)) refuse("");
    const long first = std::stol(match[1]);
    const long last = match[2].matched ? std::stol(match[2]) : first;
    const long step = match[3].matched ? std::stol(match[3]) : 1;
    if (last < first) refuse(" with A no later than B");
    // "1-5x0" gives a step of 0, which must be refused here before it divides the frame count
    // below.
    if (step < 1) refuse(" with a STEP of 1 or more");
    // The count is checked before any frame is stored, so a huge range costs no memory. Example:
    // "1-10x3" gives (10-1)/3+1 = 4 frames, 1, 4, 7 and 10.
    if ((last - first) / step + 1 > kMaxFrames) refuse(" of at most " + std::to_string(kMaxFrames) + " frames");
    std::vector<double> times;
    for (long frame = first; frame <= last; frame += step) times.push_back(static_cast<double>(frame));
    return times;
}

int parseDimension(const std::string& text, const std::string& whole)
{
    char* end = nullptr;
    errno = 0;
    // strtol would also accept "+5"; the '+' test below refuses that, and the range 1 to 16384
    // refuses zero and negative sides.
    const long value = std::strtol(text.c_str(), &end, 10);
    // Up to 16384 pixels a side keeps a float RGBA frame within a few GB.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < 1 || value > 16384 || text[0] == '+') {
        throw ArgumentError("--size expects WIDTHxHEIGHT with sides from 1 to 16384, got '" + whole + "'");
    }
    return static_cast<int>(value);
}

void parseSize(const std::string& size, RenderOptions& render)
{
    // Splits at the first 'x': "1920x1080" gives 1920 and 1080, while "1920x1080x2" leaves
    // "1080x2" for the height, refused for its trailing text.
    const size_t x = size.find('x');
    if (x == std::string::npos) throw ArgumentError("--size expects WIDTHxHEIGHT, got '" + size + "'");
    render.width = parseDimension(size.substr(0, x), size);
    render.height = parseDimension(size.substr(x + 1), size);
}

// Every frame must get a file of its own, named by a whole frame number.
void checkFramePatterns(const RenderOptions& render)
{
    // Several frames written under one fixed name would overwrite each other, so a range needs a
    // pattern in the output name.
    if (render.times.size() > 1 && !hasFramePattern(render.output)) {
        throw ArgumentError("--output needs a frame pattern such as #### or %04d to write " +
                            std::to_string(render.times.size()) + " frames");
    }
    // A fractional time such as 1.5 cannot fill a pattern, so it is refused as soon as the output
    // or any input name holds one; without any pattern fractional times are allowed.
    bool patterns = hasFramePattern(render.output);
    for (const auto& input : render.inputs) patterns = patterns || hasFramePattern(input.second);
    for (double time : render.times) {
        if (patterns && time != std::floor(time)) {
            std::ostringstream text;
            text << "frame patterns in file names need a whole frame number, not --time " << time;
            throw ArgumentError(text.str());
        }
    }
}

bool anyRenderOption(const CLI::App& app)
{
    // Counts every option that was given other than --list and --describe, the positional bundle
    // included.
    for (const CLI::Option* option : app.get_options()) {
        const std::string name = option->get_name();
        if (option->count() > 0 && name != "--list" && name != "--describe") return true;
    }
    return false;
}

}  // namespace

std::string usageText()
{
    // Throwaway RawOptions and RenderOptions only give the definitions somewhere to bind; the help
    // needs no parsed values.
    CLI::App app(kDescription, "vitrel-render");
    RawOptions raw;
    RenderOptions render;
    defineOptions(app, raw, render);
    return app.help();
}

Arguments parseArguments(int argc, const char* const argv[])
{
    Arguments args;
    CLI::App app(kDescription, "vitrel-render");
    RawOptions raw;
    RenderOptions& render = args.render;
    defineOptions(app, raw, render);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        args.command = Command::Help;
        return args;
    } catch (const CLI::ParseError& e) {
        throw ArgumentError(e.what());
    }

    const bool list = app.count("--list") > 0;
    const bool describe = app.count("--describe") > 0;
    if (list && describe) throw ArgumentError("give only one of --list and --describe");
    if (list || describe) {
        // A bundle given beside them counts as a render option.
        if (anyRenderOption(app))
            throw ArgumentError(std::string(list ? "--list" : "--describe") + " takes only the bundle");
        args.command = list ? Command::List : Command::Describe;
        args.bundle = list ? raw.list : raw.describe;
        return args;
    }

    // An empty command line says "nothing to do"; render options without a bundle say "no bundle
    // given".
    if (raw.bundles.empty()) throw ArgumentError(anyRenderOption(app) ? "no bundle given" : "nothing to do");
    if (raw.bundles.size() > 1) throw ArgumentError("more than one bundle given: '" + raw.bundles[1] + "'");
    args.command = Command::Render;
    args.bundle = raw.bundles[0];
    // Input files must be named, while --set may give an empty value, for example to clear a text
    // parameter.
    render.inputs = assignments("--input", raw.inputs, false, "given twice");
    render.values = assignments("--set", raw.values, true, "set twice");
    if (render.output.empty()) throw ArgumentError("rendering needs --output FILE");
    if (render.inputs.empty() && !render.demo) throw ArgumentError("rendering needs --input CLIP=FILE or --demo");
    // Without --size, width and height keep their defaults of 1920 by 1080.
    if (app.count("--size") > 0) {
        if (!render.demo) throw ArgumentError("--size applies to the demo frame only: add --demo");
        parseSize(raw.size, render);
    }
    const bool time = app.count("--time") > 0;
    const bool frames = app.count("--frames") > 0;
    if (time && frames) throw ArgumentError("give only one of --time and --frames");
    // Without --time or --frames, times keeps its default single frame 0.
    if (time) render.times = {parseTime(raw.time)};
    if (frames) render.times = parseFrames(raw.frames);
    if (app.count("--context") > 0) {
        // Maps the command-line word onto the OFX context name; IsMember has already limited the
        // word to these two.
        render.context = raw.context == "filter" ? "OfxImageEffectContextFilter" : "OfxImageEffectContextGeneral";
    }
    // Runs last, once times, output and inputs are all final.
    checkFramePatterns(render);
    return args;
}

}  // namespace tools
}  // namespace vitrel
