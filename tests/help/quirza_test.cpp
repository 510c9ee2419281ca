// QUIRZA as a whole: the help-mode screen, the key tables, wrong keys and
// the end on F1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/cmdhelp/quirza.h"
#include "help_screen.h"
#include "pcside/cp437.h"
#include "pcside/video.h"

namespace {

using helptest::placed;
using helptest::windowRow;
using helptest::windowText;
using testsupport::screenAttribute;
using testsupport::screenAttributes;
using testsupport::screenRow;
using testsupport::screenText;

// Runs QuirzaMain on the given machine with the scripted keys and returns the exit code: 0 when F1
// ended the program, 124 when the script ran out first. The screen and the bell count stay
// readable afterwards, so the tests check them once this has returned.
int runQuirza(testsupport::TestMachine& m, const std::string& keys) {
  return helptest::run(m, keys, help::QuirzaMain);
}

// Fills with blanks to 78 characters, the width between the frame sides (columns 2 to 79). Longer
// text would be cut there.
std::string padded(const std::string& text) {
  std::string s = text;
  s.resize(78, ' ');
  return s;
}

TEST(QuirzaScreen, DrawsTheHelpModeMenuBlockAndWelcome) {
  testsupport::TestMachine m;
  // The start attribute is what lies under the cursor, without its blink bit.
  pcside::video::putCell(pcside::video::cursorColumn(), pcside::video::cursorRow(), {' ', 0x9E});
  // The cell must be written before the run, because the program picks up its start attribute from
  // the screen it finds.
  ASSERT_EQ(0, runQuirza(m, "<F1>"));

  // Upper frame in the start attribute; the lower frame shares row 17.
  EXPECT_EQ("\xDA" + std::string(78, '\xC4') + "\xBF", screenRow(1));
  // 0x9E without bit 0x80 is 0x1E.
  EXPECT_EQ(0x1E, screenAttribute(1, 1));
  EXPECT_EQ(0x1E, screenAttribute(80, 10));
  EXPECT_EQ("\xB3", screenText(1, 10, 1));
  // Row 17 has the upper corners of the menu block, so the upper frame shows no bottom edge of its
  // own.
  EXPECT_EQ("\xDA" + std::string(78, '\xC4') + "\xBF", screenRow(17));
  EXPECT_EQ(0x70, screenAttribute(1, 17));
  EXPECT_EQ("\xC0" + std::string(78, '\xC4') + "\xD9", screenRow(24));
  EXPECT_EQ(0x70, screenAttribute(80, 24));
  // Row 25 beyond the status text was cleared in the start attribute.
  EXPECT_EQ(0x1E, screenAttribute(60, 25));

  const std::vector<std::string> menu = {
      "FILE: Copy Backup Move Rename Delete Attr Print Read Edit Execute HexView",
      " DIR: Change Make Remove -Par =Prev \\Root",
      "DISK: Verify Copy Initialize                              F1-EXIT HELP",
      " JAN: Jlink ARead AWrite ATime AMouse SPACEBARReFresh",
      " SYS: Info Envir Shell F2Assist F3KeyHelp F4Relabel F6RegFiles F8All",
      "      DELBlankScreen ESCQuit QQuit ALT-(A-H)ChangeDrive F7RegFilesDirs",
  };
  // A stretch of menu text expected in the normal attribute. Column and row count from 1 on the
  // whole screen, not within the block.
  struct Label {
    int column, row;
    std::string text;
  };
  const std::vector<Label> labels = {
      {8, 18, "C"}, {13, 18, "B"}, {20, 18, "M"}, {27, 18, "n"}, {34, 18, "l"}, {39, 18, "A"},
      {44, 18, "P"}, {53, 18, "d"}, {55, 18, "E"}, {61, 18, "x"}, {68, 18, "H"},
      {12, 19, "g"}, {17, 19, "k"}, {23, 19, "o"}, {27, 19, "-"}, {32, 19, "="}, {38, 19, "\\"},
      {8, 20, "V"}, {18, 20, "y"}, {28, 20, "z"}, {60, 20, "F1"},
      {8, 21, "J"}, {15, 21, "R"}, {21, 21, "W"}, {28, 21, "T"}, {36, 21, "u"}, {40, 21, "SPACEBAR"},
      {10, 22, "f"}, {16, 22, "i"}, {19, 22, "S"}, {25, 22, "F2"}, {34, 22, "F3"}, {44, 22, "F4"},
      {54, 22, "F6"}, {65, 22, "F8"},
      {8, 23, "DEL"}, {23, 23, "ESC"}, {31, 23, "Q"}, {37, 23, "ALT-(A-H)"}, {58, 23, "F7"},
  };
  // The expected attributes of each menu row: reverse, with the labels normal.
  std::vector<std::string> attributes(6);
  // Each cell takes two hex digits, so a row of 78 cells becomes a string of 156 characters.
  for (auto& a : attributes)
    for (int i = 0; i < 78; ++i) a += "70";
  // Column 2 is the first cell of a row string, and each cell is two characters wide. The "C" at
  // column 8, row 18 therefore replaces the two characters at offset (8 - 2) * 2 = 12 in the first
  // string.
  for (const Label& l : labels)
    for (size_t i = 0; i < l.text.size(); ++i)
      attributes[static_cast<size_t>(l.row - 18)].replace((static_cast<size_t>(l.column) - 2 + i) * 2, 2, "07");
  for (int row = 18; row <= 23; ++row) {
    EXPECT_EQ(padded(menu[static_cast<size_t>(row - 18)]), screenText(2, row, 78)) << "row " << row;
    EXPECT_EQ(attributes[static_cast<size_t>(row - 18)], screenAttributes(2, row, 78)) << "row " << row;
  }
  // Checks the label table itself against the screen, so a wrong column there shows up as wrong
  // text and not just as an attribute mismatch.
  for (const Label& l : labels) EXPECT_EQ(l.text, screenText(l.column, l.row, static_cast<int>(l.text.size())));

  // The status text has 17 characters, so 18 blanks must follow it up to column 35.
  EXPECT_EQ(padded("*** HELP MODE ***").substr(0, 35), screenText(1, 25, 35));
  EXPECT_EQ("070707", screenAttributes(1, 25, 3));

  // The welcome page, in normal colours.
  EXPECT_EQ(placed(22, "VARNOK V1.4           Help Utility V1.0"), windowRow(1));
  EXPECT_EQ(helptest::rule(), windowRow(2));
  const std::vector<std::string> welcome = {
      "     Welcome to the new help utility for VARNOK V1.4.  VARNOK is an",
      "easy-to-use interface for the Janus utility programs supplied by",
      "Commodore-Amiga (TM).  This program is not designed to be a ",
      "replacement for the Janus Utilities.",
      "",
      "     At this point, you may press the letter of the command for",
      "which you need information.  For example, to learn more about",
      "the \"FILE COPY\" feature, press \"C\".  Instead of performing the",
      "command as usual, information about the command will be displayed.",
  };
  // The nine lines fill window rows 3 to 11, which leaves rows 12 to 15 to be blank.
  for (size_t i = 0; i < welcome.size(); ++i)
    EXPECT_EQ(placed(1, welcome[i]), windowRow(static_cast<int>(i) + 3)) << "window row " << i + 3;
  for (int row = 12; row <= 15; ++row) EXPECT_TRUE(helptest::blankRow(row));
  // Opposite corners of the text window: its column 1, row 1 is screen column 2, row 2, and its
  // last row, 15, is screen row 16.
  EXPECT_EQ(0x07, screenAttribute(2, 2));
  EXPECT_EQ(0x07, screenAttribute(79, 16));
}

TEST(QuirzaKeys, LowerCaseLettersOpenTheSamePagesAsCapitals) {
  const std::string letters = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
  for (char upper : letters) {
    // Declared outside the two blocks so that the titles outlive the machines. Each key gets a
    // fresh machine, and its title is copied before that machine goes away.
    std::string titleUpper, titleLower;
    {
      testsupport::TestMachine m;
      ASSERT_EQ(0, runQuirza(m, std::string(1, upper) + "<F1>"));
      titleUpper = windowRow(1);
    }
    {
      testsupport::TestMachine m;
      ASSERT_EQ(0, runQuirza(m, std::string(1, static_cast<char>(upper - 'A' + 'a')) + "<F1>"));
      titleLower = windowRow(1);
    }
    EXPECT_EQ(titleUpper, titleLower) << upper;
    EXPECT_NE(std::string::npos, titleUpper.find("Help")) << upper;
  }
}

TEST(QuirzaKeys, KeysThatShareAPageShowIt) {
  struct Case {
    std::string keys;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"<Esc>", "PROGRAM:  Quit Help"},  {"q", "PROGRAM:  Quit Help"},
      {"<F6>", "FILE DISPLAY HELP:"},    {"<F7>", "FILE DISPLAY HELP:"},
      {"<F8>", "FILE DISPLAY HELP:"},    {"-", "Directory Control Help:"},
      {"=", "Directory Control Help:"},  {"\\", "Directory Control Help:"},
      {"<Alt-A>", "ALT-DRIVE SELECTION HELP:"}, {"<Alt-B>", "ALT-DRIVE SELECTION HELP:"},
      {"<Alt-C>", "ALT-DRIVE SELECTION HELP:"}, {"<Alt-D>", "ALT-DRIVE SELECTION HELP:"},
      {"<Alt-E>", "ALT-DRIVE SELECTION HELP:"}, {"<Alt-F>", "ALT-DRIVE SELECTION HELP:"},
      {"<Alt-G>", "ALT-DRIVE SELECTION HELP:"}, {"<Alt-H>", "ALT-DRIVE SELECTION HELP:"},
  };
  for (const Case& c : cases) {
    testsupport::TestMachine m;
    // The page does not end the program: F1 does, after it.
    ASSERT_EQ(0, runQuirza(m, c.keys + "<F1>")) << c.keys;
    // Titles are centred on window column 41: "PROGRAM:  Quit Help" has 19 characters, so it
    // starts at 41 - 9 = 32.
    EXPECT_EQ(c.title, windowText(41 - static_cast<int>(c.title.size()) / 2, 1, static_cast<int>(c.title.size())))
        << c.keys;
    // A key without a page would ring once, so a count of zero shows that the key was accepted.
    EXPECT_EQ(0u, helptest::bells()) << c.keys;
  }
}

