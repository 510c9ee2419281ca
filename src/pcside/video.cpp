/*
 * Works directly on the machine's state: cells are character and attribute pairs in video memory,
 * and the cursor and mode are fields beside them. Each routine that writes cells or the cursor
 * ends in touch, which raises the serial and tells the terminal, so a new writer here must do the
 * same or its change may go unseen.
 */
#include "pcside/video.h"

#include "pcside/machine.h"
#include "pcside/terminal/terminal.h"

namespace pcside::video {
namespace {
// Two bytes per cell: column 3 of row 0 starts at offset 6. There is no range check, so callers
// pass only positions on the screen.
uint8_t* at(int column, int row) { return &machine().video[(row * kColumns + column) * 2]; }
// Every change goes out by itself: the presenter sends it with the next frame.
void touch() {
  ++machine().videoSerial;
  terminal::screenChanged();
}
}  // namespace

Cell cell(int column, int row) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return {' ', 7};
  const uint8_t* p = at(column, row);
  return {p[0], p[1]};
}

void putCell(int column, int row, Cell c) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
  uint8_t* p = at(column, row);
  p[0] = c.character;
  p[1] = c.attribute;
  touch();
}

int mode() { return machine().videoMode; }

void setMode(int m) {
  machine().videoMode = static_cast<uint8_t>(m);
  fill(0, 0, kColumns - 1, kRows - 1, {' ', 7});
  setCursor(0, 0);
  if (m == 7)
    setCursorType(12, 13);
  else
    setCursorType(6, 7);
}

int cursorColumn() { return machine().cursorColumn; }
int cursorRow() { return machine().cursorRow; }

void setCursor(int column, int row) {
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return;
  machine().cursorColumn = static_cast<uint8_t>(column);
  machine().cursorRow = static_cast<uint8_t>(row);
  touch();
}

uint8_t cursorStart() { return machine().cursorStart; }
uint8_t cursorEnd() { return machine().cursorEnd; }

void setCursorType(uint8_t start, uint8_t end) {
  machine().cursorStart = start;
  machine().cursorEnd = end;
  touch();
}

// Rows are copied from the top down so that each is read before it is overwritten: with top 2 and
// bottom 4, row 2 takes row 3, row 3 takes row 4, and row 4 is blanked. A one-row rectangle is
// just blanked.
void scrollUp(int left, int top, int right, int bottom, uint8_t attribute) {
  for (int row = top; row < bottom; ++row)
    for (int col = left; col <= right; ++col) {
      uint8_t* dst = at(col, row);
      const uint8_t* src = at(col, row + 1);
      dst[0] = src[0];
      dst[1] = src[1];
    }
  for (int col = left; col <= right; ++col) {
    uint8_t* p = at(col, bottom);
    p[0] = ' ';
    p[1] = attribute;
  }
  touch();
}

void fill(int left, int top, int right, int bottom, Cell c) {
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) {
      uint8_t* p = at(col, row);
      p[0] = c.character;
      p[1] = c.attribute;
    }
  touch();
}

uint64_t serial() { return machine().videoSerial; }

}  // namespace pcside::video
