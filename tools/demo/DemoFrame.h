#pragma once
// The built-in demo frame: a colourful test chart to look through the glass,
// and a height map whose alpha outlines the glass as rounded lettering. Both
// are drawn for any size, in proportion to it.
//
// Images are width x height x 4 floats, RGBA, rows top-down (the first row is
// the top of the picture), values in [0, 1]. A caller that hands them to an
// OFX host flips the rows: OFX images count rows from the bottom.

#include <vector>

namespace vitrel::demo {

// Hue sweep with grid lines, colour bars, a grey ramp, rings and lines of text.
// Opaque.
std::vector<float> makeSourcePicture(int width, int height);

// The word "VITREL" in rounded capitals across the middle of the frame: alpha
// 1 inside the letters, 0 outside, with a one-pixel soft edge; the colour
// channels repeat the alpha.
std::vector<float> makeHeightMap(int width, int height);

// The word the height map spells.
inline constexpr const char* heightMapWord = "VITREL";

// One parameter of the glass effect as the demo sets it: a number for float,
// int, choice (option index) and bool (0 or 1) parameters, three for colours.
struct DemoSetting {
    const char* name;
    std::vector<double> value;
};

// The demo's look, with every feature on: bevel with ripples, noise
// imperfections, frost, chromatic aberration and two lights. Parameters not
// listed keep their defaults.
// scripts/run.sh and the README spell out the same settings on the command line.
const std::vector<DemoSetting>& demoSettings();

}  // namespace vitrel::demo
