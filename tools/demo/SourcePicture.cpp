// The demo's source picture: a test chart whose straight lines, rings and
// small text show how the glass bends what lies behind it.

#include <algorithm>
#include <cmath>
#include <string>

#include "BitmapFont.h"
#include "DemoFrame.h"

namespace vitrel::demo {
namespace {

// A linear RGB colour without alpha; pictures stay opaque because nothing writes the alpha
// channel.
struct Colour {
    float r, g, b;
};

// Linear interpolation with t left unclamped: t 0 gives a and t 1 gives b.
Colour mix(Colour a, Colour b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The hue wraps through floor, so 1.25 acts as 0.25. For example, hue 0 at full saturation and
// value gives red k 5 (1), green k 3 (0) and blue k 1 (0): pure red.
Colour hsv(float hue, float saturation, float value)
{
    const float h = (hue - std::floor(hue)) * 6.0f;
    auto channel = [&](float offset) {
        const float k = std::fmod(offset + h, 6.0f);
        return value - value * saturation * std::clamp(std::min(k, 4.0f - k), 0.0f, 1.0f);
    };
    return {channel(5.0f), channel(3.0f), channel(1.0f)};
}

class Canvas {
public:
    // Every channel starts at 1, so the canvas begins white and opaque, and set never changes
    // alpha.
    Canvas(int width, int height) : width(width), height(height), pixels(static_cast<size_t>(width) * height * 4, 1.0f)
    {}

    void set(int x, int y, Colour c, float coverage = 1.0f)
    {
        // Pixels outside the frame are dropped, so shapes may extend past the edges.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        float* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        // Coverage blends with what is already there; 1 replaces the pixel and 0.5 averages with
        // it.
        const Colour blended = mix({p[0], p[1], p[2]}, c, coverage);
        p[0] = blended.r;
        p[1] = blended.g;
        p[2] = blended.b;
    }

    // Text with its top-left corner at (x, y), each glyph cell `cell` pixels square.
    void text(const std::string& line, int x, int y, int cell, Colour c)
    {
        for (size_t i = 0; i < line.size(); ++i) {
            // Each character advances glyphAdvance cells, one blank column more than the glyph's
            // width.
            const int left = x + static_cast<int>(i) * glyphAdvance * cell;
            for (int row = 0; row < glyphRows; ++row)
                for (int column = 0; column < glyphColumns; ++column)
                    if (glyphCell(line[i], column, row)) fill(left + column * cell, y + row * cell, cell, cell, c);
        }
    }

    // Text centred horizontally on the frame, in cells of at most `cell`
    // pixels and small enough to fit 90 % of the width.
    void centredText(const std::string& line, int y, int cell, Colour c)
    {
        // The width leaves out the last character's trailing blank column, e.g. 5 characters give
        // 29 columns. The cell shrinks to fit 90 % of the frame but never below 1 pixel, even if
        // the text then overflows.
        const int columns = static_cast<int>(line.size()) * glyphAdvance - 1;
        cell = std::max(1, std::min(cell, width * 9 / 10 / columns));
        text(line, (width - columns * cell) / 2, y, cell, c);
    }

    void fill(int x, int y, int w, int h, Colour c)
    {
        // Loop bounds are clipped to the canvas, so set only ever sees pixels inside it.
        for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
            for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) set(i, j, c);
    }

    const int width;
    const int height;
    std::vector<float> pixels;
};

void drawBackground(Canvas& canvas)
{
    const float w = static_cast<float>(canvas.width);
    const float h = static_cast<float>(canvas.height);
    // Grid lines fall every eighteenth of the height, at least 4 pixels apart. Line thickness
    // scales with height and is at least 1 pixel.
    const float spacing = std::max(4.0f, h / 18.0f);
    const float thin = std::max(1.0f, h / 540.0f);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            // The hue moves with both x and y, and brightness falls from 0.9 at the top to 0.45 at
            // the bottom.
            Colour c = hsv(fx / w * 0.85f + 0.55f * fy / h, 0.65f, 0.9f - 0.45f * fy / h);
            // Grid: thin light lines, every fourth one dark and wider.
            const float gx = std::fmod(fx, spacing), gy = std::fmod(fy, spacing);
            const int column = static_cast<int>(fx / spacing), row = static_cast<int>(fy / spacing);
            if (gx < thin || gy < thin) c = mix(c, {1, 1, 1}, 0.75f);
            // Checked after the light lines, so on every fourth row or column the dark, doubled
            // line wins.
            if ((column % 4 == 0 && gx < 2.0f * thin) || (row % 4 == 0 && gy < 2.0f * thin)) c = {0.05f, 0.05f, 0.08f};
            canvas.set(x, y, c);
        }
    }
}

