/*
 * Pages text inside the list frame: a caller opens the view, writes its rows, shows the end line
 * and waits for a key, repeating until it closes the view. Rows go straight to video cells within
 * the active console window, so OpenViewer must run first and CloseViewer must restore the full
 * screen.
 */
#include "shell/commands/viewer_page.h"

#include <cstdint>

#include "pcside/console.h"
#include "pcside/keyboard.h"
#include "pcside/text.h"
#include "pcside/video.h"
#include "shell/directory_list.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

namespace console = pcside::console;

constexpr uint8_t kReturn = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kMarker = 1;

// The inside of the list frame.
constexpr int kLeft = 2, kTop = 2, kRight = 79, kBottom = 16;

std::string pageEndLine(const char* words, const std::string& fileName) {
  return std::string(1, static_cast<char>(kMarker)) + words + fileName + " " + static_cast<char>(kMarker);
}

}  // namespace

void OpenViewer(const std::string& fileName) {
  ShowStatus(fileName + " [\x11\xC4\xD9] [Q] [ESC] [T]...");
  console::setWindow(kLeft, kTop, kRight, kBottom);
  console::clearScreen();
}

void WriteViewerLine(int row, std::string_view text) {
  const console::Window w = console::window();
  const int width = w.right - w.left + 1;
  const int cells = (w.bottom - w.top + 1) * width;
  const uint8_t attribute = console::textAttribute();
  // In the 78-column window of 15 rows, row 14 starts at cell 1014 of 1170, so a 255-character
  // line shows its first 156 characters and fills row 15 too, where ShowPageEnd then writes.
  int at = (row - 1) * width;  // cell index within the window
  for (char c : text) {
    if (at >= cells) break;
    // The window's edges count from 1, the cell coordinates from 0.
    pcside::video::putCell(w.left - 1 + at % width, w.top - 1 + at / width,
                           {static_cast<uint8_t>(c), attribute});
    ++at;
  }
}

void ShowPageEnd(bool fileEnded, const std::string& fileName) {
  toolkit::WriteCentred(kViewerPageLines + 1,
                        pageEndLine(fileEnded ? " END OF FILE: " : " MORE OF FILE: ", fileName));
}

PageAction WaitForPageKey() {
  PageAction action;
  for (;;) {
    uint8_t code = pcside::keyboard::readKey();
    code = pcside::text::asciiUpper(code);
    if (code == kReturn) action = PageAction::Next;
    else if (code == 'T') action = PageAction::Top;
    else if (code == 'Q' || code == kEscape) action = PageAction::Leave;
    else {
      console::writeChar(7);
      continue;
    }
    break;
  }
  console::clearScreen();
  return action;
}

void CloseViewer(const std::string& statusText) {
  SelectFullScreen();
  ReadDirectory(FilePattern, FindAttribute);
  // Last, because ReadDirectory writes its own range on the status line.
  ShowStatus(statusText);
}

}  // namespace varnok
