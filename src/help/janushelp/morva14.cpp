#include "help/janushelp/morva14.h"

#include <array>
#include <string_view>

#include "help/cmdhelp/help_frame.h"
#include "help/janushelp/janus_pages.h"
#include "pcside/keyboard.h"
#include "toolkit/screen.h"

namespace help {
namespace {

constexpr std::array<std::string_view, kMenuRowCount> kMenuRows{
    "  1 - Adding a second floppy drive.   7 - <Future>",
    "  2 - AMouse help.                    8 - <Future>",
    "  3 - AutoBoot Volume help.           9 - <Future>",
    "  4 - Product List                    0 - Exit!",
    "  5 - Set up for a 3 1/2\" drive.",
    "  6 - Adding a second monitor.",
};

constexpr auto kHotLabels = std::to_array<HotLabel>({
    {4, 18, "1"}, {4, 19, "2"}, {4, 20, "3"}, {4, 21, "4"}, {4, 22, "5"}, {4, 23, "6"},
    {40, 18, "7"}, {40, 19, "8"}, {40, 20, "9"}, {40, 21, "0"},
});

constexpr auto kWelcomeLines = std::to_array<std::string_view>({
    "Welcome to the Tarvish",
    "Please press the number that corresponds to the area",
    "that you need help in.  Press 0 to leave.",
});

// The wait between two screens of a page, on the window's last row.
constexpr int kContinueRow = 15;

void showWelcome() {
  for (size_t i = 0; i < kWelcomeLines.size(); ++i)
    toolkit::WriteCentred(static_cast<int>(i) + 1, kWelcomeLines[i]);
  toolkit::DrawRule(5, 1, 78, false);
}

void showPage(const JanusPage& page) {
  for (size_t i = 0; i < page.screens.size(); ++i) {
    if (i > 0) toolkit::WaitForReturn(kContinueRow);
    BeginHelpPage(page.screens[i].title);
    WriteLines(page.screens[i].lines);
  }
}

}  // namespace

void Morva14Main() {
  StartHelpScreen();
  toolkit::WriteAt(38, 25, "MORVA V1.4");
  DrawMenuBlock(kMenuRows, kHotLabels);
  ShowHelpStatus("TARVISH   0 TO QUIT!");
  SetTextWindow();
  showWelcome();

  for (;;) {
    uint8_t key = pcside::keyboard::readKey();
    if (key == 0) {
      // An extended key is no menu key: its scan code is dropped, so that
      // ALT-B (scan code 48, the digit "0") does not end the program.
      pcside::keyboard::readKey();
      continue;
    }
    if (key == '0') return;
    if (const JanusPage* page = FindJanusPage(static_cast<char>(key))) showPage(*page);
  }
}

}  // namespace help
