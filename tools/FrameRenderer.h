#pragma once

// One effect instance rendering frame after frame, as a host renders a
// sequence: the parameter values are set once, then each frame's pictures
// are handed to the input clips and the output comes back as a picture.
// The conversion between the pictures' top-down rows and OFX's bottom-up
// images happens here. Given a device runtime, frames render as a CUDA host
// renders them: the images are copied to device memory, the effect is told
// CUDA is enabled, and the output is copied back.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Picture.h"
#include "gpu/Runtime.h"
#include "host/Host.h"

namespace vitrel {
namespace tools {

class FrameRenderer {
public:
    // Creates the instance and stores the values; throws ToolError (kExitFailed).
    // `device` is null for a render in host memory.
    FrameRenderer(host::Plugin& plugin, const std::string& context,
                  const std::vector<std::pair<std::string, host::ParamValue>>& values, gpu::Runtime* device);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Renders the frame at `time` into a picture of the given size. Input
    // clips missing from `inputs` are left unconnected. Throws ToolError
    // (kExitFailed) with the status and any message the effect posted.
    Picture render(double time, const std::map<std::string, const Picture*>& inputs, int width, int height);

private:
    host::Plugin& plugin_;
    host::EffectInstance* instance_ = nullptr;
    gpu::Runtime* device_;
};

}  // namespace tools
}  // namespace vitrel
