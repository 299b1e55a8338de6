/*
 * Drives one effect instance through frame renders. The constructor creates the instance for a
 * context and applies the parameter values once. Each render call connects the input pictures to
 * clips and, given a device, mirrors every clip image into device buffers. It then sets the
 * project size, asks the instance to render and turns the output image back into a picture. Host
 * messages and violations are counted before each render, so only those a frame produced are
 * reported. The destructor hands the instance back to the same plugin.
 */
#include "FrameRenderer.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>

#include "CudaDevice.h"
#include "ToolError.h"

namespace vitrel {
namespace tools {
namespace {

// OFX rows run bottom-up, the picture's top-down: file row r is OFX row height - 1 - r.
std::shared_ptr<host::Image> toImage(const Picture& picture)
{
    auto image = std::make_shared<host::Image>(OfxRectI{0, 0, picture.width, picture.height});
    // Bytes in one picture row: width times 4 floats, e.g. 1920 wide gives 30720 bytes. Copying
    // row by row lets the image's own row addressing decide where each row lands.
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

size_t bytesOf(const host::Image& image)
{
    // Sizes each device buffer: rowBytes times height covers the whole host image as laid out in
    // memory.
    return static_cast<size_t>(image.rowBytes()) * static_cast<size_t>(image.height());
}

std::string frameName(double time)
{
    // Streaming with default formatting prints time 12.0 as "12" and 12.5 as "12.5".
    std::ostringstream text;
    text << time;
    return text.str();
}

}  // namespace

FrameRenderer::FrameRenderer(host::Plugin& plugin, const std::string& context,
                             const std::vector<std::pair<std::string, host::ParamValue>>& values, gpu::Runtime* device)
    : plugin_(plugin), device_(device)
{
    try {
        // If this throws, the constructor does not complete, so the destructor never runs with a
        // null instance_.
        instance_ = &plugin.createInstance(context);
    } catch (const std::exception& e) {
        throw ToolError(kExitFailed, "the effect refused to create an instance: " + std::string(e.what()));
    }
    // Values are applied in the given order, before any render.
    for (const auto& value : values) instance_->setValue(value.first, value.second);
}

FrameRenderer::~FrameRenderer()
{
    plugin_.destroyInstance(*instance_);
}

Picture FrameRenderer::render(double time, const std::map<std::string, const Picture*>& inputs, int width, int height)
{
    // Every input clip is connected or disconnected on each call, so a clip fed in an earlier
    // frame does not keep that image when this frame's inputs lack it.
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
    // For a CUDA render every image of the frame gets a device copy.
    std::vector<std::unique_ptr<DeviceBuffer>> deviceImages;
    DeviceBuffer* deviceOutput = nullptr;
    if (device_) {
        for (const auto& clip : instance_->clips()) {
            const std::shared_ptr<host::Image> image = clip->imageAt(time);
            if (!image) continue;
            deviceImages.push_back(std::make_unique<DeviceBuffer>(*device_, bytesOf(*image)));
            deviceImages.back()->upload(image->data());
            image->deviceData = deviceImages.back()->data();
            // The output's buffer is remembered so its result can be downloaded after the render.
            if (image == output) deviceOutput = deviceImages.back().get();
        }
    }
    // Project size and extent follow the requested frame size on every call.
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
    request.cudaEnabled = device_ != nullptr;
    const host::RenderResult result = instance_->render(request);

    // Violations become warnings only; they do not fail the frame.
    const std::vector<std::string> violations = host.violations();
    for (size_t i = violationsBefore; i < violations.size(); ++i) {
        std::cerr << "vitrel-render: warning: frame " << frameName(time) << ": " << violations[i] << '\n';
    }
    if (!host::succeeded(result.status)) {
        std::string why = host::statusName(result.status);
        const std::vector<host::HostMessage> messages = host.messages();
        // Only messages posted during this render are appended, each after "; ".
        for (size_t i = messagesBefore; i < messages.size(); ++i) why += "; " + messages[i].text;
        throw ToolError(kExitFailed, "the effect failed to render frame " + frameName(time) + " (" + why + ")");
    }
    // An identity render is the host's copy in host memory; a rendered frame is on the device.
    if (deviceOutput && !result.identity) deviceOutput->download(output->data());
    return toPicture(*output);
}

}  // namespace tools
}  // namespace vitrel
