// Memory, copies, pointer attributes, error bookkeeping and launches of the
// CPU backend, checked against the CUDA runtime's documented behaviour.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "CpuTestSupport.h"
#include "ThreadParallelFor.h"
#include "gpu/ErrorText.h"

namespace gpu::testing {
namespace {

// A host image of float4 rows with padding after each row, as hosts hand over.
struct PaddedImage {
    // Every byte starts as 0xAB, so the padding bytes after each row can later be checked as
    // untouched.
    PaddedImage(int w, int h, size_t pitch) : width(w), height(h), pitch(pitch), bytes(pitch * h, 0xAB) {}
    // Texel (x, y) begins y * pitch bytes into the buffer plus x * sizeof(float4); with a 16-byte
    // float4 and pitch 80, texel (1, 2) begins at byte 176.
    float4& at(int x, int y) { return *reinterpret_cast<float4*>(bytes.data() + y * pitch + x * sizeof(float4)); }
    int width, height;
    size_t pitch;
    std::vector<unsigned char> bytes;
};

// Each texel holds (x, y, x * y, 1), so a texel that lands in the wrong place is caught by its
// value.
PaddedImage numberedImage(int width, int height, size_t pitch)
{
    PaddedImage image(width, height, pitch);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.at(x, y) = {float(x), float(y), float(x * y), 1};
    }
    return image;
}

TEST(CpuRuntimeTest, PitchedImagesSurviveEveryCopyKind)
{
    // Host (pitch w + 2 texels) -> array -> device buffer (pitch w + 5) ->
    // device buffer (pitch w) -> host (pitch w + 3): every texel arrives,
    // every padding byte of the destinations stays untouched. The large
    // image's copies are spread over three threads.
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{1031, 270}, Size{3, 4}}) {
        SCOPED_TRACE(::testing::Message() << size.w << " x " << size.h);
        CpuRuntime large;
        ThreadParallelFor parallel(3);
        large.setParallelFor(&parallel);
        const int w = size.w, h = size.h;
        // row is the payload width in bytes; the source, wide and result buffers are wider by 2, 5
        // and 3 texels, while tight's pitch equals row.
        const size_t row = w * sizeof(float4);
        PaddedImage source = numberedImage(w, h, (w + 2) * sizeof(float4));
        const cudaChannelFormatDesc desc = float4ChannelDesc();
        cudaArray_t array = nullptr;
        ASSERT_EQ(large.mallocArray(&array, &desc, w, h), cudaSuccess);
        // Async copies go on the null stream; the streamSynchronize before the comparison waits
        // for them to finish.
        ASSERT_EQ(large.memcpy2DToArrayAsync(array, 0, 0, source.bytes.data(), source.pitch, row, h,
                                             cudaMemcpyHostToDevice, nullptr),
                  cudaSuccess);
        void* wide = nullptr;
        void* tight = nullptr;
        ASSERT_EQ(large.malloc(&wide, (w + 5) * sizeof(float4) * h), cudaSuccess);
        ASSERT_EQ(large.malloc(&tight, row * h), cudaSuccess);
        ASSERT_EQ(
            large.memcpy2DFromArray(wide, (w + 5) * sizeof(float4), array, 0, 0, row, h, cudaMemcpyDeviceToDevice),
            cudaSuccess);
        ASSERT_EQ(
            large.memcpy2DAsync(tight, row, wide, (w + 5) * sizeof(float4), row, h, cudaMemcpyDeviceToDevice, nullptr),
            cudaSuccess);
        PaddedImage result(w, h, (w + 3) * sizeof(float4));
        // cudaMemcpyDefault lets the runtime infer the direction from the pointers: tight is
        // device memory and result is host memory.
        ASSERT_EQ(large.memcpy2D(result.bytes.data(), result.pitch, tight, row, row, h, cudaMemcpyDefault),
                  cudaSuccess);
        ASSERT_EQ(large.streamSynchronize(nullptr), cudaSuccess);
        int mismatches = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) mismatches += !sameBits(result.at(x, y), source.at(x, y));
            // Bytes from row up to pitch are each result row's three padding texels, which no copy
            // may touch.
            for (size_t b = row; b < result.pitch; ++b) mismatches += result.bytes[y * result.pitch + b] != 0xAB;
        }
        EXPECT_EQ(mismatches, 0);
        large.freeArray(array);
        large.free(wide);
        large.free(tight);
    }

    // A runtime without a thread pool, used for a copy that starts inside the array rather than at
    // its origin.
    CpuRuntime runtime;
    const int w = 3, h = 4;
    const size_t row = w * sizeof(float4);
    PaddedImage source = numberedImage(w, h, 5 * sizeof(float4));
    const cudaChannelFormatDesc desc = float4ChannelDesc();
    cudaArray_t array = nullptr;
    ASSERT_EQ(runtime.mallocArray(&array, &desc, w, h), cudaSuccess);
    ASSERT_EQ(runtime.memcpy2DToArray(array, 0, 0, source.bytes.data(), source.pitch, row, h, cudaMemcpyHostToDevice),
              cudaSuccess);

    // A sub-rectangle: column 1..2 of rows 2..3 of the array into a host buffer.
    float4 corner[4];
    // A width offset of one texel's bytes picks column 1 and a height offset of 2 picks row 2; a
    // destination pitch of two texels packs the 2 x 2 block, so corner[0] is (1, 2) and corner[3]
    // is (2, 3).
    ASSERT_EQ(runtime.memcpy2DFromArrayAsync(corner, 2 * sizeof(float4), array, sizeof(float4), 2, 2 * sizeof(float4),
                                             2, cudaMemcpyDeviceToHost, nullptr),
              cudaSuccess);
    EXPECT_TRUE(sameBits(corner[0], source.at(1, 2)));
    EXPECT_TRUE(sameBits(corner[3], source.at(2, 3)));
}

