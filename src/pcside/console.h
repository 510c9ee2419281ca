// The screen library the programs write through: a text window, a current
// attribute, window-relative cursor positions, wrap and scroll.
//
// All texts are code page 437 bytes. Positions are 1-based.
#pragma once

#include <cstdint>
#include <string_view>

namespace pcside::console {

struct Window {
  int left, top, right, bottom;  // screen columns and rows, 1-based, inclusive
};

// Called once when a program starts: the full-screen window, and the
// attribute under the cursor as both the current and the start attribute.
void initialise();

// Chooses the active window (screen coordinates) and puts the cursor at its
// top-left corner. A rectangle off the screen or turned inside out is ignored.
void setWindow(int left, int top, int right, int bottom);
Window window();

// Moves the cursor inside the active window. A position outside it is
// refused: the cursor stays and the result is false.
bool gotoXY(int column, int row);
int whereX();  // window-relative
int whereY();

uint8_t textAttribute();
void setTextAttribute(uint8_t attribute);
uint8_t startAttribute();  // the attribute the screen had when the program started

// Writes at the cursor in the current attribute. Code 7 sounds the bell and
// writes nothing; 8 moves back; 10 moves down; 13 moves to the window's left
// edge. A character in the window's last column moves to the next row; below
// the bottom row the window scrolls up one row.
void write(std::string_view text);
void writeChar(uint8_t c);
void writeLine(std::string_view text = {});  // text, then CR LF

void clearScreen();     // the window, in the current attribute; cursor to its top-left
void clearToLineEnd();  // from the cursor to the window's right edge

void bell();

// DOS console output of a program (what it writes to standard output): at
// the cursor on the whole screen, keeping each cell's attribute unless an
// ANSI colour sequence has set one, scrolling the whole screen at the bottom.
void dosWrite(std::string_view bytes);
// The same, but a colour its ANSI sequences set lasts only for these bytes:
// afterwards DOS output is in the colour it was in before.
void dosWriteInPassingColour(std::string_view bytes);
// The attribute DOS output is written in now: the one an ANSI sequence set,
// else that of the cell at the cursor.
uint8_t dosOutputAttribute();

}  // namespace pcside::console
