// The screen frame both help programs share: the menu block at the bottom,
// the status text on row 25 and the text window above the menu, in which
// each help page starts with a centred title and a rule.
//
// Texts are code page 437 byte strings. Positions are 1-based.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace help {

// One row of the menu block is written filled with blanks to this width, so
// the whole inside of the lower frame is in reverse colours.
constexpr int kMenuRowWidth = 78;
constexpr int kFirstMenuRow = 18;
constexpr int kMenuRowCount = 6;

// A highlighted part of a menu row, written again over itself in normal colours.
struct HotLabel {
  int column;
  int row;
  std::string_view text;
};

void SetNormalColours();   // light grey on black
void SetReverseColours();  // black on light grey

// Takes the attribute found under the cursor at start (blink cleared) and
// clears the whole screen in it.
void StartHelpScreen();

// The two frames, the six menu rows (rows 18 to 23) and the hot labels.
// Leaves normal colours in force.
void DrawMenuBlock(std::span<const std::string_view, kMenuRowCount> rows, std::span<const HotLabel> labels);

// The mode text at (1,25), over 35 blanks, in the colours in force.
void ShowHelpStatus(std::string_view text);

// Makes the text window (2,2)-(79,16) the active window.
void SetTextWindow();

// Clears the text window, centres the title on its row 1, rules its row 2 and
// leaves the cursor at window column 1, row 3.
void BeginHelpPage(std::string_view title);

// Writes lines at the cursor, each ended with a line end.
void WriteLines(std::span<const std::string> lines);
void WriteLines(std::span<const std::string_view> lines);

}  // namespace help