TEST(CpuRuntimeTest, OverlappingCopiesStayInRowOrderWithThreads)
{
    // A device buffer copied one row down onto itself, as one thread copies
    // it row after row: every row ends up holding the first.
    CpuRuntime runtime;
    ThreadParallelFor parallel(3);
    runtime.setParallelFor(&parallel);
    // 80 rows of 4096 texels, 65536 bytes each, plus one spare row to receive the shifted copy's
    // last row.
    const size_t row = 4096 * sizeof(float4), rows = 80;
    void* buffer = nullptr;
    ASSERT_EQ(runtime.malloc(&buffer, row * (rows + 1)), cudaSuccess);
    std::vector<unsigned char> bytes(row * (rows + 1));
    // Byte i holds its row number plus i mod 7, so rows differ from each other and a row copied
    // from the wrong place is visible.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i / row + i % 7);
    ASSERT_EQ(runtime.memcpy(buffer, bytes.data(), bytes.size(), cudaMemcpyHostToDevice), cudaSuccess);
    auto* start = static_cast<unsigned char*>(buffer);
    // Copying row r onto row r + 1 in increasing order reads row r after it has already received
    // row r - 1, which carries row 0 down the buffer; a later row copied early would leave other
    // data behind.
    ASSERT_EQ(runtime.memcpy2D(start + row, row, start, row, row, rows, cudaMemcpyDeviceToDevice), cudaSuccess);
    std::vector<unsigned char> result(bytes.size());
    ASSERT_EQ(runtime.memcpy(result.data(), buffer, result.size(), cudaMemcpyDeviceToHost), cudaSuccess);
    for (size_t r = 1; r <= rows; ++r) EXPECT_EQ(std::memcmp(&result[r * row], &bytes[0], row), 0) << "row " << r;
    runtime.free(buffer);
}

// A label, a copy made against a fresh runtime's 4 x 2 array, 4-row device buffer and equal host
// buffer, and the error both the copy and the next getLastError must give.
struct CopyErrorCase {
    const char* what;
    std::function<cudaError_t(CpuRuntime&, cudaArray_t, unsigned char* device, unsigned char* host)> copy;
    cudaError_t expected;
};

