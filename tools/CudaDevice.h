#pragma once

// Whether this machine can render through CUDA, asked before the host
// offers CUDA rendering to an effect.

namespace vitrel {
namespace tools {

// Throws ToolError (kExitFailed) saying why there is no usable CUDA device.
void requireCudaDevice();

}  // namespace tools
}  // namespace vitrel