TEST(QuirzaKeys, EscAndQDoNotEndTheProgram) {
  testsupport::TestMachine m;
  // With no F1 the script runs out while the program still waits for a key.
  EXPECT_EQ(124, runQuirza(m, "<Esc>Q"));
  EXPECT_EQ("PROGRAM:  Quit Help", windowText(32, 1, 19));
}

TEST(QuirzaKeys, KeysWithoutAPageSayWrongKeyAndBeep) {
  const std::vector<std::string> wrongKeys = {
      "I", "i", "<Enter>", "<Up>", "<Down>", "<Left>", "<Right>", "<PgUp>", "<PgDn>", "<Home>",
      "<End>", "<Ins>", "<Alt-I>", "<Alt-Z>", "1", "0", ".", ",", "/", "<Ctrl-A>", "<Tab>", "<Bksp>"};
  for (const std::string& key : wrongKeys) {
    testsupport::TestMachine m;
    ASSERT_EQ(0, runQuirza(m, key + "<F1>")) << key;
    EXPECT_EQ("Wrong Key!", windowText(68, 1, 10)) << key;
    // Window column 68, row 1 is screen column 69, row 2. The ten pairs cover the ten characters
    // of the message.
    EXPECT_EQ("07070707070707070707", screenAttributes(69, 2, 10)) << key;
    // F1 rings no bell, so the single one belongs to the wrong key.
    EXPECT_EQ(1u, helptest::bells()) << key;
    // The welcome screen stays behind the message.
    EXPECT_EQ("VARNOK V1.4           Help Utility V1.0", windowText(22, 1, 39)) << key;
    EXPECT_EQ("     Welcome to the new help utility", windowText(1, 3, 36)) << key;
  }
}

