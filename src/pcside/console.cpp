/*
 * Draws text on the machine's screen in two ways that share video's cursor. The first writes
 * inside a window, with the window and its colours kept in this process; the second is DOS console
 * output, which uses the whole screen and obeys escape sequences, with its colour and any
 * half-read sequence kept in the machine. Text goes through putChar or dosPut into the video
 * cells, and terminal::present follows once the whole piece is written. initialise takes the
 * starting colour from the cell under the cursor, so it belongs before the first window output.
 */
#include "pcside/console.h"

#include <string>
#include <vector>

#include "pcside/machine.h"
#include "pcside/terminal/terminal.h"
#include "pcside/video.h"

namespace pcside::console {
namespace {

// Counted from 1 with both ends included, while video counts from 0; hence the - 1 terms below.
Window g_window{1, 1, kColumns, kRows};
uint8_t g_attribute = 0x07;
uint8_t g_startAttribute = 0x07;

void newLine() {
  int row = video::cursorRow() + 1;
  // With a window bottom of 25, video's last row is 24, so a step to 25 scrolls the window and
  // stays on 24. The column is kept, since a line feed alone does not return the cursor.
  if (row > g_window.bottom - 1) {
    video::scrollUp(g_window.left - 1, g_window.top - 1, g_window.right - 1, g_window.bottom - 1,
                    g_attribute);
    row = g_window.bottom - 1;
  }
  video::setCursor(video::cursorColumn(), row);
}

void putChar(uint8_t c) {
  switch (c) {
    case 7:
      bell();
      return;
    case 8:
      if (video::cursorColumn() > g_window.left - 1)
        video::setCursor(video::cursorColumn() - 1, video::cursorRow());
      return;
    case 10:
      newLine();
      return;
    case 13:
      video::setCursor(g_window.left - 1, video::cursorRow());
      return;
    default:
      break;
  }
  int col = video::cursorColumn();
  int row = video::cursorRow();
  video::putCell(col, row, {c, g_attribute});
  // A character in the last column wraps at once, so filling the bottom right cell scrolls the
  // window.
  if (col + 1 > g_window.right - 1) {
    video::setCursor(g_window.left - 1, row);
    newLine();
  } else {
    video::setCursor(col + 1, row);
  }
}

}  // namespace

void initialise() {
  g_window = {1, 1, kColumns, kRows};
  g_attribute = video::cell(video::cursorColumn(), video::cursorRow()).attribute;
  g_startAttribute = g_attribute;
}

void setWindow(int left, int top, int right, int bottom) {
  // A window that does not fit the screen is ignored without telling the caller, and the old one
  // stays.
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom)
    return;
  g_window = {left, top, right, bottom};
  video::setCursor(left - 1, top - 1);
}

Window window() { return g_window; }

bool gotoXY(int column, int row) {
  if (column < 1 || row < 1 || column > g_window.right - g_window.left + 1 ||
      row > g_window.bottom - g_window.top + 1)
    return false;
  // In a window that starts at column 11, row 5, gotoXY(1, 1) puts video's cursor at 10, 4.
  video::setCursor(g_window.left - 1 + column - 1, g_window.top - 1 + row - 1);
  return true;
}

int whereX() { return video::cursorColumn() - (g_window.left - 1) + 1; }
int whereY() { return video::cursorRow() - (g_window.top - 1) + 1; }

uint8_t textAttribute() { return g_attribute; }
void setTextAttribute(uint8_t attribute) { g_attribute = attribute; }
uint8_t startAttribute() { return g_startAttribute; }

void write(std::string_view text) {
  for (char ch : text) putChar(static_cast<uint8_t>(ch));
  terminal::present();
}

void writeChar(uint8_t c) {
  putChar(c);
  terminal::present();
}

void writeLine(std::string_view text) {
  for (char ch : text) putChar(static_cast<uint8_t>(ch));
  putChar(13);
  putChar(10);
  terminal::present();
}

