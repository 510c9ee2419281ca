// The transfer program's screen layer: text in the current attribute,
// frames, the cursor's parking place, and reading cells back. Rows and
// columns are 1-based screen positions (1-25, 1-80); texts are code page 437.
#pragma once

#include <cstdint>
#include <string_view>

namespace skelvor {

void SetAttribute(uint8_t attribute);
uint8_t CurrentAttribute();

// Writes from (row, column) to the right; never wraps or scrolls, cells past
// column 80 are dropped.
void PutText(int row, int column, std::string_view text);

// Style 2: double lines, 1: single lines, anything else: blanks. The inside
// is always blanked; swapped corners give the same frame.
void DrawFrame(int top, int left, int bottom, int right, int style);

// The whole screen blank in the current attribute, cursor top-left.
void ClearScreen();

// The cursor to row 23, column 1, where started programs write.
void ParkCursor();
void PlaceCursor(int row, int column);

uint8_t CellCharacter(int row, int column);
uint8_t CellAttribute(int row, int column);

}  // namespace skelvor
