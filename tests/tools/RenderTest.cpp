// vitrel-render rendering files through the sample plug-in, which inverts
// its Source by "amount" and passes it through while "enabled" is off.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DemoFrame.h"
#include "ImageFiles.h"
#include "ToolRunner.h"

namespace vitrel {
namespace tools {
namespace test {
namespace {

// Path of the sample plug-in bundle, supplied by the build as a macro.
const std::string kBundle = VITREL_SAMPLE_BUNDLE;

// Sizes, channel count and sample type in one string, so a mismatch shows all of them in the
// failure message.
std::string text(const TestImage& image)
{
    return std::to_string(image.width) + "x" + std::to_string(image.height) + "x" + std::to_string(image.channels) +
           " " + image.format.c_str();
}

// One format to round-trip: the extension of `file` picks the file format, `format` the stored
// sample type.
struct RoundTrip {
    const char* file;
    OIIO::TypeDesc format;
    int channels;
    float tolerance;  // half a step of the format's precision
};

// Odd sides, so that no row or column pairs up with another by accident.
constexpr int kWidth = 7;
constexpr int kHeight = 5;

// For each format a gradient is written, rendered both ways and read back. The output must be four
// channels at the input's sample type, even from a three-channel input, and must match the input
// within the format's precision.
TEST(RenderTest, PicturesComeBackUnchangedAndUnflippedThroughEveryFormat)
{
    const std::vector<RoundTrip> trips = {
        {"float.exr", OIIO::TypeDesc::FLOAT, 4, 0.0f},       {"half.exr", OIIO::TypeDesc::HALF, 4, 4.9e-4f},
        {"rgba8.png", OIIO::TypeDesc::UINT8, 4, 0.5f / 255}, {"rgb16.png", OIIO::TypeDesc::UINT16, 3, 0.5f / 65535},
        {"rgb8.tif", OIIO::TypeDesc::UINT8, 3, 0.5f / 255},  {"rgba16.tif", OIIO::TypeDesc::UINT16, 4, 0.5f / 65535},
        {"float.tif", OIIO::TypeDesc::FLOAT, 4, 0.0f},
    };
    // The identity path (the host copies the Source) and the render path (an invert by 0).
    const std::vector<std::vector<std::string>> ways = {{"--set", "enabled=false"}, {"--set", "amount=0"}};
    for (const RoundTrip& trip : trips) {
        ScratchFolder dir;
        const TestImage picture = gradientImage(kWidth, kHeight, trip.channels);
        // Written once per format and read by both ways.
        const std::string input = dir / (std::string("in-") + trip.file);
        writeImage(input, picture, trip.format);
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(trip.file) + " " + way[1]);
            // Both ways write the same output name, so the second render replaces the first one's
            // file.
            const std::string output = dir / (std::string("out-") + trip.file);
            std::vector<std::string> args = {kBundle, "--input", "Source=" + input, "--output", output};
            args.insert(args.end(), way.begin(), way.end());
            const ToolRun run = runTool(args);
            ASSERT_EQ(run.exitCode, 0) << run.err;

            const TestImage result = readImage(output);
            ASSERT_EQ(text(result), text(TestImage{kWidth, kHeight, 4, {}, trip.format}));
            // Against the file's own pixels, as OpenImageIO reads them: what the tool adds is its own error.
            const TestImage stored = readImage(input);
            float worst = 0.0f;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    for (int c = 0; c < 3; ++c) {
                        worst = std::max(worst, std::fabs(result.at(x, y, c) - stored.at(x, y, c)));
                        // And against the picture itself, where a flip or a lost channel shows.
                        EXPECT_NEAR(result.at(x, y, c), picture.at(x, y, c), 3.0f / 255);
                    }
                    // A three-channel input has no alpha, so the output's alpha must be exactly 1.
                    const float alpha = trip.channels == 4 ? stored.at(x, y, 3) : 1.0f;
                    worst = std::max(worst, std::fabs(result.at(x, y, 3) - alpha));
                }
            }
            // The factor allows for rounding in the tolerance itself. For half, a step just below
            // 1 is 2^-10 ≈ 9.77e-4, so half a step is about 4.9e-4; for 8 bits it is 0.5/255 ≈
            // 0.00196.
            EXPECT_LE(worst, trip.tolerance * 1.001f);
        }
    }
}

