// Surface accesses of the CPU backend: byte x coordinates, the three boundary
// modes, and faults that surface at the next synchronisation and stay.

#include "CpuTestSupport.h"

namespace gpu::testing {
namespace {

// 4 x 3 float4 elements, so a row spans 4 × 16 = 64 bytes of x; the -1 background makes any stray
// write visible.
constexpr int width = 4;
constexpr int height = 3;
const float4 background{-1, -1, -1, -1};
const float4 value{1, 2, 3, 4};

struct SurfaceCase {
    const char* what;
    int x, y;  // x in bytes
    cudaSurfaceBoundaryMode mode;
    // Row-major element index y * width + x / 16: 32 bytes in row 1 is element 1 * 4 + 2 = 6.
    int writtenIndex;  // texel that receives the value, -1 for none
    bool readsValue;   // else the read returns zeros
    // Expected from the stream synchronisation; the launch itself is expected to succeed in every
    // case.
    cudaError_t syncError;
};

TEST(CpuSurfaceTest, AccessesFollowByteAddressingAndBoundaryModes)
{
    // Clamp maps byte 160 (element 10) to element 3 and row 7 to row 2, index 11; trap with y =
    // height fails the launch, and x = 8, half an element, gives a misaligned-address error, both
    // only at synchronisation.
    const SurfaceCase cases[] = {
        {"inside: element k at x = 16 k", 16 * 2, 1, cudaBoundaryModeTrap, 1 * width + 2, true, cudaSuccess},
        {"zero: write dropped, read 0", -16, 1, cudaBoundaryModeZero, -1, false, cudaSuccess},
        {"zero: x in texels would be inside, in bytes it is not", width * 16, 0, cudaBoundaryModeZero, -1, false,
         cudaSuccess},
        {"clamp: nearest edge element", 16 * 10, 7, cudaBoundaryModeClamp, 2 * width + 3, true, cudaSuccess},
        {"clamp: negative coordinates", -40, -2, cudaBoundaryModeClamp, 0, true, cudaSuccess},
        {"trap: fails the launch", 0, height, cudaBoundaryModeTrap, -1, false, cudaErrorLaunchFailure},
        {"misaligned byte column", 8, 0, cudaBoundaryModeTrap, -1, false, cudaErrorMisalignedAddress},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh runtime per case, so one case's sticky error cannot reach the next.
        CpuRuntime runtime;
        // makeArray's default flags make the array usable as a surface.
        cudaArray_t array = makeArray(runtime, width, height, std::vector<float4>(width * height, background));
        const cudaResourceDesc resource = arrayResource(array);
        cudaSurfaceObject_t surface = 0;
        ASSERT_EQ(runtime.createSurfaceObject(&surface, &resource), cudaSuccess);
        void* readBack = nullptr;
        ASSERT_EQ(runtime.malloc(&readBack, sizeof(float4)), cudaSuccess);

        ASSERT_EQ(runtime.launch(VITREL_KERNEL(surfaceKernel), dim3(1), dim3(1), nullptr, surface, c.x, c.y,
                                 static_cast<int>(c.mode), value, static_cast<float4*>(readBack)),
                  cudaSuccess);
        EXPECT_EQ(runtime.streamSynchronize(nullptr), c.syncError);
        // Faulting cases end after the error checks; the array contents are not examined.
        if (c.syncError != cudaSuccess) {
            // Sticky: no later call succeeds and the error cannot be cleared.
            EXPECT_EQ(runtime.getLastError(), c.syncError);
            EXPECT_EQ(runtime.getLastError(), c.syncError);
            void* more = nullptr;
            EXPECT_EQ(runtime.malloc(&more, 16), c.syncError);
            // deviceReset is the call shown to clear the sticky error.
            EXPECT_EQ(runtime.deviceReset(), cudaSuccess);
            EXPECT_EQ(runtime.getLastError(), cudaSuccess);
            continue;
        }
        const std::vector<float4> texels = readArray(runtime, array, width, height);
        // Every element but writtenIndex must still hold the background bits; -1 matches none.
        for (int i = 0; i < width * height; ++i) {
            EXPECT_TRUE(sameBits(texels[i], i == c.writtenIndex ? value : background)) << "texel " << i;
        }
        float4 read{};
        ASSERT_EQ(runtime.memcpy(&read, readBack, sizeof read, cudaMemcpyDeviceToHost), cudaSuccess);
        EXPECT_TRUE(sameBits(read, c.readsValue ? value : float4{0, 0, 0, 0}));
    }
}

TEST(CpuSurfaceTest, SurfacesNeedArraysMadeForLoadStore)
{
    CpuRuntime runtime;
    cudaArray_t plain = makeArray(runtime, 2, 2, std::vector<float4>(4), cudaArrayDefault);
    cudaResourceDesc resource = arrayResource(plain);
    cudaSurfaceObject_t surface = 0;
    // Without cudaArraySurfaceLoadStore the array is refused and the handle left at 0.
    EXPECT_EQ(runtime.createSurfaceObject(&surface, &resource), cudaErrorInvalidValue);
    EXPECT_EQ(surface, 0u);

    void* memory = nullptr;
    ASSERT_EQ(runtime.malloc(&memory, 1024), cudaSuccess);
    // Linear pitched memory is refused too, although a 32-byte pitch fits two float4 texels per
    // row.
    resource = pitch2DResource(memory, 2, 2, 32);
    EXPECT_EQ(runtime.createSurfaceObject(&surface, &resource), cudaErrorInvalidValue);
}

}  // namespace
}  // namespace gpu::testing
