#pragma once

// An image in host memory as a host hands it to a plug-in: bottom-up rows,
// packed components, and a layout a test chooses (bounds anywhere, padded
// rows, negative row bytes). Guard bytes around the pixels reveal writes
// outside the image.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ofx/api/ofx_core.h"

namespace vitrel {
namespace host {

// Where a host keeps its images, when not in its own host memory: a GPU
// host hands device memory of its GPU API to the plug-in.
class PixelMemory {
public:
    virtual ~PixelMemory() = default;
    // Memory the host can also read and write directly (as a CPU emulation
    // of device memory allows); null when it cannot be had.
    virtual void* allocate(std::size_t bytes) = 0;
    virtual void release(void* block) = 0;
};

struct ImageLayout {
    int rowPaddingBytes = 0;        // extra bytes at the end of every row
    bool negativeRowBytes = false;  // rows stored top-down in memory
    // Null keeps the pixels in ordinary host memory. Must outlive the image.
    PixelMemory* memory = nullptr;
};

class Image {
public:
    Image(const OfxRectI& bounds, std::string components = "OfxImageComponentRGBA",
          std::string pixelDepth = "OfxBitDepthFloat", const ImageLayout& layout = ImageLayout());
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    const OfxRectI& bounds() const { return bounds_; }
    int width() const { return bounds_.x2 - bounds_.x1; }
    int height() const { return bounds_.y2 - bounds_.y1; }
    const std::string& components() const { return components_; }
    const std::string& pixelDepth() const { return pixelDepth_; }
    int componentCount() const { return componentCount_; }
    int bytesPerComponent() const { return bytesPerComponent_; }
    int bytesPerPixel() const { return componentCount_ * bytesPerComponent_; }
    int rowBytes() const { return rowBytes_; }

    // Address of pixel (bounds.x1, bounds.y1), as kOfxImagePropData carries it.
    void* data() { return pixelAddress(bounds_.x1, bounds_.y1); }
    void* pixelAddress(int x, int y);
    const void* pixelAddress(int x, int y) const;

    // Component values as floats (bytes and shorts normalised to 0..1).
    std::array<float, 4> pixel(int x, int y) const;
    void setPixel(int x, int y, const std::array<float, 4>& value);
    void fill(const std::array<float, 4>& value);

    // False when anything wrote outside the pixel rows.
    bool guardsIntact() const;

    double pixelAspectRatio = 1.0;
    std::string preMultiplication = "OfxImageAlphaPremultiplied";
    std::string field = "OfxFieldNone";
    std::string uniqueIdentifier;
    // Full region of definition in pixels; the bounds when left empty.
    OfxRectI regionOfDefinition{0, 0, 0, 0};
    // For a CUDA render: a copy of the pixel rows (same row bytes, no guard
    // bytes) in device memory, owned by the caller. The plug-in is then
    // handed this address instead of data().
    void* deviceData = nullptr;

private:
    float component(const unsigned char* at) const;
    void setComponent(unsigned char* at, float value);
    size_t offsetOf(int x, int y) const;

    OfxRectI bounds_;
    std::string components_;
    std::string pixelDepth_;
    int componentCount_ = 4;
    int bytesPerComponent_ = 4;
    int rowBytes_ = 0;
    // The pixel rows between two guard areas, in host memory or in the layout's memory.
    std::unique_ptr<unsigned char[], std::function<void(unsigned char*)>> storage_;
    std::size_t storageSize_ = 0;
};

}  // namespace host
}  // namespace vitrel
