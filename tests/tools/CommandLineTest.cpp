// vitrel-render's answers to command lines it cannot run, and to render
// requests while rendering is not part of the tool.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ToolRunner.h"

namespace vitrel {
namespace tools {
namespace test {
namespace {

const std::string kBundle = VITREL_SAMPLE_BUNDLE;

// A scratch folder holding a bundle whose binary is not a shared library.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vitrel-tool-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        broken_ = dir_ + "/broken.ofx.bundle";
        const std::string binaryDir = broken_ + "/Contents/Linux-x86-64";
        ASSERT_TRUE(std::filesystem::create_directories(binaryDir));
        std::ofstream(binaryDir + "/broken.ofx") << "not a shared library";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir_;
    std::string broken_;
};

struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;  // expected in the error output
};

TEST_F(CommandLineTest, BadRequestsFailWithTheirExitCodeAndMessage)
{
    const std::string out = dir_ + "/out.exr";
    const std::vector<Case> cases = {
        {{}, 2, "nothing to do"},
        {{"--list"}, 2, "--list expects a value"},
        {{"--list", kBundle, "--describe", kBundle}, 2, "give only one of --list and --describe"},
        {{"--list", kBundle, "--demo"}, 2, "--list takes only the bundle"},
        {{"--describe", kBundle, "extra"}, 2, "--describe takes only the bundle"},
        {{"--frobnicate", kBundle}, 2, "unknown option --frobnicate"},
        {{"--list", dir_ + "/missing.ofx.bundle"}, 3, "bundle not found: "},
        {{"--describe", dir_}, 4, "cannot load bundle"},
        {{"--list", broken_}, 4, "cannot load bundle"},
        {{kBundle, "--demo"}, 2, "rendering needs --output FILE"},
        {{kBundle, "--output", out}, 2, "rendering needs --input CLIP=FILE or --demo"},
        {{"--demo", "--output", out}, 2, "no bundle given"},
        {{kBundle, kBundle, "--demo", "--output", out}, 2, "more than one bundle given"},
        {{kBundle, "--demo", "--output", dir_ + "/out.png"}, 2, "--output expects an OpenEXR file"},
        {{kBundle, "--input", "Source", "--output", out}, 2, "--input expects NAME=VALUE"},
        {{kBundle, "--input", "=in.exr", "--output", out}, 2, "--input expects NAME=VALUE"},
        {{kBundle, "--input", "Source=a.exr", "--input", "Source=b.exr", "--output", out}, 2, "given twice"},
        {{kBundle, "--demo", "--set", "amount=1", "--set", "amount=0", "--output", out}, 2, "set twice"},
        {{kBundle, "--demo", "--time", "soon", "--output", out}, 2, "--time expects a frame number"},
        {{kBundle, "--demo", "--time", "inf", "--output", out}, 2, "--time expects a frame number"},
        {{kBundle, "--demo", "--size", "1920", "--output", out}, 2, "--size expects WIDTHxHEIGHT"},
        {{kBundle, "--demo", "--size", "0x1080", "--output", out}, 2, "sides from 1 to 16384"},
        {{kBundle, "--demo", "--size", "64x-1", "--output", out}, 2, "sides from 1 to 16384"},
        {{kBundle, "--input", "Source=a.exr", "--size", "64x64", "--output", out}, 2, "add --demo"},
        {{kBundle, "--demo", "--context", "generator", "--output", out}, 2, "--context expects filter or general"},
        {{kBundle, "--demo", "--plugin", "com.example.none", "--output", out}, 2, "has no plug-in com.example.none"},
        {{kBundle, "--input", "Mask=a.exr", "--output", out}, 2, "no input clip 'Mask' (input clips: Source, Matte)"},
        {{kBundle, "--input", "Output=a.exr", "--output", out}, 2, "no input clip 'Output'"},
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
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        const ToolRun run = runTool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(CommandLineTest, ValidRenderRequestFailsPlainlyAndWritesNothing)
{
    const std::string out = dir_ + "/out.exr";
    const ToolRun run = runTool({kBundle,         "--input",
                                 "Source=in.exr", "--demo",
                                 "--size",        "64x32",
                                 "--set",         "amount=0.5",
                                 "--set",         "title=",
                                 "--set",         "mode=Mirror",
                                 "--set",         "enabled=off",
                                 "--set",         "count=-2",
                                 "--set",         "tintAlpha=1,0.5,0,1",
                                 "--set",         "offset=-1.5,2e1,0",
                                 "--time",        "3",
                                 "--context",     "general",
                                 "--plugin",      "com.quorvel.vitrel_sample",
                                 "--output",      out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("rendering is not available"), std::string::npos) << run.err;
    EXPECT_NE(access(out.c_str(), F_OK), 0) << "no output may be written";
}

TEST_F(CommandLineTest, HelpPrintsUsage)
{
    const ToolRun run = runTool({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("vitrel-render --describe BUNDLE"), std::string::npos);
}

}  // namespace
}  // namespace test
}  // namespace tools
}  // namespace vitrel
