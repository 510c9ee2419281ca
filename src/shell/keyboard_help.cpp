/*
 * Draws the F3 key summary in the list window and afterwards puts the directory list back.
 * ShowKeyboardHelp wraps KeyboardHelp, which returns with the list window still active, so the
 * wrapper clears that area, goes back to the full screen and redraws from the entries in memory.
 */
#include "shell/keyboard_help.h"

#include <array>
#include <string>

#include "pcside/console.h"
#include "shell/directory_list.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

struct HelpLine {
  const char* left;
  const char* middle;
  const char* right;
};

constexpr std::array<HelpLine, 14> kHelpLines = {{
    {"F1-VARNOK help", "A-set file Attributes", "O-remOve a directory"},
    {"F2-Janus help", "B-Backup a file", "P-Print a file"},
    {"F3-This screen", "C-Copy a file", "Q-Quit VARNOK"},
    {"F5-Configure", "D-reaD a text file", "R-aRead  (JANUS)"},
    {"F6-show regular files only", "E-Edit a text file", "S-envoke a DOS Shell"},
    {"F7-show reg files & dirs", "F-system inFo", "T-aTime  (JANUS)"},
    {"F8-show all files & dirs", "G-chanGe dir", "U-amoUse (JANUS)"},
    {"F9-unarc an ARC or ZIP file", "H-Hexview a file", "V-Verify a diskette"},
    {"F10-set file display pattern", "I-set envIronment", "W-aWrite (JANUS)"},
    {"DEL-blank the screen", "J-Jlink (JANUS)", "X-eXecute a program"},
    {"\"-\"-go to parent directory", "K-maKe a directory", "Y-diskette copY"},
    {"\"=\"-go to previous directory", "L-deLete a file", "Z-initialiZe a disk"},
    {"\"\\\"-go to root directory", "M-Move a file", "SPACE BAR-refresh list"},
    {"ESC-Quit VARNOK", "N-reName a file", "ALT-(A-H)-change drive"},
}};

// Pads but never cuts: with widths 31 and 24 the third column starts at column 56, and a longer
// text would push the rest of its row to the right.
std::string padded(const char* text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

}  // namespace

void KeyboardHelp() {
  ShowStatus("Displaying KeyBoard HELP!");
  // Selected only after ShowStatus, which writes relative to the active window, and before the
  // clear, which should hit the list area alone.
  SelectListWindow();
  pcside::console::clearScreen();
  for (const HelpLine& line : kHelpLines)
    pcside::console::writeLine(padded(line.left, 31) + padded(line.middle, 24) + line.right);
  toolkit::WaitForReturn(15);
}

void ShowKeyboardHelp() {
  KeyboardHelp();
  pcside::console::clearScreen();  // the list area, still the active window
  // Needed before the closing ShowStatus, or its text would land inside the list.
  SelectFullScreen();
  ReadDirectory(FilePattern, FindAttribute);  // RereadFlag is clear: drawn from memory
  ShowStatus("KeyBoard Help Terminated.");
}

}  // namespace varnok
