#pragma once

// Mixes each pixel of the source with its inverse (1 - rgb, alpha kept):
// amount 0 copies, amount 1 inverts. Float RGBA images in host memory;
// pixels outside the source read as transparent black.

#include "ofx/Image.h"
#include "ofx/ImageProcessor.h"

namespace sample {

class InvertProcessor : public OFX::ImageProcessor {
public:
    explicit InvertProcessor(OFX::ImageEffect& effect);

    void setSrcImg(const OFX::Image* source) { source_ = source; }
    void setAmount(double amount) { amount_ = static_cast<float>(amount); }

    void multiThreadProcessImages(OfxRectI window) override;

private:
    const OFX::Image* source_ = nullptr;
    float amount_ = 1.0f;
};

}  // namespace sample
