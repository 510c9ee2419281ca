// The text buffer and the BIOS video services over the machine's video memory.
#pragma once

#include <cstdint>

namespace pcside::video {

struct Cell {
  uint8_t character;
  uint8_t attribute;
};

// Columns and rows here are 0-based screen positions.
Cell cell(int column, int row);
void putCell(int column, int row, Cell c);

int mode();                       // 3 or 7
void setMode(int mode);           // also clears the screen

int cursorColumn();
int cursorRow();
void setCursor(int column, int row);

uint8_t cursorStart();
uint8_t cursorEnd();
void setCursorType(uint8_t start, uint8_t end);

// Scrolls the rectangle (inclusive, 0-based) up by one line, filling the new
// bottom line with blanks in the given attribute.
void scrollUp(int left, int top, int right, int bottom, uint8_t attribute);
void fill(int left, int top, int right, int bottom, Cell c);

// Changes whenever a cell or the cursor changes; presenters compare it.
// Every change is presented without the program asking: within a frame
// interval, or at once when the program waits for a key or starts a child.
uint64_t serial();

}  // namespace pcside::video
