/*
 * Turns 1-based rows and columns into the 0-based cells of pcside's video layer and writes
 * characters in one shared attribute. That attribute holds until the next SetAttribute, so callers
 * choose it before drawing. Text and frames pass through Put, which drops cells off the screen,
 * while ClearScreen fills the screen directly.
 */
#include "transfer/screen_output.h"

#include <algorithm>
#include <utility>

#include "pcside/video.h"

namespace skelvor {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// Stays as the last caller left it; StatusMessage, for one, changes it.
uint8_t g_attribute = 7;

void Put(int row, int column, uint8_t character) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  pcside::video::putCell(column - 1, row - 1, {character, g_attribute});
}

struct FrameCharacters {
  uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

FrameCharacters CharactersOf(int style) {
  switch (style) {
    case 1:
      return {218, 196, 191, 179, 192, 217};
    case 2:
      return {201, 205, 187, 186, 200, 188};
    default:
      return {32, 32, 32, 32, 32, 32};
  }
}

void PutRow(int row, int left, uint8_t first, uint8_t middle, int width, uint8_t last) {
  Put(row, left, first);
  for (int i = 1; i <= width; ++i) Put(row, left + i, middle);
  Put(row, left + width + 1, last);
}

}  // namespace

void SetAttribute(uint8_t attribute) { g_attribute = attribute; }

uint8_t CurrentAttribute() { return g_attribute; }

void PutText(int row, int column, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) Put(row, column + static_cast<int>(i), static_cast<uint8_t>(text[i]));
}

void DrawFrame(int top, int left, int bottom, int right, int style) {
  if (left > right) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // Counts the cells between the corners: columns 60 to 79 give 18, which fill 61 to 78 and put
  // the right corner at 79. Corners in the same column would give -1, so the width is held at 0.
  int width = std::max(right - left - 1, 0);
  FrameCharacters c = CharactersOf(style);
  PutRow(top, left, c.topLeft, c.horizontal, width, c.topRight);
  for (int row = top + 1; row < bottom; ++row) PutRow(row, left, c.vertical, ' ', width, c.vertical);
  PutRow(bottom, left, c.bottomLeft, c.horizontal, width, c.bottomRight);
}

void ClearScreen() {
  pcside::video::fill(0, 0, kColumns - 1, kRows - 1, {' ', g_attribute});
  pcside::video::setCursor(0, 0);
}

void ParkCursor() { PlaceCursor(23, 1); }

void PlaceCursor(int row, int column) { pcside::video::setCursor(column - 1, row - 1); }

// Reads without Put's range test, so row and column must lie on the screen.
uint8_t CellCharacter(int row, int column) { return pcside::video::cell(column - 1, row - 1).character; }

uint8_t CellAttribute(int row, int column) { return pcside::video::cell(column - 1, row - 1).attribute; }

}  // namespace skelvor
