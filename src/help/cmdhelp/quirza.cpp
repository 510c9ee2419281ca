/*
 * Runs the help mode as a loop over key presses. QuirzaMain draws the frame, the status text and
 * the welcome page once, then turns each key into a page number and shows that page, or reports a
 * wrong key if there is none. Only F1 ends the loop; ESC and Q show the page about quitting
 * instead. The menu and the status text must be drawn before SetTextWindow, because they lie
 * outside that window.
 */
#include "help/cmdhelp/quirza.h"

#include <array>
#include <string_view>

#include "help/cmdhelp/command_keys.h"
#include "help/cmdhelp/command_pages.h"
#include "help/cmdhelp/help_frame.h"
#include "pcside/console.h"
#include "pcside/keyboard.h"
#include "pcside/text.h"
#include "toolkit/screen.h"

namespace help {
namespace {

constexpr std::array<std::string_view, kMenuRowCount> kMenuRows{
    "FILE: Copy Backup Move Rename Delete Attr Print Read Edit Execute HexView",
    " DIR: Change Make Remove -Par =Prev \\Root",
    "DISK: Verify Copy Initialize                              F1-EXIT HELP",
    " JAN: Jlink ARead AWrite ATime AMouse SPACEBARReFresh",
    " SYS: Info Envir Shell F2Assist F3KeyHelp F4Relabel F6RegFiles F8All",
    "      DELBlankScreen ESCQuit QQuit ALT-(A-H)ChangeDrive F7RegFilesDirs",
};

// A label's column is its index in the row string plus 2, as the rows start in screen column 2:
// the "n" of "Rename" has index 25, so it stands in column 27. When a menu row changes, these
// positions must change with it.
constexpr auto kHotLabels = std::to_array<HotLabel>({
    {8, 18, "C"}, {13, 18, "B"}, {20, 18, "M"}, {27, 18, "n"}, {34, 18, "l"}, {39, 18, "A"},
    {44, 18, "P"}, {53, 18, "d"}, {55, 18, "E"}, {61, 18, "x"}, {68, 18, "H"},
    {12, 19, "g"}, {17, 19, "k"}, {23, 19, "o"}, {27, 19, "-"}, {32, 19, "="}, {38, 19, "\\"},
    {8, 20, "V"}, {18, 20, "y"}, {28, 20, "z"}, {60, 20, "F1"},
    {8, 21, "J"}, {15, 21, "R"}, {21, 21, "W"}, {28, 21, "T"}, {36, 21, "u"}, {40, 21, "SPACEBAR"},
    {10, 22, "f"}, {16, 22, "i"}, {19, 22, "S"}, {25, 22, "F2"}, {34, 22, "F3"}, {44, 22, "F4"},
    {54, 22, "F6"}, {65, 22, "F8"},
    {8, 23, "DEL"}, {23, 23, "ESC"}, {31, 23, "Q"}, {37, 23, "ALT-(A-H)"}, {58, 23, "F7"},
});

constexpr std::string_view kWelcomeTitle = "VARNOK V1.4           Help Utility V1.0";

constexpr auto kWelcomeLines = std::to_array<std::string_view>({
    "     Welcome to the new help utility for VARNOK V1.4.  VARNOK is an",
    "easy-to-use interface for the Janus utility programs supplied by",
    "Commodore-Amiga (TM).  This program is not designed to be a ",
    "replacement for the Janus Utilities.",
    "",
    "     At this point, you may press the letter of the command for",
    "which you need information.  For example, to learn more about",
    "the \"FILE COPY\" feature, press \"C\".  Instead of performing the",
    "command as usual, information about the command will be displayed.",
});

void showCommandPage(const CommandPage& page) {
  BeginHelpPage(page.title);
  WriteLines(FormatPageLines(page));
}

// Beside the title, in normal colours, with the bell; the page stays.
void reportWrongKey() {
  // Stays visible until the next page clears the window.
  toolkit::WriteAt(68, 1, "Wrong Key!");
  pcside::console::writeChar(7);
}

}  // namespace

void QuirzaMain() {
  StartHelpScreen();
  DrawMenuBlock(kMenuRows, kHotLabels);
  ShowHelpStatus("*** HELP MODE ***");
  SetTextWindow();
  BeginHelpPage(kWelcomeTitle);
  WriteLines(kWelcomeLines);

  for (;;) {
    uint8_t key = pcside::text::asciiUpper(pcside::keyboard::readKey());
    int page = 0;
    // An extended key takes two reads, first a 0 and then its scan code: F1 comes as 0 and 59.
    if (key == 0) {
      uint8_t scanCode = pcside::keyboard::readKey();
      if (scanCode == kExitScanCode) return;
      page = PageForScanCode(scanCode);
    } else {
      page = PageForCharacter(key);
    }
    // Page 0, as for "I" or a digit, gives nullptr here, and the page on screen is left as it is.
    if (const CommandPage* shown = FindCommandPage(page))
      showCommandPage(*shown);
    else
      reportWrongKey();
  }
}

}  // namespace help