TEST(QuirzaKeys, WrongKeyStaysBesideThePageUntilTheNextPage) {
  testsupport::TestMachine m;
  ASSERT_EQ(0, runQuirza(m, "C<Up><dump:after-wrong.txt>I<dump:after-second.txt>B<F1>"));
  testsupport::Dump first = testsupport::readDump(m.folder() + "/after-wrong.txt");
  testsupport::Dump second = testsupport::readDump(m.folder() + "/after-second.txt");
  ASSERT_TRUE(first.valid);
  ASSERT_TRUE(second.valid);
  // Beside the title of the page, which stays whole.
  EXPECT_EQ("FILE:  Copy Help", first.text(34, 2, 16));
  EXPECT_EQ("Wrong Key!", first.text(69, 2, 10));
  EXPECT_EQ(" PURPOSE:  Allows the user to copy a file.", first.text(2, 4, 42));
  // The second wrong key writes it in the same place again.
  EXPECT_EQ(second.lines, first.lines);
  // One bell each for Up and I; C and B add none.
  EXPECT_EQ(2u, helptest::bells());
  // The next page clears it.
  EXPECT_EQ(std::string(10, ' '), windowText(68, 1, 10));
  EXPECT_EQ("FILE:  BackUp Help", windowText(32, 1, 18));
}

