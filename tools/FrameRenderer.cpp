#include "FrameRenderer.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>

#include "ToolError.h"

namespace vitrel {
namespace tools {
namespace {

// OFX rows run bottom-up, the picture's top-down: file row r is OFX row height - 1 - r.
std::shared_ptr<host::Image> toImage(const Picture& picture)
{
    auto image = std::make_shared<host::Image>(OfxRectI{0, 0, picture.width, picture.height});
    const size_t rowSize = static_cast<size_t>(picture.width) * 4 * sizeof(float);
    for (int row = 0; row < picture.height; ++row) {
        std::memcpy(image->pixelAddress(0, picture.height - 1 - row), picture.row(row), rowSize);
    }
    return image;
}

Picture toPicture(const host::Image& image)
{
    Picture picture(image.width(), image.height());
    const size_t rowSize = static_cast<size_t>(picture.width) * 4 * sizeof(float);
    for (int row = 0; row < picture.height; ++row) {
        std::memcpy(picture.row(row), image.pixelAddress(0, picture.height - 1 - row), rowSize);
    }
    return picture;
}

std::string frameName(double time)
{
    std::ostringstream text;
    text << time;
    return text.str();
}

}  // namespace

FrameRenderer::FrameRenderer(host::Plugin& plugin, const std::string& context,
                             const std::vector<std::pair<std::string, host::ParamValue>>& values, bool cudaEnabled)
    : plugin_(plugin), cudaEnabled_(cudaEnabled)
{
    try {
        instance_ = &plugin.createInstance(context);
    } catch (const std::exception& e) {
        throw ToolError(kExitFailed, "the effect refused to create an instance: " + std::string(e.what()));
    }
    for (const auto& value : values) instance_->setValue(value.first, value.second);
}

FrameRenderer::~FrameRenderer()
{
    plugin_.destroyInstance(*instance_);
}

Picture FrameRenderer::render(double time, const std::map<std::string, const Picture*>& inputs, int width, int height)
{
    for (const auto& clip : instance_->clips()) {
        if (clip->name() == kOfxImageEffectOutputClipName) continue;
        const auto input = inputs.find(clip->name());
        if (input != inputs.end()) {
            clip->setImage(toImage(*input->second));
        } else {
            clip->disconnect();
        }
    }
    auto output = std::make_shared<host::Image>(OfxRectI{0, 0, width, height});
    instance_->clip(kOfxImageEffectOutputClipName)->setImage(output);
    instance_->props().setDouble(kOfxImageEffectPropProjectSize, 0, width);
    instance_->props().setDouble(kOfxImageEffectPropProjectSize, 1, height);
    instance_->props().setDouble(kOfxImageEffectPropProjectExtent, 0, width);
    instance_->props().setDouble(kOfxImageEffectPropProjectExtent, 1, height);

    host::Host& host = plugin_.host();
    const size_t messagesBefore = host.messages().size();
    const size_t violationsBefore = host.violations().size();
    host::RenderRequest request;
    request.time = time;
    request.sequentialRender = true;
    request.cudaEnabled = cudaEnabled_;
    const host::RenderResult result = instance_->render(request);

    const std::vector<std::string> violations = host.violations();
    for (size_t i = violationsBefore; i < violations.size(); ++i) {
        std::cerr << "vitrel-render: warning: frame " << frameName(time) << ": " << violations[i] << '\n';
    }
    if (!host::succeeded(result.status)) {
        std::string why = host::statusName(result.status);
        const std::vector<host::HostMessage> messages = host.messages();
        for (size_t i = messagesBefore; i < messages.size(); ++i) why += "; " + messages[i].text;
        throw ToolError(kExitFailed, "the effect failed to render frame " + frameName(time) + " (" + why + ")");
    }
    return toPicture(*output);
}

}  // namespace tools
}  // namespace vitrel
