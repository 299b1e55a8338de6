// The demo's height map: rounded capitals whose alpha outlines the glass.
//
// The letters are the bitmap font's cells, enlarged, blurred by a Gaussian of
// 0.3 cell and cut at 0.35: that rounds the outer corners, fills the inner
// ones and joins diagonal cells into strokes (two cells that touch at a corner
// cover 0.5 there). The blur of a square is
// a product of two error-function differences, so each pixel sums only the
// few cells near it, and the cut is scaled so that the edge is one pixel soft.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BitmapFont.h"
#include "DemoFrame.h"

namespace vitrel::demo {
namespace {

struct Cell {
    float left, top, size;
};

// The share of a Gaussian of deviation `sigma` at `x` that falls in [from, to].
float gaussianShare(float x, float from, float to, float sigma)
{
    const float scale = 1.0f / (sigma * std::sqrt(2.0f));
    return 0.5f * (std::erf((to - x) * scale) - std::erf((from - x) * scale));
}

}  // namespace

std::vector<float> makeHeightMap(int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    const int letters = static_cast<int>(std::strlen(heightMapWord));
    const float textColumns = static_cast<float>(letters * glyphAdvance - 1);
    // The word spans 80 % of the width, and at most 45 % of the height.
    const float cell = std::min(width * 0.8f / textColumns, height * 0.45f / glyphRows);
    const float left = (width - cell * textColumns) * 0.5f;
    const float top = (height - cell * glyphRows) * 0.5f;

    std::vector<Cell> cells;
    for (int i = 0; i < letters; ++i)
        for (int row = 0; row < glyphRows; ++row)
            for (int column = 0; column < glyphColumns; ++column)
                if (glyphCell(heightMapWord[i], column, row))
                    cells.push_back({left + (i * glyphAdvance + column) * cell, top + row * cell, cell});

    const float sigma = std::max(0.5f, cell * 0.3f);
    const float cut = 0.35f;
    const float reach = 3.0f * sigma;
    // About how steeply a straight edge's blur climbs per pixel at the cut.
    const float sharpen = sigma * std::sqrt(2.0f * 3.14159265f);
    std::vector<float> rgba(static_cast<size_t>(width) * height * 4, 0.0f);
    std::vector<Cell> rowCells;
    for (int y = 0; y < height; ++y) {
        const float py = y + 0.5f;
        rowCells.clear();
        for (const Cell& c : cells)
            if (py >= c.top - reach && py <= c.top + c.size + reach) rowCells.push_back(c);
        if (rowCells.empty()) continue;
        for (int x = 0; x < width; ++x) {
            const float px = x + 0.5f;
            float covered = 0.0f;
            for (const Cell& c : rowCells) {
                if (px < c.left - reach || px > c.left + c.size + reach) continue;
                covered +=
                    gaussianShare(px, c.left, c.left + c.size, sigma) * gaussianShare(py, c.top, c.top + c.size, sigma);
            }
            const float alpha = std::clamp(0.5f + (covered - cut) * sharpen, 0.0f, 1.0f);
            float* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = p[3] = alpha;
        }
    }
    return rgba;
}

}  // namespace vitrel::demo
