/*
 * Draws text, frames and rules at given positions and sets colours and cursor shapes through the
 * console and BIOS layers. WaitForReturn prints through WriteCentred, which goes through WriteAt,
 * and the frame and rule routines share the same placing helper. Each of them holds a SavedCursor
 * while it draws, so the caller's own output carries on where it stood. SetColours works the other
 * way: the attribute it sets stays with the console after the call.
 */
#include "toolkit/screen.h"

#include <string>

#include "pcside/bios.h"
#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/keyboard.h"
#include "pcside/runtime.h"
#include "pcside/video.h"

namespace toolkit {
namespace {

namespace console = pcside::console;

struct FrameSet {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameSet kSingle{218, 191, 192, 217, 196, 179};
constexpr FrameSet kDouble{201, 187, 200, 188, 205, 186};

// The placing routines keep the cursor where the caller had it.
struct SavedCursor {
  // Read when the object is made and put back when it is destroyed, so it must be declared before
  // the first gotoXY of a routine.
  int column = pcside::video::cursorColumn();
  int row = pcside::video::cursorRow();
  ~SavedCursor() { pcside::video::setCursor(column, row); }
};

void writeAtCursorOrPlace(int column, int row, std::string_view text) {
  console::gotoXY(column, row);  // a refused position leaves the text at the cursor
  console::write(text);
}

// Start and end are scan lines of the character cell, which is taller on a monochrome display,
// hence two pairs. A mode letter other than 'M' takes the colour pair.
void setCursorShape(char mode, uint8_t monoStart, uint8_t monoEnd, uint8_t colourStart, uint8_t colourEnd) {
  if (mode == 'M')
    pcside::bios::setCursorType(monoStart, monoEnd);
  else
    pcside::bios::setCursorType(colourStart, colourEnd);
}

}  // namespace

void WriteAt(int column, int row, std::string_view text) {
  SavedCursor saved;
  writeAtCursorOrPlace(column, row, text);
}

void WriteCentred(int row, std::string_view text) {
  // Ten characters give c = 35 and fill columns 36 to 45. At 80 characters c is 0 and nothing is
  // written, so 79 is the longest text shown.
  int c = 40 - static_cast<int>(text.size()) / 2;
  if (c < 1) return;
  WriteAt(c + 1, row, text);
}

void DrawBox(int left, int top, int right, int bottom, bool isDouble) {
  const FrameSet& f = isDouble ? kDouble : kSingle;
  // Tested before the range check: a frame with swapped edges is skipped quietly, even off the
  // screen, and does not end the program.
  if (right < left || bottom < top) return;
  if (left < 1 || right > 80 || top < 1 || bottom > 25) {
    console::write("Row or Col value out of range ERROR: (1-80:col,1-25:row)");
    console::writeLine();
    pcside::halt(1);
  }
  SavedCursor saved;
  std::string run;
  auto edge = [&](uint8_t first, uint8_t last) {
    run.assign(1, static_cast<char>(first));
    // Columns 10 to 14 need three line characters between the corners. The test for zero keeps a
    // one-column frame from turning -1 into a huge size_t.
    run.append(static_cast<size_t>(right - left - 1 > 0 ? right - left - 1 : 0), static_cast<char>(f.horizontal));
    run += static_cast<char>(last);
  };
  edge(f.topLeft, f.topRight);
  writeAtCursorOrPlace(left, top, run);
  const std::string vertical(1, static_cast<char>(f.vertical));
  for (int row = top + 1; row <= bottom - 1; ++row) {
    writeAtCursorOrPlace(right, row, vertical);
    writeAtCursorOrPlace(left, row, vertical);
  }
  edge(f.bottomLeft, f.bottomRight);
  writeAtCursorOrPlace(left, bottom, run);
}

void DrawRule(int row, int left, int right, bool isDouble) {
  if (right < left || right > 80 || left < 1 || row < 1 || row > 25) return;
  SavedCursor saved;
  writeAtCursorOrPlace(left, row,
                       std::string(static_cast<size_t>(right - left + 1),
                                   static_cast<char>(isDouble ? kDouble.horizontal : kSingle.horizontal)));
}

void SetColours(int foreground, int background, char intensity) {
  uint8_t attr = console::textAttribute();
  switch (intensity) {
    case 'H': case 'h': attr |= 0x08; break;
    case 'L': case 'l': attr &= ~0x08; break;
    case 'N': case 'n': attr = console::startAttribute(); break;
    default: return;
  }
  // Only the three background bits change here. The foreground step then writes the low four bits,
  // and a foreground above 15 also sets the top bit: 14 on 1 gives 1Eh, 30 on 1 gives 9Eh.
  attr = static_cast<uint8_t>((attr & 0x8F) | ((background & 7) << 4));
  if (foreground > 15)
    attr = static_cast<uint8_t>((attr & 0x70) | 0x80 | (foreground & 15));
  else
    attr = static_cast<uint8_t>((attr & 0x70) | (foreground & 15));
  console::setTextAttribute(attr);
}

void WaitForReturn(int row) {
  WriteCentred(row, "Please Press \"RETURN\" To Continue...");
  while (pcside::keyboard::readKey() != 13) console::bell();
}

bool FileExists(std::string_view name) {
  pcside::dos::SearchRecord record{};
  return pcside::dos::findFirst(name, 22, record) == 0;
}

// Mode 7 is the monochrome text mode; every other mode counts as colour.
char DetectDisplayMode() { return pcside::bios::videoMode() == 7 ? 'M' : 'C'; }

void HideCursor(char) { pcside::bios::setCursorType(32, 32); }
void NormalCursor(char mode) { setCursorShape(mode, 12, 13, 6, 7); }
void BlockCursor(char mode) { setCursorShape(mode, 0, 13, 0, 7); }

}  // namespace toolkit