void drawBarsAndRamp(Canvas& canvas)
{
    const Colour bars[] = {{0.9f, 0.9f, 0.9f}, {0.9f, 0.9f, 0.1f}, {0.1f, 0.9f, 0.9f}, {0.1f, 0.9f, 0.1f},
                           {0.9f, 0.1f, 0.9f}, {0.9f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.9f}};
    // The bars fill the top ninth. Integer edges width*i/count tile the width with no gaps, e.g.
    // width 100 gives 0, 14, 28, 42, 57, 71, 85, 100.
    const int barHeight = canvas.height / 9;
    const int count = static_cast<int>(std::size(bars));
    for (int i = 0; i < count; ++i) {
        const int left = canvas.width * i / count;
        canvas.fill(left, 0, canvas.width * (i + 1) / count - left, barHeight, bars[i]);
    }
    // The ramp fills the bottom twelfth, one column per pixel, with grey taken at pixel centres
    // from just above 0 on the left to just below 1 on the right.
    const int rampTop = canvas.height - canvas.height / 12;
    for (int x = 0; x < canvas.width; ++x) {
        const float grey = (static_cast<float>(x) + 0.5f) / static_cast<float>(canvas.width);
        canvas.fill(x, rampTop, 1, canvas.height - rampTop, {grey, grey, grey});
    }
}

// Concentric rings left and right of the middle, anti-aliased.
void drawRings(Canvas& canvas)
{
    const float radius = canvas.height * 0.22f;
    const float ring = std::max(1.5f, canvas.height / 160.0f);
    const float centres[][2] = {{canvas.width * 0.16f, canvas.height * 0.52f},
                                {canvas.width * 0.84f, canvas.height * 0.52f}};
    for (const auto& centre : centres) {
        // The bounding box is padded by 2 pixels so the anti-aliased outer edge is not cut off;
        // set drops anything off the canvas.
        for (int y = static_cast<int>(centre[1] - radius) - 2; y <= static_cast<int>(centre[1] + radius) + 2; ++y) {
            for (int x = static_cast<int>(centre[0] - radius) - 2; x <= static_cast<int>(centre[0] + radius) + 2; ++x) {
                const float d = std::hypot(x + 0.5f - centre[0], y + 0.5f - centre[1]);
                if (d > radius + 1.0f) continue;
                const float period = radius / 6.0f;
                // fromLine is the distance to the nearest ring, spaced a sixth of the radius
                // apart. Coverage is 1 within half a ring width and fades to 0 over one pixel.
                const float fromLine = std::fabs(std::fmod(d + period * 0.5f, period) - period * 0.5f);
                const float coverage = std::clamp(ring * 0.5f + 0.5f - fromLine, 0.0f, 1.0f);
                canvas.set(x, y, {1.0f, 0.97f, 0.85f}, coverage);
            }
        }
    }
}

void drawText(Canvas& canvas)
{
    // Both cell sizes scale with height and are at least 1 pixel.
    const int large = std::max(1, canvas.height / 60);
    const int small = std::max(1, canvas.height / 200);
    const Colour ink = {0.02f, 0.02f, 0.05f};
    const Colour paper = {1.0f, 1.0f, 1.0f};
    // The title sits just below the colour bars.
    canvas.centredText("VITREL GLASS TEST CHART", canvas.height / 9 + large * 3, large, paper);
    const std::string pangram = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 ";
    const int lineHeight = (glyphRows + 3) * small;
    const int top = canvas.height * 3 / 10;
    // Lines of text fill the band from 30 % to 75 % of the height.
    for (int line = 0; top + line * lineHeight < canvas.height * 3 / 4; ++line) {
        // Each line shifted a little, alternating ink, so that letters do not line up in columns.
        std::string text;
        // The pangram repeats until the line is 60 characters wider than the frame, so trimming up
        // to one pangram's length from the front still leaves enough text to cross the frame.
        while (static_cast<int>(text.size()) * glyphAdvance * small < canvas.width + glyphAdvance * small * 60)
            text += pangram;
        // Line n drops its first n*7 characters modulo the pangram length; odd lines use ink and
        // even lines paper.
        canvas.text(text.substr(static_cast<size_t>(line * 7) % pangram.size()), small * 2, top + line * lineHeight,
                    small, line % 2 ? ink : paper);
    }
    // The footer sits just above the grey ramp. For large 1, large*2/3 is 0, and centredText
    // raises it to 1.
    canvas.centredText("ORVANE VFX - 1.0", canvas.height - canvas.height / 12 - large * 7, large * 2 / 3, ink);
}

}  // namespace

// Non-positive sizes give an empty vector. Layers are drawn in order: the bars and ramp cover the
// background, the rings blend over both, and the text goes on top.
std::vector<float> makeSourcePicture(int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    Canvas canvas(width, height);
    drawBackground(canvas);
    drawBarsAndRamp(canvas);
    drawRings(canvas);
    drawText(canvas);
    return std::move(canvas.pixels);
}

}  // namespace vitrel::demo
