#pragma once

#include <string>

#include "overlays/OverlayBase.h"

namespace OFX {

// A vertical slider for one value from 0 to 1, standing at a fixed fraction
// of the image width and running over the middle 80% of its height.
class VSliderOverlay : public OverlayBase {
public:
    VSliderOverlay(ImageEffect* effect, const std::string& valueParam, float fixedX);

    bool draw(const DrawArgs& args) override;
    bool penMotion(const PenArgs& args) override;
    bool penDown(const PenArgs& args) override;
    bool penUp(const PenArgs& args) override;

private:
    double trackX() const { return imageWidth() * fixedX; }
    double trackBottom() const { return 0.1 * imageHeight(); }
    double trackTop() const { return 0.9 * imageHeight(); }

    OverlayParam<DoubleParam> value;
    float fixedX;
};

}  // namespace OFX