TEST(CpuRuntimeTest, CopiesAreValidatedAsCudaDoes)
{
    // Four float4 texels, one row of the 4 x 2 array, so 64 bytes with a 16-byte float4.
    const size_t row = 4 * sizeof(float4);
    const CopyErrorCase cases[] = {
        {"kind outside the enumeration",
         [&](CpuRuntime& r, cudaArray_t, unsigned char* d, unsigned char* h) {
             return r.memcpy2D(d, row, h, row, row, 2, static_cast<cudaMemcpyKind>(7));
         },
         cudaErrorInvalidMemcpyDirection},
        {"width wider than the source pitch",
         [&](CpuRuntime& r, cudaArray_t a, unsigned char*, unsigned char* h) {
             // The source pitch is one texel short of the width copied.
             return r.memcpy2DToArray(a, 0, 0, h, row - 16, row, 2, cudaMemcpyHostToDevice);
         },
         cudaErrorInvalidPitchValue},
        {"width wider than the destination pitch",
         [&](CpuRuntime& r, cudaArray_t, unsigned char* d, unsigned char* h) {
             // Width 32 against a destination pitch of 16.
             return r.memcpy2D(h, 16, d, row, 32, 2, cudaMemcpyDeviceToHost);
         },
         cudaErrorInvalidPitchValue},
        {"device side is host memory",
         [&](CpuRuntime& r, cudaArray_t, unsigned char* d, unsigned char* h) {
             // h points into a host vector, so a device-to-device copy reading from it is refused.
             return r.memcpy2D(d, row, h, row, row, 2, cudaMemcpyDeviceToDevice);
         },
         cudaErrorInvalidValue},
        {"device region runs past the allocation",
         [&](CpuRuntime& r, cudaArray_t, unsigned char* d, unsigned char* h) {
             // 256 bytes starting 16 bytes into a 256-byte allocation would end 16 bytes past it.
             return r.memcpy(h, d + 16, 4 * row, cudaMemcpyDeviceToHost);
         },
         cudaErrorInvalidValue},
        {"array region beyond the array",
         [&](CpuRuntime& r, cudaArray_t a, unsigned char*, unsigned char* h) {
             // A 16-byte column offset plus a 64-byte width reaches byte 80 of rows only 64 bytes
             // wide.
             return r.memcpy2DToArray(a, 16, 0, h, row, row, 1, cudaMemcpyHostToDevice);
         },
         cudaErrorInvalidValue},
        {"array column not a whole texel",
         [&](CpuRuntime& r, cudaArray_t a, unsigned char*, unsigned char* h) {
             // An offset of 8 bytes falls inside the first texel.
             return r.memcpy2DFromArray(h, row, a, 8, 0, 16, 1, cudaMemcpyDeviceToHost);
         },
         cudaErrorInvalidValue},
        {"unknown array",
         [&](CpuRuntime& r, cudaArray_t, unsigned char*, unsigned char* h) {
             // A host pointer cast to an array handle names no array this runtime allocated.
             return r.memcpy2DToArray(reinterpret_cast<cudaArray_t>(h), 0, 0, h, row, row, 1, cudaMemcpyHostToDevice);
         },
         cudaErrorInvalidValue},
        {"null source",
         [&](CpuRuntime& r, cudaArray_t, unsigned char* d, unsigned char*) {
             return r.memcpy(d, nullptr, 16, cudaMemcpyHostToDevice);
         },
         cudaErrorInvalidValue},
        {"zero rows is a no-op",
         [&](CpuRuntime& r, cudaArray_t a, unsigned char*, unsigned char* h) {
             return r.memcpy2DToArray(a, 0, 0, h, row, row, 0, cudaMemcpyHostToDevice);
         },
         cudaSuccess},
    };
    for (const CopyErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh runtime per case keeps one case's allocations and recorded error out of the
        // next.
        CpuRuntime runtime;
        const cudaChannelFormatDesc desc = float4ChannelDesc();
        cudaArray_t array = nullptr;
        ASSERT_EQ(runtime.mallocArray(&array, &desc, 4, 2), cudaSuccess);
        void* device = nullptr;
        ASSERT_EQ(runtime.malloc(&device, 4 * row), cudaSuccess);
        std::vector<unsigned char> host(4 * row);
        EXPECT_EQ(c.copy(runtime, array, static_cast<unsigned char*>(device), host.data()), c.expected);
        // The error is also recorded as the thread's last error and getLastError clears it, so the
        // second read gives cudaSuccess; in the zero-row case both reads do.
        EXPECT_EQ(runtime.getLastError(), c.expected);
        EXPECT_EQ(runtime.getLastError(), cudaSuccess);
    }
}