TEST(QuirzaKeys, F1EndsAtOnceAndLeavesTheScreenAsItIs) {
  testsupport::TestMachine m;
  // Keys after F1 are never read.
  m.keys("<F1>C");
  // Started directly, without the helper, since the test is about how much of the script is used
  // up.
  EXPECT_EQ(0, pcside::runAttached("", [](const std::string&) { help::QuirzaMain(); }));
  // The position counts keys, not characters: "<F1>" moves it by one. Reading the C as well would
  // make it 2 and replace the welcome page checked below.
  EXPECT_EQ(1u, pcside::machine().scriptPosition);
  EXPECT_EQ("VARNOK V1.4           Help Utility V1.0", windowText(22, 1, 39));
  EXPECT_EQ("command as usual, information about the command will be displayed.", windowText(1, 11, 66));
}

TEST(QuirzaKeys, PagesChangeOnlyTheTextWindow) {
  testsupport::TestMachine m;
  // The first dump comes before any page key, so it holds the screen as the start drew it. The
  // keys after it open several pages in one run, which gives each a chance to write outside the
  // window.
  ASSERT_EQ(0, runQuirza(m, "<dump:start.txt>CMJF<F10><Alt-H>Z<F1>"));
  testsupport::Dump start = testsupport::readDump(m.folder() + "/start.txt");
  ASSERT_TRUE(start.valid);
  // The menu block and row 25 are as the start drew them.
  for (int row = 17; row <= 25; ++row) {
    // The dump holds UTF-8 and the live screen code page 437, so the live row is converted before
    // comparing. Rows count from 1 but the vector from 0.
    EXPECT_EQ(start.lines[static_cast<size_t>(row - 1)], pcside::cp437StringToUtf8(screenRow(row))) << row;
    EXPECT_EQ(start.attributes[static_cast<size_t>(row - 1)], screenAttributes(1, row, 80)) << row;
  }
  // So are the sides of the upper frame beside the window.
  for (int row = 1; row <= 16; ++row) {
    EXPECT_EQ(start.text(1, row, 1), pcside::cp437StringToUtf8(screenText(1, row, 1))) << row;
    EXPECT_EQ(start.text(80, row, 1), pcside::cp437StringToUtf8(screenText(80, row, 1))) << row;
  }
  // Shows that the last page was really drawn; without that, an untouched screen would pass the
  // checks above.
  EXPECT_EQ("DISK:  Initialize Help", windowText(30, 1, 22));
}

}  // namespace