void clearScreen() {
  video::fill(g_window.left - 1, g_window.top - 1, g_window.right - 1, g_window.bottom - 1,
              {' ', g_attribute});
  video::setCursor(g_window.left - 1, g_window.top - 1);
  terminal::present();
}

void clearToLineEnd() {
  video::fill(video::cursorColumn(), video::cursorRow(), g_window.right - 1, video::cursorRow(),
              {' ', g_attribute});
}

void bell() {
  ++machine().bellCount;
  terminal::bell();
}

// ---- DOS console output -------------------------------------------------

namespace {

// ANSI foreground/background order to BIOS colour order.
constexpr uint8_t kAnsiToBios[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void dosNewLine() {
  int row = video::cursorRow() + 1;
  if (row >= kRows) {
    // A negative value means no console colour has been set; the new line then comes in as 0x07.
    int16_t a = machine().dosConsoleAttribute;
    video::scrollUp(0, 0, kColumns - 1, kRows - 1, a < 0 ? 0x07 : static_cast<uint8_t>(a));
    row = kRows - 1;
  }
  video::setCursor(video::cursorColumn(), row);
}

void applySgr(const std::vector<int>& params) {
  MachineState& m = machine();
  int attr = m.dosConsoleAttribute < 0 ? 0x07 : m.dosConsoleAttribute;
  std::vector<int> ps = params.empty() ? std::vector<int>{0} : params;
  // Parameters apply from left to right on one attribute: 0;1;31;40 goes through 0x07, 0x0F and
  // 0x0C and ends at 0x0C. 7 swaps the two colours but leaves the 0x88 bits where they are, so
  // 0x1E becomes 0x69.
  for (int p : ps) {
    if (p == 0) attr = 0x07;
    else if (p == 1) attr |= 0x08;
    else if (p == 22) attr &= ~0x08;
    else if (p == 5) attr |= 0x80;
    else if (p == 25) attr &= ~0x80;
    else if (p == 7) attr = (attr & 0x88) | ((attr & 0x07) << 4) | ((attr >> 4) & 0x07);
    else if (p >= 30 && p <= 37) attr = (attr & 0xF8) | kAnsiToBios[p - 30];
    else if (p == 39) attr = (attr & 0xF8) | 0x07;
    else if (p >= 40 && p <= 47) attr = (attr & 0x8F) | (kAnsiToBios[p - 40] << 4);
    else if (p == 49) attr = attr & 0x8F;
    else if (p >= 90 && p <= 97) attr = (attr & 0xF0) | 0x08 | kAnsiToBios[p - 90];
  }
  m.dosConsoleAttribute = static_cast<int16_t>(attr);
}

void dosPut(uint8_t c) {
  int col = video::cursorColumn();
  int row = video::cursorRow();
  switch (c) {
    case 7: bell(); return;
    case 8: if (col > 0) video::setCursor(col - 1, row); return;
    case 9: {
      // From column 10 the next stop is 16. From 75 it is 80, which the cursor never reaches
      // because dosPut wraps it to 0; the loop therefore stops at 79, and the extra blank below
      // fills that cell and wraps.
      int next = (col / 8 + 1) * 8;
      while (video::cursorColumn() < next && video::cursorColumn() < kColumns - 1) dosPut(' ');
      if (next >= kColumns) dosPut(' ');
      return;
    }
    case 10: dosNewLine(); return;
    case 13: video::setCursor(0, row); return;
    default: break;
  }
  int16_t a = machine().dosConsoleAttribute;
  // Until a colour is set, each character takes over the colour its cell already has.
  uint8_t attr = a < 0 ? video::cell(col, row).attribute : static_cast<uint8_t>(a);
  video::putCell(col, row, {c, attr});
  if (col + 1 >= kColumns) {
    video::setCursor(0, row);
    dosNewLine();
  } else {
    video::setCursor(col + 1, row);
  }
}

void runCsi(char final, const std::vector<int>& params) {
  // A missing or zero parameter takes the default, so a bare H goes home, and 5;10 with H goes to
  // row 4, column 9 as video counts.
  auto param = [&](size_t i, int def) { return i < params.size() && params[i] > 0 ? params[i] : def; };
  int16_t a = machine().dosConsoleAttribute;
  uint8_t fillAttr = a < 0 ? 0x07 : static_cast<uint8_t>(a);
  switch (final) {
    case 'm': applySgr(params); break;
    case 'H': case 'f':
      video::setCursor(std::min(param(1, 1), kColumns) - 1, std::min(param(0, 1), kRows) - 1);
      break;
    case 'J':
      video::fill(0, 0, kColumns - 1, kRows - 1, {' ', fillAttr});
      video::setCursor(0, 0);
      break;
    case 'K':
      video::fill(video::cursorColumn(), video::cursorRow(), kColumns - 1, video::cursorRow(),
                  {' ', fillAttr});
      break;
    case 'A': video::setCursor(video::cursorColumn(), std::max(0, video::cursorRow() - param(0, 1))); break;
    case 'B': video::setCursor(video::cursorColumn(), std::min(kRows - 1, video::cursorRow() + param(0, 1))); break;
    case 'C': video::setCursor(std::min(kColumns - 1, video::cursorColumn() + param(0, 1)), video::cursorRow()); break;
    case 'D': video::setCursor(std::max(0, video::cursorColumn() - param(0, 1)), video::cursorRow()); break;
    default: break;
  }
}

}  // namespace

void dosWriteInPassingColour(std::string_view bytes) {
  // The raw value is kept, negative included, so a colour that was unset is unset again
  // afterwards.
  int16_t before = machine().dosConsoleAttribute;
  dosWrite(bytes);
  machine().dosConsoleAttribute = before;
}

uint8_t dosOutputAttribute() {
  int16_t a = machine().dosConsoleAttribute;
  return a >= 0 ? static_cast<uint8_t>(a) : video::cell(video::cursorColumn(), video::cursorRow()).attribute;
}

void dosWrite(std::string_view bytes) {
  // The escape parser keeps its place in the machine, so a sequence split
  // across two writes (or two programs) still parses.
  MachineState& m = machine();
  uint8_t& state = m.ansiState[0];        // 0 text, 1 after ESC, 2 in CSI
  uint8_t& length = m.ansiState[1];       // bytes of the parameter text kept
  char* params = reinterpret_cast<char*>(&m.ansiState[2]);
  constexpr int kParamRoom = sizeof(m.ansiState) - 2;
  for (char ch : bytes) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (state == 0) {
      if (c == 27) state = 1;
      else dosPut(c);
    } else if (state == 1) {
      if (c == '[') {
        state = 2;
        length = 0;
      } else {
        state = 0;
      }
    } else {
      if ((c >= '0' && c <= '9') || c == ';') {
        // Characters beyond the room are dropped, which keeps a long sequence from running over
        // the end of ansiState.
        if (length < kParamRoom) params[length++] = static_cast<char>(c);
      } else if (c >= 0x40 && c <= 0x7E) {
        std::vector<int> values;
        std::string text(params, length);
        size_t start = 0;
        while (start <= text.size() && !text.empty()) {
          size_t end = text.find(';', start);
          std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
          // An empty piece counts as 0, so ";5" gives 0 and 5. Four digits at most keep std::stoi
          // from throwing on a number too large for int.
          values.push_back(piece.empty() ? 0 : std::stoi(piece.substr(0, 4)));
          if (end == std::string::npos) break;
          start = end + 1;
        }
        runCsi(static_cast<char>(c), values);
        state = 0;
      } else if (c == '?' || c == '=') {
        // private markers: accepted and ignored
      } else {
        state = 0;
      }
    }
  }
  terminal::present();
}

}  // namespace pcside::console
