// The shell's low-level keyboard and direct-video routines and its one-line
// field editor, through which every typed answer is entered.
//
// Display-mode letters are 'M' (monochrome) or 'C' (colour), as
// DetectDisplayMode gives them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// The class ReadEditKey gives a key.
enum EditCodes : int {
  kEditNone = 0,         // no key read yet
  // 1 to 10: F1 to F10
  kEditReturn = 11,
  kEditTab = 12,
  kEditShiftTab = 13,
  kEditBackspace = 14,
  kEditUp = 15,
  kEditDown = 16,
  kEditRight = 17,
  kEditLeft = 18,
  kEditDelete = 19,
  kEditInsert = 20,
  kEditHome = 21,
  kEditEscape = 22,
  kEditEnd = 23,
  kEditPrintable = 24,   // 33 to 44, 47, 58 to 254
  kEditDigit = 25,       // 48 to 57, minus, full stop
  kEditSpace = 26,
  kEditPageUp = 27,
  kEditPageDown = 28,
  kEditUnknown = 29,     // any other key: control codes, 255, unlisted extended keys
};

// The class of the last key ReadEditKey read; kept for the whole run.
extern int EditCode;

struct EditKey {
  bool extended;  // the key came as 0 and a second code
  uint8_t code;   // the character, or the scan code of an extended key
};

// Sets the "before" cursor shape, reads one key without echo, classifies it
// into EditCode and sets the "after" shape. Shapes: 'B' block, 'S' normal,
// 'O' hidden; any other letter leaves the shape alone.
EditKey ReadEditKey(char shapeBefore, char shapeAfter, char mode);

// Writes the text straight into the video buffer at a screen position (not
// window-relative), in background * 16 + foreground; the cursor stays.
void WriteDirect(int column, int row, std::string_view text, int foreground, int background, char mode);

// Puts the cursor at a window-relative position; columns beyond 80 wrap onto
// the following rows.
void PlaceCursor(int column, int row);

// Edits the text in place in a field of `width` columns at (column, row),
// holding at most maxLength characters, the unused tail shown as `fill`.
// RETURN, ESC, TAB, Up, Down, PgUp, PgDn, F1-F10, Left at the first position
// and Right past the end all end the edit and keep the text; trailing fill
// characters are removed. Leaves the normal cursor shape.
void EditField(std::string& text, int width, int maxLength, int column, int row, char fill, char mode);

}  // namespace toolkit
