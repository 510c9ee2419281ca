/*
 * Draws the parts of the help screen through the toolkit and console calls. DrawMenuBlock and
 * ShowHelpStatus work with whole-screen positions, so they must run before SetTextWindow; from
 * then on positions count from the window's corner, and BeginHelpPage clears only the window.
 * WriteLines goes on from wherever the cursor stands, which is row 3 after BeginHelpPage.
 */
#include "help/cmdhelp/help_frame.h"

#include "pcside/console.h"
#include "toolkit/screen.h"

namespace help {
namespace console = pcside::console;

namespace {
constexpr int kStatusRow = 25;
constexpr int kStatusWidth = 35;
constexpr int kRuleWidth = 78;
}  // namespace

void SetNormalColours() { toolkit::SetColours(7, 0, 'H'); }
void SetReverseColours() { toolkit::SetColours(0, 7, 'H'); }

void StartHelpScreen() {
  console::setTextAttribute(static_cast<uint8_t>(console::startAttribute() & 0x7F));
  console::clearScreen();
}

void DrawMenuBlock(std::span<const std::string_view, kMenuRowCount> rows, std::span<const HotLabel> labels) {
  toolkit::DrawBox(1, 1, 80, 17, false);
  SetReverseColours();
  toolkit::DrawBox(1, 17, 80, 24, false);
  for (int i = 0; i < kMenuRowCount; ++i) {
    std::string row(rows[i].substr(0, kMenuRowWidth));
    row.resize(kMenuRowWidth, ' ');
    toolkit::WriteAt(2, kFirstMenuRow + i, row);
  }
  // The labels have to come after the rows, which would otherwise overwrite them.
  SetNormalColours();
  for (const HotLabel& label : labels) toolkit::WriteAt(label.column, label.row, label.text);
}

void ShowHelpStatus(std::string_view text) {
  // Blanks go first so that a shorter text leaves nothing of a longer one behind.
  toolkit::WriteAt(1, kStatusRow, std::string(kStatusWidth, ' '));
  toolkit::WriteAt(1, kStatusRow, text);
}

void SetTextWindow() { console::setWindow(2, 2, 79, 16); }

void BeginHelpPage(std::string_view title) {
  console::clearScreen();
  toolkit::WriteCentred(1, title);
  toolkit::DrawRule(2, 1, kRuleWidth, false);
  console::gotoXY(1, 3);
}

void WriteLines(std::span<const std::string> lines) {
  for (const std::string& line : lines) console::writeLine(line);
}

void WriteLines(std::span<const std::string_view> lines) {
  for (std::string_view line : lines) console::writeLine(line);
}

}  // namespace help