TEST(CpuRuntimeTest, PointerAttributesTellDeviceFromHostMemory)
{
    CpuRuntime runtime;
    void* device = nullptr;
    ASSERT_EQ(runtime.malloc(&device, 1000), cudaSuccess);
    // Device allocations start on a 512-byte boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(device) % 512, 0u);
    int onStack = 0;
    std::vector<float> onHeap(16);
    // Only the allocated bytes count as device memory: offset 999 of the 1000-byte block is,
    // offset 1000 is not; stack, heap and null pointers are reported as unregistered, and the
    // query itself still succeeds.
    const struct {
        const void* ptr;
        cudaMemoryType type;
    } cases[] = {
        {device, cudaMemoryTypeDevice},
        {static_cast<char*>(device) + 999, cudaMemoryTypeDevice},
        {static_cast<char*>(device) + 1000, cudaMemoryTypeUnregistered},
        {&onStack, cudaMemoryTypeUnregistered},
        {onHeap.data(), cudaMemoryTypeUnregistered},
        {nullptr, cudaMemoryTypeUnregistered},
    };
    for (const auto& c : cases) {
        cudaPointerAttributes attributes{};
        EXPECT_EQ(runtime.pointerGetAttributes(&attributes, c.ptr), cudaSuccess);
        EXPECT_EQ(attributes.type, c.type) << c.ptr;
    }
    // After the free the same address reads as unregistered, so attributes follow live allocations
    // only.
    EXPECT_EQ(runtime.free(device), cudaSuccess);
    cudaPointerAttributes attributes{};
    EXPECT_EQ(runtime.pointerGetAttributes(&attributes, device), cudaSuccess);
    EXPECT_EQ(attributes.type, cudaMemoryTypeUnregistered);
}

TEST(CpuRuntimeTest, ReleasesAreCheckedAndNullIsANoOp)
{
    CpuRuntime runtime;
    void* device = nullptr;
    ASSERT_EQ(runtime.malloc(&device, 64), cudaSuccess);
    // Only an allocation's start address may be freed; an interior pointer and a second free of
    // the same block are both refused.
    EXPECT_EQ(runtime.free(static_cast<char*>(device) + 16), cudaErrorInvalidValue);
    EXPECT_EQ(runtime.free(device), cudaSuccess);
    EXPECT_EQ(runtime.free(device), cudaErrorInvalidValue);
    EXPECT_EQ(runtime.free(nullptr), cudaSuccess);
    EXPECT_EQ(runtime.freeArray(nullptr), cudaSuccess);
    // Surface object 0 is treated like a null pointer, as a no-op.
    EXPECT_EQ(runtime.destroySurfaceObject(0), cudaSuccess);

    const cudaChannelFormatDesc byteDesc{8, 8, 8, 8, cudaChannelFormatKindUnsigned};
    cudaArray_t array = nullptr;
    // An 8-bit unsigned four-channel format is refused as unsupported, and with the float4 format
    // widths 0 and 200000 are refused as invalid.
    EXPECT_EQ(runtime.mallocArray(&array, &byteDesc, 4, 4), cudaErrorNotSupported);
    const cudaChannelFormatDesc desc = float4ChannelDesc();
    EXPECT_EQ(runtime.mallocArray(&array, &desc, 0, 4), cudaErrorInvalidValue);
    EXPECT_EQ(runtime.mallocArray(&array, &desc, 200000, 4), cudaErrorInvalidValue);
    ASSERT_EQ(runtime.mallocArray(&array, &desc, 4, 4), cudaSuccess);
    EXPECT_EQ(runtime.freeArray(array), cudaSuccess);
    EXPECT_EQ(runtime.freeArray(array), cudaErrorInvalidValue);
}

