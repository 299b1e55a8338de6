// The final blend and the image copies under it, on the CPU backend: host
// and device memory, padded rows, rows stored top-down, and a source that
// covers only part of the output.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gpu/Backends.h"
#include "render/FinalProcessing.h"

namespace {

using namespace vitrel;
using Pixel = std::array<float, 4>;

gpu::CpuRuntime& cpu()
{
    return gpu::cpuRuntime();
}

// An RGBA float image in host or CPU-backend device memory with a chosen row layout.
class TestImage {
public:
    // Rows hold 16 bytes a pixel (four floats) plus padding: width 12 with padding 48 gives a
    // 240-byte stride.
    TestImage(OfxRectI bounds, bool onDevice, int padding = 0, bool topDown = false)
        : bounds(bounds), onDevice(onDevice)
    {
        stride = static_cast<std::size_t>(bounds.x2 - bounds.x1) * 16 + static_cast<std::size_t>(padding);
        const std::size_t bytes = stride * static_cast<std::size_t>(bounds.y2 - bounds.y1);
        if (onDevice) {
            EXPECT_EQ(cpu().malloc(&memory, bytes), gpu::cudaSuccess);
        } else {
            host.resize(bytes);
            memory = host.data();
        }
        // Zeroes the block directly; on the CPU backend, device memory is addressable from the
        // test, which at() and fill() also rely on.
        std::memset(memory, 0, bytes);
        const long long rows = bounds.y2 - bounds.y1;
        // OFX data points at the bottom row; top-down storage puts it last.
        first = static_cast<unsigned char*>(memory) + (topDown ? (rows - 1) * static_cast<long long>(stride) : 0);
        // With 7 rows and stride 240, top-down data starts at byte 1440 and steps -240 a row.
        rowBytes = topDown ? -static_cast<long long>(stride) : static_cast<long long>(stride);
    }
    // Only device memory needs freeing; host storage goes with the vector.
    ~TestImage()
    {
        if (onDevice) cpu().free(memory);
    }

