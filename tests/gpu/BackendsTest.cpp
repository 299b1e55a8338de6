// The choice of backend, and the CUDA backend on a machine without a GPU: it
// reports the runtime's error for every request and never crashes, while the
// CPU backend in the same process serves the same kernel.

#include "CpuTestSupport.h"
#include "MachineSkip.h"
#include "gpu/Backends.h"

namespace gpu::testing {
namespace {

TEST(BackendsTest, RendersWithoutCudaRunOnTheCpuBackend)
{
    // Without CUDA requested, runtimeFor hands back the process-wide CPU runtime itself, checked
    // by address rather than only by backend kind.
    EXPECT_EQ(runtimeFor(false).backend(), Backend::Cpu);
    EXPECT_EQ(&runtimeFor(false), &cpuRuntime());
    // A build without the CUDA backend has no CUDA runtime, and a CUDA request then falls back to
    // the CPU backend.
    if (cudaBackendBuilt()) {
        ASSERT_NE(cudaRuntime(), nullptr);
        EXPECT_EQ(runtimeFor(true).backend(), Backend::Cuda);
    } else {
        EXPECT_EQ(cudaRuntime(), nullptr);
        EXPECT_EQ(runtimeFor(true).backend(), Backend::Cpu);
    }
}

// The errors the CUDA runtime can give when no usable GPU or driver is found; any other failure of
// the device query fails the test.
bool isNoGpuError(cudaError_t error)
{
    return error == cudaErrorInsufficientDriver || error == cudaErrorNoDevice || error == cudaErrorStubLibrary ||
           error == cudaErrorInitializationError;
}

TEST(BackendsTest, CudaBackendWithoutGpuReportsErrorsAndCpuBackendServes)
{
    Runtime* cuda = cudaRuntime();
    if (!cuda) GTEST_SKIP() << "built without the CUDA backend";
    // -7 is a sentinel that a failed device query must leave unwritten.
    int count = -7;
    const cudaError_t error = cuda->getDeviceCount(&count);
    if (error == cudaSuccess && count > 0) VITREL_SKIP_ON_THIS_MACHINE("this machine has a GPU");
    EXPECT_TRUE(isNoGpuError(error)) << cudaGetErrorName(error);
    EXPECT_EQ(count, -7);
    EXPECT_STRNE(cudaGetErrorString(error), "unrecognized error code");

    const cudaChannelFormatDesc desc = float4ChannelDesc();
    cudaArray_t array = nullptr;
    // Every later call must return the very error the device query gave and leave its
    // out-parameter null.
    EXPECT_EQ(cuda->mallocArray(&array, &desc, 16, 16, cudaArraySurfaceLoadStore), error);
    EXPECT_EQ(array, nullptr);
    void* memory = nullptr;
    EXPECT_EQ(cuda->malloc(&memory, 256), error);
    EXPECT_EQ(cuda->launch(VITREL_KERNEL(boxBlurKernel), gridFor(16, 16), imageBlock(), nullptr, cudaTextureObject_t{0},
                           cudaSurfaceObject_t{0}, 16, 16),
              error);
    EXPECT_EQ(cuda->getLastError(), error);
    EXPECT_EQ(cuda->streamSynchronize(nullptr), error);

    CpuRuntime& cpu = cpuRuntime();
    // A uniform 16 x 16 image blurred with clamped edges keeps each pixel's value, so pixel 17, at
    // (1, 1), must still read 1 and 4 in its outer channels.
    ImagePair images(cpu, 16, 16, std::vector<float4>(256, float4{1, 2, 3, 4}));
    ASSERT_EQ(images.status(), cudaSuccess);
    ASSERT_EQ(cpu.launch(VITREL_KERNEL(boxBlurKernel), gridFor(16, 16), imageBlock(), nullptr, images.texture,
                         images.surface, 16, 16),
              cudaSuccess);
    EXPECT_EQ(cpu.streamSynchronize(nullptr), cudaSuccess);
    const float4 pixel = readArray(cpu, images.destination, 16, 16)[17];
    EXPECT_NEAR(pixel.x, 1.0f, 1e-6f);
    EXPECT_NEAR(pixel.w, 4.0f, 1e-6f);
}

}  // namespace
}  // namespace gpu::testing
