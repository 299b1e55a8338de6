// The command-line parser on its own: what each option becomes, and the
// message for each command line it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Arguments.h"

namespace vitrel {
namespace tools {
namespace {

// Inserts the program name as argv[0] before parsing; the pointers borrow from args, the by-value
// parameter, which lives until parseArguments returns.
Arguments parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "vitrel-render");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return parseArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(ArgumentsTest, RenderOptionsAreReadAsGiven)
{
    // Options in mixed order, with the bundle last, showing that each option keeps its value
    // wherever it stands.
    const Arguments args =
        parse({"--input",      "Source=in.#.exr", "--input",   "HeightMap=h.png", "--set",      "a=1",     "--set",
               "title=",       "--frames",        "-1-6x3",    "--output",        "o.####.tif", "--depth", "16",
               "--keep-going", "--cuda",          "--context", "general",         "--plugin",   "com.x",   "b.ofx"});
    EXPECT_EQ(args.command, Command::Render);
    EXPECT_EQ(args.bundle, "b.ofx");
    const RenderOptions& r = args.render;
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(r.inputs, (Pairs{{"Source", "in.#.exr"}, {"HeightMap", "h.png"}}));
    // "title=" is accepted and gives an empty value rather than being refused.
    EXPECT_EQ(r.values, (Pairs{{"a", "1"}, {"title", ""}}));
    // "-1-6x3" reads as A=-1, B=6, STEP=3: frames -1, 2 and 5, because the next step, 8, would
    // pass B.
    EXPECT_EQ(r.times, (std::vector<double>{-1, 2, 5}));
    EXPECT_EQ(r.output, "o.####.tif");
    EXPECT_EQ(r.depth, "16");
    EXPECT_TRUE(r.keepGoing);
    EXPECT_TRUE(r.cuda);
    EXPECT_FALSE(r.demo);
    // The short context name "general" becomes the full OFX context identifier.
    EXPECT_EQ(r.context, "OfxImageEffectContextGeneral");
    EXPECT_EQ(r.plugin, "com.x");

    // Options may also follow the bundle; "64x32" splits into width 64 and height 32, and --time
    // gives exactly one frame.
    const RenderOptions demo =
        parse({"b.ofx", "--demo", "--size", "64x32", "--time", "2.5", "--output", "o.exr"}).render;
    EXPECT_TRUE(demo.demo);
    EXPECT_EQ(demo.width, 64);
    EXPECT_EQ(demo.height, 32);
    EXPECT_EQ(demo.times, std::vector<double>{2.5});
    EXPECT_FALSE(demo.keepGoing);
    // Without --depth the depth stays empty.
    EXPECT_EQ(demo.depth, "");

    EXPECT_EQ(parse({"--list", "b.ofx"}).command, Command::List);
    EXPECT_EQ(parse({"--describe", "b.ofx"}).bundle, "b.ofx");
    // --help wins over every other argument, even an unknown option after it.
    EXPECT_EQ(parse({"b.ofx", "--help", "--frobnicate"}).command, Command::Help);
}

struct Refusal {
    std::vector<std::string> args;
    std::string message;
};

TEST(ArgumentsTest, RefusedCommandLinesSayWhy)
{
    const std::string out = "o.exr";
    // Each case pairs a refused command line with a fragment that must appear in the error
    // message.
    const std::vector<Refusal> cases = {
        {{}, "nothing to do"},
        {{"--list"}, "--list: 1 required"},
        {{"--list", "b.ofx.bundle", "--describe", "b.ofx.bundle"}, "give only one of --list and --describe"},
        {{"--list", "b.ofx.bundle", "--demo"}, "--list takes only the bundle"},
        {{"--describe", "b.ofx.bundle", "extra"}, "--describe takes only the bundle"},
        {{"b.ofx.bundle", "--demo"}, "rendering needs --output FILE"},
        {{"b.ofx.bundle", "--output", out}, "rendering needs --input CLIP=FILE or --demo"},
        {{"--demo", "--output", out}, "no bundle given"},
        {{"b.ofx.bundle", "b.ofx.bundle", "--demo", "--output", out}, "more than one bundle given"},
        {{"b.ofx.bundle", "--demo", "--output", out, "--output", out}, "--output"},
        {{"b.ofx.bundle", "--input", "Source", "--output", out}, "--input expects NAME=VALUE"},
        {{"b.ofx.bundle", "--input", "=in.exr", "--output", out}, "--input expects NAME=VALUE"},
        {{"b.ofx.bundle", "--input", "Source=in.exr", "--input", "Source=in.exr", "--output", out},
         "'Source' given twice"},
        {{"b.ofx.bundle", "--demo", "--set", "amount=1", "--set", "amount=0", "--output", out}, "'amount' set twice"},
        {{"b.ofx.bundle", "--demo", "--time", "soon", "--output", out}, "--time expects a frame number"},
        {{"b.ofx.bundle", "--demo", "--time", "inf", "--output", out}, "--time expects a frame number"},
        {{"b.ofx.bundle", "--demo", "--time", "1", "--frames", "1-2", "--output", out},
         "only one of --time and --frames"},
        {{"b.ofx.bundle", "--demo", "--frames", "1-", "--output", out}, "--frames expects A-B"},
        {{"b.ofx.bundle", "--demo", "--frames", "5-1", "--output", out}, "with A no later than B"},
        {{"b.ofx.bundle", "--demo", "--frames", "1-5x0", "--output", out}, "STEP of 1 or more"},
        {{"b.ofx.bundle", "--demo", "--frames", "0-99999999", "--output", out}, "at most 1000000 frames"},
        {{"b.ofx.bundle", "--demo", "--time", "1.5", "--output", "o.#.exr"}, "need a whole frame number"},
        {{"b.ofx.bundle", "--demo", "--size", "1920", "--output", out}, "--size expects WIDTHxHEIGHT"},
        {{"b.ofx.bundle", "--demo", "--size", "0x1080", "--output", out}, "sides from 1 to 16384"},
        {{"b.ofx.bundle", "--demo", "--size", "64x-1", "--output", out}, "sides from 1 to 16384"},
        {{"b.ofx.bundle", "--input", "Source=in.exr", "--size", "64x64", "--output", out}, "add --demo"},
        {{"b.ofx.bundle", "--demo", "--context", "generator", "--output", out}, "--context: generator not in"},
        {{"b.ofx.bundle", "--demo", "--depth", "24", "--output", out}, "--depth: 24 not in"},
    };
    // Each case's arguments are joined into one line for SCOPED_TRACE, so a failure names the
    // command line that caused it.
    for (const Refusal& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        try {
            parse(c.args);
            // Reached only when parse returned instead of throwing, which means the command line
            // was accepted.
            ADD_FAILURE() << "accepted";
        } catch (const ArgumentError& e) {
            // Only a fragment of the message is matched, so wording around it may change without
            // breaking the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tools
}  // namespace vitrel
