#include "InvertProcessor.h"

#include "FailureInjection.h"
#include "ofx/ImageEffect.h"

namespace sample {

InvertProcessor::InvertProcessor(OFX::ImageEffect& effect) : OFX::ImageProcessor(effect) {}

void InvertProcessor::multiThreadProcessImages(OfxRectI window)
{
    // Runs on the host's worker threads: a failure here must still reach the host as a status.
    maybeThrow("process");
    for (int y = window.y1; y < window.y2; ++y) {
        if (_effect.abort()) return;
        for (int x = window.x1; x < window.x2; ++x) {
            float* dst = static_cast<float*>(_dstImg->getPixelAddress(x, y));
            if (!dst) continue;
            const float* src = source_ ? static_cast<const float*>(source_->getPixelAddress(x, y)) : nullptr;
            const float in[4] = {src ? src[0] : 0.0f, src ? src[1] : 0.0f, src ? src[2] : 0.0f, src ? src[3] : 0.0f};
            for (int c = 0; c < 3; ++c) dst[c] = in[c] + amount_ * (1.0f - 2.0f * in[c]);
            dst[3] = in[3];
        }
    }
}

}  // namespace sample
