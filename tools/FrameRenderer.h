#pragma once

// One effect instance rendering frame after frame, as a host renders a
// sequence: the parameter values are set once, then each frame's pictures
// are handed to the input clips and the output comes back as a picture.
// The conversion between the pictures' top-down rows and OFX's bottom-up
// images happens here.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Picture.h"
#include "host/Host.h"

namespace vitrel {
namespace tools {

class FrameRenderer {
public:
    // Creates the instance and stores the values; throws ToolError (kExitFailed).
    FrameRenderer(host::Plugin& plugin, const std::string& context,
                  const std::vector<std::pair<std::string, host::ParamValue>>& values, bool cudaEnabled);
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
    bool cudaEnabled_;
};

}  // namespace tools
}  // namespace vitrel
