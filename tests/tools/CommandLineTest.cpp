// vitrel-render's answers to requests it cannot carry out: each exits with
// its code and one line naming the fault, and writes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ImageFiles.h"
#include "ToolRunner.h"

namespace vitrel {
namespace tools {
namespace test {
namespace {

// The path of the sample plug-in's bundle, fixed when the tests are built.
const std::string kBundle = VITREL_SAMPLE_BUNDLE;

// A scratch folder holding a bundle whose binary is not a shared library,
// an image, and a file named like an image that is none.
class CommandLineTest : public ::testing::Test {
protected:
    // Builds a bundle folder whose binary is plain text, a file named like an image that is none,
    // and a real 2x2 float image; before_ is taken only after all three exist, so later
    // comparisons see just what the tool adds.
    void SetUp() override
    {
        const std::string binaryDir = broken_ + "/Contents/Linux-x86-64";
        // create_directories returns false when the folder already exists, and ASSERT then stops
        // the setup at once.
        ASSERT_TRUE(std::filesystem::create_directories(binaryDir));
        std::ofstream(binaryDir + "/broken.ofx") << "not a shared library";
        std::ofstream(dir_ / "garbage.exr") << "not an image";
        writeImage(in_, flatImage(2, 2, 0.5f), OIIO::TypeDesc::FLOAT);
        before_ = dir_.entries();
    }

    ScratchFolder dir_;
    // Members are initialised in declaration order, so dir_ already exists when broken_ and in_
    // are built from it.
    const std::string broken_ = dir_ / "broken.ofx.bundle";
    const std::string in_ = dir_ / "in.exr";
    std::vector<std::string> before_;
};

struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;  // expected in the error output
};

TEST_F(CommandLineTest, BadRequestsFailWithTheirExitCodeAndWriteNothing)
{
    const std::string out = dir_ / "out.exr";
    const std::string source = "Source=" + in_;
    // In these cases a missing bundle exits with 3, a bundle that won't load with 4, a command
    // line or setting the plug-in or output format refuses with 2, an unreadable input or missing
    // output folder with 5, and --cuda with 1.
    const std::vector<Case> cases = {
        {{"--list", dir_ / "missing.ofx.bundle"}, 3, "bundle not found: "},
        {{"--describe", dir_.path()}, 4, "cannot load bundle"},
        {{"--list", broken_}, 4, "cannot load bundle"},
        {{kBundle, "--demo", "--frames", "1-2", "--output", out}, 2, "--output needs a frame pattern"},
        {{"--frobnicate", kBundle}, 2, "not expected: --frobnicate"},
        // Against the plug-in and the output format.
        {{kBundle, "--demo", "--plugin", "com.example.none", "--output", out}, 2, "has no plug-in com.example.none"},
        {{kBundle, "--input", "Mask=" + in_, "--output", out}, 2, "no input clip 'Mask' (input clips: Source, Matte)"},
        {{kBundle, "--input", "Output=" + in_, "--output", out}, 2, "no input clip 'Output'"},
        {{kBundle, "--demo", "--set", "strength=2", "--output", out}, 2, "no parameter 'strength'"},
        {{kBundle, "--demo", "--set", "bump=1", "--output", out}, 2, "has no value to set"},
        {{kBundle, "--demo", "--set", "amount=lots", "--output", out}, 2, "expects a number, got 'lots'"},
        {{kBundle, "--demo", "--set", "amount=nan", "--output", out}, 2, "expects a number"},
        {{kBundle, "--demo", "--set", "count=2.5", "--output", out}, 2, "expects an integer"},
        {{kBundle, "--demo", "--set", "enabled=yes", "--output", out}, 2, "expects true, false, on, off, 1 or 0"},
        {{kBundle, "--demo", "--set", "mode=Wrap", "--output", out}, 2, "one of its options (Clamp, Mirror)"},
        {{kBundle, "--demo", "--set", "mode=2", "--output", out}, 2, "one of its options"},
        {{kBundle, "--demo", "--set", "tint=1,0.5", "--output", out}, 2, "expects 3 comma-separated numbers"},
        {{kBundle, "--demo", "--set", "center=1,,2", "--output", out}, 2, "expects 2 comma-separated numbers"},
        {{kBundle, "--demo", "--output", dir_ / "out.xyz"}, 2, "no image format writes files named like"},
        {{kBundle, "--demo", "--depth", "half", "--output", dir_ / "out.png"}, 2, "--depth half does not suit"},
        // Files.
        {{kBundle, "--input", "Source=" + dir_ / "missing.exr", "--output", out}, 5, "cannot read "},
        {{kBundle, "--input", "Source=" + dir_ / "garbage.exr", "--output", out}, 5, "garbage.exr: "},
        {{kBundle, "--input", "Source=" + dir_.path(), "--output", out}, 5, "cannot read "},
        {{kBundle, "--input", source, "--output", dir_ / "no/out.exr"}, 5, "the folder " + dir_ / "no does not exist"},
        {{kBundle, "--demo", "--cuda", "--output", out}, 1, "--cuda: "},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Exactly one newline in the error output: the fault is reported in a single line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
        // The folder's entries must match those taken in SetUp, so no failing run leaves even a
        // partial output file.
        EXPECT_EQ(dir_.entries(), before_);
    }
}

// --help exits with 0 and prints its usage to standard output, not to the error stream.
TEST_F(CommandLineTest, HelpPrintsUsage)
{
    const ToolRun run = runTool({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("vitrel-render --describe BUNDLE"), std::string::npos);
    EXPECT_NE(run.out.find("--frames A-B[xSTEP]"), std::string::npos);
}

}  // namespace
}  // namespace test
}  // namespace tools
}  // namespace vitrel