// With no --set, the sample inverts fully: each colour sample becomes 1 minus its input and alpha
// passes through, which holds pixel by pixel only if every pixel stays in place.
TEST(RenderTest, RenderedPixelsLandWhereTheirSourcePixelsWere)
{
    ScratchFolder dir;
    const TestImage picture = gradientImage(kWidth, kHeight, 4);
    writeImage(dir / "in.exr", picture, OIIO::TypeDesc::FLOAT);
    const ToolRun run = runTool({kBundle, "--input", "Source=" + dir / "in.exr", "--output", dir / "out.exr"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const TestImage result = readImage(dir / "out.exr");
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(result.at(x, y, c), 1.0f - picture.at(x, y, c), 1e-6f);
            EXPECT_FLOAT_EQ(result.at(x, y, 3), picture.at(x, y, 3));
        }
    }
}

TEST(RenderTest, DemoFrameFeedsTheSource)
{
    ScratchFolder dir;
    const ToolRun run = runTool({kBundle, "--demo", "--size", "40x24", "--output", dir / "out.exr"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const TestImage result = readImage(dir / "out.exr");
    ASSERT_EQ(text(result), "40x24x4 float");
    // The demo picture rebuilt here, four floats per pixel, indexed as (y * 40 + x) * 4.
    const std::vector<float> demo = demo::makeSourcePicture(40, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 40; ++x) {
            const float* source = demo.data() + (y * 40 + x) * 4;
            for (int c = 0; c < 3; ++c) ASSERT_NEAR(result.at(x, y, c), 1.0f - source[c], 1e-6f) << x << "," << y;
        }
    }
}

TEST(RenderTest, FrameRangeWritesOneFilePerFrameFromItsOwnInput)
{
    ScratchFolder dir;
    for (int frame = 1; frame <= 3; ++frame) {
        // Each frame's input is flat at frame/10, so frame 2 reads 0.2 and must come out as 0.8.
        writeImage(dir / ("in." + std::to_string(frame) + ".exr"), flatImage(4, 2, frame / 10.0f),
                   OIIO::TypeDesc::FLOAT);
    }
    // "#" takes the bare frame number and "####" pads to four digits: frame 2 reads in.2.exr and
    // writes out.0002.exr.
    const ToolRun run = runTool(
        {kBundle, "--input", "Source=" + dir / "in.#.exr", "--frames", "1-3", "--output", dir / "out.####.exr"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.1.exr", "in.2.exr", "in.3.exr", "out.0001.exr",
                                                       "out.0002.exr", "out.0003.exr"}));
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        // The "000" prefix fits only single-digit frames, which is all this range has.
        EXPECT_FLOAT_EQ(readImage(dir / ("out.000" + std::to_string(frame) + ".exr")).at(0, 0, 0),
                        1.0f - frame / 10.0f);
    }
    // Standard error is no terminal here: one plain line per frame.
    EXPECT_NE(run.err.find("frame 2 (2/3) written to " + dir / "out.0002.exr"), std::string::npos) << run.err;
}

TEST(RenderTest, FrameStepsAndPrintfPatternsPickTheFrames)
{
    ScratchFolder dir;
    writeImage(dir / "still.exr", flatImage(2, 2, 0.5f), OIIO::TypeDesc::FLOAT);
    // Frames -2 to 3 by steps of 2 are -2, 0 and 2; %03d writes -2 as "-02" since the sign counts
    // in the width. The input has no pattern, so every frame reads the same still.
    const ToolRun run = runTool(
        {kBundle, "--input", "Source=" + dir / "still.exr", "--frames", "-2-3x2", "--output", dir / "f%03d.exr"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"f-02.exr", "f000.exr", "f002.exr", "still.exr"}));
}

// Frame 2's input is missing.
class GapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int frame : {1, 3}) {
            writeImage(dir / ("in." + std::to_string(frame) + ".exr"), flatImage(2, 2, 0.5f), OIIO::TypeDesc::FLOAT);
        }
    }
    // The same frame range with or without --keep-going, the only difference between the two
    // tests.
    std::vector<std::string> args(bool keepGoing) const
    {
        std::vector<std::string> list = {kBundle,    "--input",        "Source=" + dir / "in.#.exr", "--frames", "1-3",
                                         "--output", dir / "out.#.exr"};
        if (keepGoing) list.push_back("--keep-going");
        return list;
    }
    ScratchFolder dir;
};

TEST_F(GapTest, WithoutKeepGoingNothingIsRendered)
{
    const ToolRun run = runTool(args(false));
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_NE(run.err.find("cannot read " + dir / "in.2.exr"), std::string::npos) << run.err;
    // Not even frame 1, which comes before the gap, leaves an output.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.1.exr", "in.3.exr"}));
}