    // The last field tells blendWithSource whether the pointer is device memory.
    ImageBuffer buffer() const { return ImageBuffer{first, rowBytes, bounds, onDevice}; }
    Pixel& at(int x, int y)
    {
        // Offsets from the bounds' corner, so negative coordinates work; a negative rowBytes walks
        // back from the last stored row.
        return *reinterpret_cast<Pixel*>(first + (y - bounds.y1) * rowBytes + (x - bounds.x1) * 16);
    }
    void fill(const Pixel& value)
    {
        for (int y = bounds.y1; y < bounds.y2; ++y)
            for (int x = bounds.x1; x < bounds.x2; ++x) at(x, y) = value;
    }

private:
    OfxRectI bounds;
    bool onDevice;
    std::size_t stride = 0;
    long long rowBytes = 0;
    void* memory = nullptr;
    unsigned char* first = nullptr;
    std::vector<unsigned char> host;
};

// Every other system parameter stays zero-initialised; only globalBlend varies.
SystemParameters blendOf(float amount)
{
    SystemParameters system{};
    system.globalBlend = amount;
    return system;
}

TEST(FinalBlendTest, MixesColourByTheAmountAndKeepsTheEffectsAlpha)
{
    // Output white and opaque, source black at alpha 0.5: amount 0.25 gives 0.25 x 1 + 0.75 x 0 =
    // 0.25 per channel, alpha stays the output's 1, and NaN leaves the effect untouched as 1 does.
    const struct {
        float amount;
        Pixel expected;
    } cases[] = {
        {1.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {0.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
        {0.25f, {0.25f, 0.25f, 0.25f, 1.0f}},
        {std::numeric_limits<float>::quiet_NaN(), {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        TestImage output({0, 0, 17, 1}, false);
        TestImage source({0, 0, 17, 1}, false);
        output.fill({1.0f, 1.0f, 1.0f, 1.0f});
        source.fill({0.0f, 0.0f, 0.0f, 0.5f});
        const ImageBuffer sourceBuffer = source.buffer();
        ASSERT_TRUE(blendWithSource(cpu(), nullptr, blendOf(c.amount), &sourceBuffer, output.buffer()));
        for (int x = 0; x < 17; ++x) EXPECT_EQ(output.at(x, 0), c.expected) << "blend " << c.amount << " x " << x;
    }
}

TEST(FinalBlendTest, EveryMemoryAndRowLayoutBlendsAlike)
{
    const OfxRectI bounds{-3, 5, 9, 12};
    for (const bool outputOnDevice : {false, true}) {
        for (const bool sourceOnDevice : {false, true}) {
            for (const int padding : {0, 48}) {
                for (const bool topDown : {false, true}) {
                    TestImage output(bounds, outputOnDevice, padding, topDown);
                    // The source always takes the opposite row order, and padding 16 where the
                    // output has none, so source and output never share a row order or padding.
                    TestImage source(bounds, sourceOnDevice, padding == 0 ? 16 : 0, !topDown);
                    for (int y = bounds.y1; y < bounds.y2; ++y) {
                        for (int x = bounds.x1; x < bounds.x2; ++x) {
                            output.at(x, y) = {static_cast<float>(x), static_cast<float>(y), 1.0f, 0.75f};
                            // Source alpha 0 shows that the result keeps the output's 0.75.
                            source.at(x, y) = {0.0f, 0.0f, static_cast<float>(x + y), 0.0f};
                        }
                    }
                    const ImageBuffer sourceBuffer = source.buffer();
                    ASSERT_TRUE(blendWithSource(cpu(), nullptr, blendOf(0.5f), &sourceBuffer, output.buffer()));
                    for (int y = bounds.y1; y < bounds.y2; ++y) {
                        for (int x = bounds.x1; x < bounds.x2; ++x) {
                            // Half of each: at (2, 6) output (2, 6, 1) and source blue 8 give (1,
                            // 3, 4.5, 0.75).
                            const Pixel expected{0.5f * x, 0.5f * y, 0.5f + 0.5f * (x + y), 0.75f};
                            ASSERT_EQ(output.at(x, y), expected)
                                << "(" << x << "," << y << ") output on device " << outputOnDevice
                                << ", source on device " << sourceOnDevice << ", padding " << padding << ", top-down "
                                << topDown;
                        }
                    }
                }
            }
        }
    }
}

TEST(FinalBlendTest, BlendsOnlyWhereTheSourceHasPixels)
{
    TestImage output({0, 0, 8, 6}, false);
    TestImage source({5, 4, 12, 9}, true);  // overlaps the output's corner (5..8, 4..6)
    output.fill({1.0f, 1.0f, 1.0f, 1.0f});
    source.fill({0.0f, 0.0f, 0.0f, 0.0f});
    const ImageBuffer sourceBuffer = source.buffer();
    // Amount 0 takes the source's colour where they overlap; output pixels outside the source keep
    // their white, and alpha stays 1.
    ASSERT_TRUE(blendWithSource(cpu(), nullptr, blendOf(0.0f), &sourceBuffer, output.buffer()));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const float colour = x >= 5 && y >= 4 ? 0.0f : 1.0f;
            EXPECT_EQ(output.at(x, y), (Pixel{colour, colour, colour, 1.0f})) << x << "," << y;
        }
    }

    // A source with no overlap still succeeds and changes nothing, though its zero pixels would
    // darken any pixel it blended.
    TestImage apart({20, 20, 24, 24}, false);
    const ImageBuffer apartBuffer = apart.buffer();
    EXPECT_TRUE(blendWithSource(cpu(), nullptr, blendOf(0.0f), &apartBuffer, output.buffer()));
    EXPECT_EQ(output.at(0, 0), (Pixel{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST(FinalBlendTest, WithoutASourceTheOutputStays)
{
    TestImage output({0, 0, 3, 3}, false);
    output.fill({0.5f, 0.25f, 0.125f, 1.0f});
    // No source at all is not an error; the output keeps its colour.
    EXPECT_TRUE(blendWithSource(cpu(), nullptr, blendOf(0.0f), nullptr, output.buffer()));
    EXPECT_EQ(output.at(2, 2), (Pixel{0.5f, 0.25f, 0.125f, 1.0f}));
}

}  // namespace