TEST(CpuRuntimeTest, LastErrorIsPerThreadAndClearedByGetLastError)
{
    CpuRuntime runtime;
    EXPECT_EQ(runtime.malloc(nullptr, 16), cudaErrorInvalidValue);
    // Another thread sees no error: the last error is kept per thread.
    std::thread other([&] { EXPECT_EQ(runtime.peekAtLastError(), cudaSuccess); });
    other.join();
    // peekAtLastError reads without clearing, which is why it gives the same error twice before
    // getLastError takes it.
    EXPECT_EQ(runtime.peekAtLastError(), cudaErrorInvalidValue);
    EXPECT_EQ(runtime.peekAtLastError(), cudaErrorInvalidValue);
    EXPECT_EQ(runtime.getLastError(), cudaErrorInvalidValue);
    EXPECT_EQ(runtime.getLastError(), cudaSuccess);
}

TEST(CpuRuntimeTest, ErrorNamesAndStringsMatchTheCudaRuntime)
{
    const struct {
        int code;
        const char* name;
        const char* text;
    } cases[] = {
        {0, "cudaSuccess", "no error"},
        {1, "cudaErrorInvalidValue", "invalid argument"},
        {12, "cudaErrorInvalidPitchValue", "invalid pitch argument"},
        {21, "cudaErrorInvalidMemcpyDirection", "invalid copy direction for memcpy"},
        {35, "cudaErrorInsufficientDriver", "CUDA driver version is insufficient for CUDA runtime version"},
        {100, "cudaErrorNoDevice", "no CUDA-capable device is detected"},
        {222, "cudaErrorUnsupportedPtxVersion", "the provided PTX was compiled with an unsupported toolchain."},
        {719, "cudaErrorLaunchFailure", "unspecified launch failure"},
        {12345, "unrecognized error code", "unrecognized error code"},
    };
    // Name and text are both compared exactly, including the shared text for a code the table does
    // not know.
    for (const auto& c : cases) {
        EXPECT_STREQ(cudaGetErrorName(static_cast<cudaError_t>(c.code)), c.name);
        EXPECT_STREQ(cudaGetErrorString(static_cast<cudaError_t>(c.code)), c.text);
    }
}

TEST(CpuRuntimeTest, BadLaunchConfigurationsAreReportedAndNotRun)
{
    CpuRuntime runtime;
    void* out = nullptr;
    ASSERT_EQ(runtime.malloc(&out, 64 * sizeof(int4)), cudaSuccess);
    // 32 x 33 threads make 1056 in one block; the other cases break the block z, grid x and grid y
    // limits, and the last passes a Kernel with both pointers null.
    const struct {
        const char* what;
        dim3 grid, block;
        Kernel kernel;
        cudaError_t expected;
    } cases[] = {
        {"1056 threads per block", dim3(1), dim3(32, 33), VITREL_KERNEL(indexKernel), cudaErrorInvalidConfiguration},
        {"block z above 64", dim3(1), dim3(1, 1, 65), VITREL_KERNEL(indexKernel), cudaErrorInvalidConfiguration},
        {"empty grid", dim3(0, 1), dim3(16, 16), VITREL_KERNEL(indexKernel), cudaErrorInvalidConfiguration},
        {"grid y above 65535", dim3(1, 65536), dim3(1), VITREL_KERNEL(indexKernel), cudaErrorInvalidConfiguration},
        {"kernel without a CPU form", dim3(1), dim3(1), Kernel{"missing", nullptr, nullptr},
         cudaErrorInvalidDeviceFunction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runtime.launch(c.kernel, c.grid, c.block, nullptr, static_cast<int4*>(out), 8), c.expected);
        // A refused launch still records its error for getLastError on this thread, which clears
        // it.
        EXPECT_EQ(runtime.getLastError(), c.expected);
        // Configuration errors are not sticky.
        EXPECT_EQ(runtime.streamSynchronize(nullptr), cudaSuccess);
    }
}

