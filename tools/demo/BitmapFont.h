#pragma once
// A 5 x 7 bitmap font for the demo frame's lettering.

namespace vitrel::demo {

constexpr int glyphColumns = 5;
constexpr int glyphRows = 7;
// Glyph cells plus one blank column between characters.
constexpr int glyphAdvance = glyphColumns + 1;

// Whether the cell (column, row) of the character's glyph is ink; row 0 is the
// top. Lower-case letters use the capitals; other characters are blank.
bool glyphCell(char character, int column, int row);

}  // namespace vitrel::demo