TEST_F(GapTest, KeepGoingRendersTheOthersAndReportsTheFailedFrame)
{
    const ToolRun run = runTool(args(true));
    // Exit code 5 stands even though the other frames were written.
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_NE(run.err.find("vitrel-render: frame 2 failed: cannot read " + dir / "in.2.exr"), std::string::npos)
        << run.err;
    // The summary counts the failures and lists the failed frame numbers after the colon.
    EXPECT_NE(run.err.find("vitrel-render: 1 of 3 frames failed: 2\n"), std::string::npos) << run.err;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.1.exr", "in.3.exr", "out.1.exr", "out.3.exr"}));
}

// A good output from an earlier render, then a render that fails.
class ReplaceTest : public ::testing::Test {
protected:
    // The first render must succeed; its bytes are kept to prove that the later failures leave the
    // file alone.
    void SetUp() override
    {
        writeImage(dir / "in.exr", gradientImage(64, 64, 4), OIIO::TypeDesc::FLOAT);
        const ToolRun first = runTool(render());
        ASSERT_EQ(first.exitCode, 0) << first.err;
        earlier = fileBytes(dir / "out.exr");
    }
    std::vector<std::string> render() const
    {
        return {kBundle, "--input", "Source=" + dir / "in.exr", "--set", "amount=0.25", "--output", dir / "out.exr"};
    }
    // Checks both the bytes and the directory listing, so neither a changed output nor a stray
    // file passes.
    void expectEarlierFileIntact() const
    {
        EXPECT_EQ(fileBytes(dir / "out.exr"), earlier);
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"in.exr", "out.exr"})) << "no temporary file is left";
    }
    ScratchFolder dir;
    std::string earlier;
};

TEST_F(ReplaceTest, FailedRenderLeavesTheEarlierFile)
{
    // The environment setting makes the sample throw in its render action; the tool must exit with
    // 1 and name the frame and status.
    const ToolRun run = runTool(render(), {"VITREL_SAMPLE_THROW=render:runtime"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the effect failed to render frame 0 (kOfxStatFailed"), std::string::npos) << run.err;
    expectEarlierFileIntact();
}

TEST_F(ReplaceTest, WriteCutShortLeavesTheEarlierFile)
{
    // No environment; the third runTool argument is half the earlier file's size. The run must
    // exit nonzero, and the earlier file must survive byte for byte.
    const ToolRun run = runTool(render(), {}, static_cast<long>(earlier.size() / 2));
    EXPECT_NE(run.exitCode, 0);
    expectEarlierFileIntact();
}

// What the sample effect received, as it records it.
std::string receivedValues(const ScratchFolder& dir, const std::vector<std::string>& sets)
{
    // The output picture is not checked; only the record matters.
    std::vector<std::string> args = {kBundle, "--demo", "--size", "4x4", "--output", dir / "out.exr"};
    for (const std::string& set : sets) {
        args.push_back("--set");
        args.push_back(set);
    }
    // The sample writes each parameter's name and values to this file, one line each, in the order
    // shown below.
    const ToolRun run = runTool(args, {"VITREL_SAMPLE_RECORD=" + dir / "record.txt"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return fileBytes(dir / "record.txt");
}

TEST(RenderTest, SetReachesTheEffectForEveryParameterKind)
{
    ScratchFolder dir;
    // With no --set, the record shows each parameter's default.
    EXPECT_EQ(receivedValues(dir, {}), "amount 1\ncount 3\nenabled 1\nmode 1\ntitle sample\nfile \n"
                                       "tint 1 0.9 0.8\ntintAlpha 0.1 0.2 0.3 0.4\ncenter 50 40\noffset 1 2 3\n");
    // Choices go by label, so "Clamp" arrives as index 0; a value with a space and comma-separated
    // multi-part values reach the effect whole.
    EXPECT_EQ(receivedValues(dir, {"amount=0.25", "count=5", "enabled=false", "mode=Clamp", "title=two words",
                                   "file=/a/b.txt", "tint=0.5,0.25,0", "tintAlpha=1,0.5,0.25,0.125", "center=-3,4.5",
                                   "offset=7,-8,9"}),
              "amount 0.25\ncount 5\nenabled 0\nmode 0\ntitle two words\nfile /a/b.txt\n"
              "tint 0.5 0.25 0\ntintAlpha 1 0.5 0.25 0.125\ncenter -3 4.5\noffset 7 -8 9\n");
    // Choices by index, booleans by number.
    EXPECT_NE(receivedValues(dir, {"mode=0", "enabled=0"}).find("enabled 0\nmode 0\n"), std::string::npos);
}

}  // namespace
}  // namespace test
}  // namespace tools
}  // namespace vitrel
