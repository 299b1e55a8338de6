/*
 * Chooses the runtime a render uses from the host's render flags: OpenCL and Metal are refused,
 * CUDA is used only when its backend is built and reports at least one device, and every other
 * render goes to the CPU runtime. Each refusal logs its cause and throws the GPU-render-failed
 * status.
 */
#include "render/RenderBackend.h"

#include <mutex>
#include <string>

#include "gpu/Backends.h"
#include "log/Logger.h"
#include "ofx/Exceptions.h"
#include "render/HostParallelFor.h"

namespace vitrel {

namespace {

[[noreturn]] void refuse(const std::string& cause)
{
    Logger::getInstance().logMessage(LogLevel::ERROR, "GPU render refused: %s", cause.c_str());
    throw OFX::Exception::Suite(kOfxStatGPURenderFailed, cause);
}

gpu::Runtime& cudaBackend()
{
    gpu::Runtime* cuda = gpu::cudaRuntime();
    if (!cuda) refuse("CUDA rendering requested, but this plug-in was built without its CUDA backend");
    int devices = 0;
    const gpu::cudaError_t status = cuda->getDeviceCount(&devices);
    if (status != gpu::cudaSuccess) {
        cuda->getLastError();
        refuse(std::string("CUDA rendering requested, but CUDA cannot run here: ") + gpu::cudaGetErrorString(status));
    }
    if (devices < 1) refuse("CUDA rendering requested, but there is no CUDA device");
    return *cuda;
}

gpu::Runtime& cpuBackend()
{
    // Static so that the pointer given to the CPU runtime outlives every render; call_once
    // installs it once even when renders start concurrently.
    static HostParallelFor hostThreads;
    static std::once_flag installed;
    std::call_once(installed, [] { gpu::cpuRuntime().setParallelFor(&hostThreads); });
    return gpu::cpuRuntime();
}

}  // namespace

gpu::Runtime& chooseRenderBackend(const OFX::RenderArguments& args)
{
    // Checked before CUDA, so a render that flags Metal or OpenCL is refused even when it also
    // flags CUDA.
    if (args.isEnabledOpenCLRender) refuse("OpenCL rendering is not supported; render with CUDA or on the CPU");
    if (args.isEnabledMetalRender) refuse("Metal rendering is not supported; render with CUDA or on the CPU");
    if (args.isEnabledCudaRender) return cudaBackend();
    return cpuBackend();
}

}  // namespace vitrel