TEST(CpuRuntimeTest, EachThreadSeesItsOwnIndicesSeriallyAndInParallel)
{
    // 3 x 3 blocks of 16 x 16, which threads claim one by one; 2 x 10 blocks,
    // which they claim a row at a time; 71 x 17 blocks, whose rows run in
    // bands of 32, 32 and 7 blocks.
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{48, 40}, Size{32, 150}, Size{1136, 272}}) {
        for (unsigned int threads : {1u, 4u}) {
            SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height << ", " << threads << " threads");
            CpuRuntime runtime;
            ThreadParallelFor parallel(threads);
            // Each size runs serially and with a four-thread pool, which must give the same
            // indices.
            runtime.setParallelFor(&parallel);
            // For example, height 40 rounds up to 48 and 150 to 160, the height of 10 whole
            // blocks.
            const int blockRows = (size.height + 15) / 16 * 16;  // the kernel writes the whole last block
            void* out = nullptr;
            ASSERT_EQ(runtime.malloc(&out, size.width * blockRows * sizeof(int4)), cudaSuccess);
            ASSERT_EQ(runtime.launch(VITREL_KERNEL(indexKernel), gridFor(size.width, size.height), imageBlock(),
                                     nullptr, static_cast<int4*>(out), size.width),
                      cudaSuccess);
            ASSERT_EQ(runtime.deviceSynchronize(), cudaSuccess);
            std::vector<int4> seen(size.width * size.height);
            ASSERT_EQ(runtime.memcpy(seen.data(), out, seen.size() * sizeof(int4), cudaMemcpyDeviceToHost),
                      cudaSuccess);
            for (int y = 0; y < size.height; ++y) {
                for (int x = 0; x < size.width; ++x) {
                    const int4 s = seen[y * size.width + x];
                    // Each pixel must hold its block indices and then its thread indices within
                    // the 16 x 16 block: pixel (35, 20) reads (2, 1, 3, 4).
                    EXPECT_TRUE(s.x == x / 16 && s.y == y / 16 && s.z == x % 16 && s.w == y % 16) << x << "," << y;
                }
            }
            runtime.free(out);
        }
    }
}

TEST(CpuRuntimeTest, LaunchObserverHearsOfEveryLaunchUntilRemoved)
{
    // Records each reported kernel name and requires a non-negative duration.
    struct Recorder : LaunchObserver {
        void launched(const Kernel& kernel, double seconds) override
        {
            names.push_back(kernel.name);
            EXPECT_GE(seconds, 0.0);
        }
        std::vector<std::string> names;
    } recorder;
    CpuRuntime runtime;
    void* out = nullptr;
    ASSERT_EQ(runtime.malloc(&out, 16 * 16 * sizeof(int4)), cudaSuccess);
    runtime.setLaunchObserver(&recorder);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(
            runtime.launch(VITREL_KERNEL(indexKernel), dim3(1), imageBlock(), nullptr, static_cast<int4*>(out), 16),
            cudaSuccess);
    }
    // A launch refused for its configuration never ran.
    EXPECT_NE(runtime.launch(VITREL_KERNEL(indexKernel), dim3(0), imageBlock(), nullptr, static_cast<int4*>(out), 16),
              cudaSuccess);
    // With the observer removed, this launch must go unreported.
    runtime.setLaunchObserver(nullptr);
    ASSERT_EQ(runtime.launch(VITREL_KERNEL(indexKernel), dim3(1), imageBlock(), nullptr, static_cast<int4*>(out), 16),
              cudaSuccess);
    // Exactly the two launches made while the observer was set: the refused one and the one after
    // removal are absent.
    EXPECT_EQ(recorder.names, (std::vector<std::string>{"indexKernel", "indexKernel"}));
    runtime.free(out);
}

TEST(CpuRuntimeTest, CountsTheFetchesTheGeneralSamplerServesOnEveryThread)
{
    const std::vector<float4> texels(8 * 8, float4{1, 2, 3, 4});
    const std::vector<float> coords(2 * 700, 0.3f);  // 700 fetches over three blocks of 256 threads
    // With fast sampling on, the general sampler serves no fetches; with it off, two runs of 700
    // fetches count 1400 across both pool threads.
    for (const bool fast : {false, true}) {
        CpuRuntime runtime;
        ThreadParallelFor parallel(2);
        runtime.setParallelFor(&parallel);
        runtime.setFastSampling(fast);
        ImagePair images(runtime, 8, 8, texels);
        ASSERT_EQ(images.status(), cudaSuccess);
        sampleThroughKernel(runtime, images.texture, coords);
        sampleThroughKernel(runtime, images.texture, coords);
        EXPECT_EQ(runtime.generalSamplerFetches(), fast ? 0u : 1400u) << (fast ? "fast" : "general");
    }
}

}  // namespace
}  // namespace gpu::testing
