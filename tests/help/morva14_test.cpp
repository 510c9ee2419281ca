// MORVA14, the Tarvish: its menu screen, its six pages, the wait inside
// page 3 and the keys that do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/janushelp/morva14.h"
#include "help_screen.h"
#include "pcside/video.h"

namespace {

using helptest::blankRow;
using helptest::placed;
using helptest::windowRow;
using helptest::windowText;
using testsupport::screenAttribute;
using testsupport::screenAttributes;
using testsupport::screenText;

// Gives 0 when the program ends by itself and 124 when it still wants a key after the script has
// run out. The callers read the screen afterwards, while m is still in scope.
int runMorva(testsupport::TestMachine& m, const std::string& keys) {
  return helptest::run(m, keys, help::Morva14Main);
}

const std::string kWelcomeTitle = "Welcome to the Tarvish";

TEST(Morva14Screen, DrawsNameMenuStatusAndWelcome) {
  testsupport::TestMachine m;
  // Sets the colours the program should start from, in the cell under the cursor. 0x9E is 0x1E
  // with the blink bit 0x80 added, and the checks below want plain 0x1E for the name and the upper
  // frame, so the bit must not be carried over.
  pcside::video::putCell(pcside::video::cursorColumn(), pcside::video::cursorRow(), {' ', 0x9E});
  ASSERT_EQ(0, runMorva(m, "0"));

  EXPECT_EQ("MORVA V1.4", screenText(38, 25, 10));
  EXPECT_EQ("1E1E1E1E1E1E1E1E1E1E", screenAttributes(38, 25, 10));
  EXPECT_EQ("TARVISH   0 TO QUIT!" + std::string(15, ' '), screenText(1, 25, 35));
  // Two hex digits stand for one cell, so this covers the first five cells of the status text.
  EXPECT_EQ("0707070707", screenAttributes(1, 25, 5));

  // The three strings are code page 437 frame characters: a corner, 78 line pieces and a corner
  // fill the 80 columns. The line on row 17 opens the menu box that row 24 closes, leaving rows 18
  // to 23 for the menu.
  EXPECT_EQ("\xDA" + std::string(78, '\xC4') + "\xBF", screenText(1, 1, 80));
  EXPECT_EQ(0x1E, screenAttribute(1, 1));
  EXPECT_EQ("\xDA" + std::string(78, '\xC4') + "\xBF", screenText(1, 17, 80));
  EXPECT_EQ(0x70, screenAttribute(1, 17));
  EXPECT_EQ("\xC0" + std::string(78, '\xC4') + "\xD9", screenText(1, 24, 80));

  const std::vector<std::string> menu = {
      "  1 - Adding a second floppy drive.   7 - <Future>",
      "  2 - AMouse help.                    8 - <Future>",
      "  3 - AutoBoot Volume help.           9 - <Future>",
      "  4 - Product List                    0 - Exit!",
      "  5 - Set up for a 3 1/2\" drive.",
      "  6 - Adding a second monitor.",
  };
  for (int row = 18; row <= 23; ++row) {
    std::string text = menu[static_cast<size_t>(row - 18)];
    text.resize(78, ' ');
    EXPECT_EQ(text, screenText(2, row, 78)) << row;
    // Reverse colours with the digits in normal colours.
    std::string attributes;
    // The row text starts in screen column 2, so the left digit at index 2 is in column 4 and the
    // right one at index 38 is in column 40. Rows 22 and 23 have no right-hand entry.
    for (int column = 2; column <= 79; ++column) {
      bool digit = column == 4 || (column == 40 && row <= 21);
      attributes += digit ? "07" : "70";
    }
    EXPECT_EQ(attributes, screenAttributes(2, row, 78)) << row;
  }

  EXPECT_EQ(placed(30, kWelcomeTitle), windowRow(1));
  EXPECT_EQ(placed(15, "Please press the number that corresponds to the area"), windowRow(2));
  EXPECT_EQ(placed(21, "that you need help in.  Press 0 to leave."), windowRow(3));
  EXPECT_TRUE(blankRow(4));
  EXPECT_EQ(helptest::rule(), windowRow(5));
  for (int row = 6; row <= 15; ++row) EXPECT_TRUE(blankRow(row)) << row;
  // The window is not cleared again: blanks keep the start attribute, the
  // welcome text is in normal colours.
  EXPECT_EQ(0x1E, screenAttribute(2, 2));
  // Window column 30 is screen column 31, so these are the seven letters of "Welcome".
  EXPECT_EQ("07070707070707", screenAttributes(31, 2, 7));
}

// The text keeps its leading blanks, because it is compared from window column 1.
struct FixedLine {
  int row;  // window row
  std::string text;  // from window column 1
};

// One screenful of a page. lineCount leaves out the title and the rule on window rows 1 and 2: the
// 8 lines of the product list take rows 3 to 10.
struct ScreenCase {
  std::string title;
  int titleColumn;
  int lineCount;
  std::vector<FixedLine> fixed;
};

// A page with more than one screen waits for RETURN between them; page 3 is the one that does.
struct PageCase {
  std::string key;
  std::vector<ScreenCase> screens;
};

// GoogleTest prints the parameter with this when a test fails. It has to stay in the namespace of
// PageCase to be found.
std::ostream& operator<<(std::ostream& os, const PageCase& c) { return os << "page " << c.key; }

// The order matters: FirstScreenOfPageThreeBeforeTheWait takes page 3 as element 2.
const std::vector<PageCase>& pageCases() {
  static const std::vector<PageCase> cases = {
      {"1", {{"Adding a second floppy disk drive HELP:", 22, 9, {
           {8, "              DRIVPARM=/D:01"}}}}},
      {"2", {{"AMouse Help:", 35, 11, {}}}},
      {"3", {{"Creating an AutoBoot Volume HELP:", 25, 11, {
                 {6, "      C:MakeAB <Drive:><FileName>   IE.  MakeAB DH2:DriveC"},
                 {10, "    Heads = 6     Sectors Per Track = 34   Cylinders = 201"},
                 {11, "    Total File Size Will Be 20,994,560 bytes"}}},
             {"AutoBoot Volume (Continued) HELP:", 25, 11, {
                 {11, "    A> FORMAT C: /S  <<RETURN>>"}}}}},
      {"4", {{"Product List:", 35, 8, {
           {3, "M.A.S.T. Unidrive  - as external 3 1/2\" 720K IBM disk drive."},
           {4, "Commodore A1010    - \"     \"       \"      \"   \"    \"     \"  "},
           {5, "Commodore A1020    - as external 5 1/4\" 360K IBM disk drive."},
           {6, "Anchor 2400i modem - Internal 2400 baud modem"},
           {7, "Commodore 920      - replacement internal 5 1/4\" drive."},
           {8, "Commodore 910      - replacement internal 3 1/2\" drive."},
           {9, "ATI EGA Wonder     - EGA graphics card."},
           {10, "LogiTech Mouse     - DOES NOT WORK!!"}}}}},
      {"5", {{"Setting up a second 3 1/2\" drive:", 25, 11, {}}}},
      {"6", {{"Adding a second monitor:", 29, 9, {}}}},
  };
  return cases;
}

// Checks the live screen. Rows after the last line must be blank up to lastRow, which is 15 for a
// finished page and 13 where the wait text stands on row 15.
void expectScreen(const ScreenCase& screen, int lastRow) {
  EXPECT_EQ(placed(screen.titleColumn, screen.title), windowRow(1));
  EXPECT_EQ(helptest::rule(), windowRow(2));
  EXPECT_EQ("\xDA" + std::string(78, '\xC4') + "\xBF", screenText(1, 1, 80));
  for (int row = 3; row < 3 + screen.lineCount; ++row) {
    EXPECT_FALSE(blankRow(row)) << "window row " << row;
    // Index 77 is window column 78. A text character there would mean a line that fills the
    // window's whole width.
    EXPECT_EQ(' ', windowRow(row)[77]) << "longer than 77 characters on window row " << row;
  }
  for (int row = 3 + screen.lineCount; row <= lastRow; ++row) EXPECT_TRUE(blankRow(row)) << "window row " << row;
  for (const FixedLine& line : screen.fixed)
    EXPECT_EQ(placed(1, line.text), windowRow(line.row)) << "window row " << line.row;
}

class Morva14Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Morva14Page, ShowsEachScreenWithTitleRuleAndLines) {
  const PageCase& page = GetParam();
  testsupport::TestMachine m;
  std::string keys = page.key;
  // Puts a dump and a RETURN between one screen and the next: page 3 gives
  // "3<dump:screen1.txt><Enter>", and the "0" added below ends the program.
  for (size_t i = 1; i < page.screens.size(); ++i) keys += "<dump:screen" + std::to_string(i) + ".txt><Enter>";
  ASSERT_EQ(0, runMorva(m, keys + "0"));

  // Earlier screens, from their dumps, with the wait on window row 15.
  for (size_t i = 0; i + 1 < page.screens.size(); ++i) {
    testsupport::Dump d = testsupport::readDump(m.folder() + "/screen" + std::to_string(i + 1) + ".txt");
    ASSERT_TRUE(d.valid);
    const ScreenCase& s = page.screens[i];
    // Dumps use screen positions, so window columns and rows are moved by one: the title on window
    // row 1 is on screen row 2.
    EXPECT_EQ(s.title, d.text(s.titleColumn + 1, 2, static_cast<int>(s.title.size())));
    for (const FixedLine& line : s.fixed) EXPECT_EQ(line.text, d.text(2, line.row + 1, static_cast<int>(line.text.size())));
    // The row right after the last line: 11 lines end on window row 13, so window row 14, screen
    // row 15, must be blank.
    EXPECT_EQ(std::string(78, ' '), d.text(2, s.lineCount + 4, 78));
    EXPECT_EQ("Please Press \"RETURN\" To Continue...", d.text(24, 16, 36));
  }
  // The last screen needs no dump, since "0" ends the program and leaves the page standing.
  expectScreen(page.screens.back(), 15);
  EXPECT_EQ(0u, helptest::bells());
}

INSTANTIATE_TEST_SUITE_P(EveryPage, Morva14Page, ::testing::ValuesIn(pageCases()));

TEST(Morva14Pages, FirstScreenOfPageThreeBeforeTheWait) {
  testsupport::TestMachine m;
  // Run out of keys inside the wait: the first screen is what stands.
  EXPECT_EQ(124, runMorva(m, "3"));
  expectScreen(pageCases()[2].screens[0], 13);
  EXPECT_TRUE(blankRow(14));
  EXPECT_EQ(placed(23, "Please Press \"RETURN\" To Continue..."), windowRow(15));
}

TEST(Morva14Pages, BoardParagraphsOfPageOne) {
  testsupport::TestMachine m;
  // Two keys, not the number ten: "1" opens the page and "0" ends the program.
  ASSERT_EQ(0, runMorva(m, "10"));
  EXPECT_EQ("A2088D/SideCar:", windowText(1, 3, 15));
  EXPECT_EQ("A2286D:", windowText(1, 9, 7));
  // Continuation lines are indented by 10 blanks.
  for (int row : {4, 5, 6, 7, 10, 11}) {
    EXPECT_EQ(std::string(10, ' '), windowText(1, row, 10)) << row;
    EXPECT_NE(' ', windowText(11, row, 1)[0]) << row;
  }
}

TEST(Morva14Keys, ZeroOnTheWelcomeScreenEndsAtOnce) {
  testsupport::TestMachine m;
  // The "1" must stay unread. A script position of 1 shows that the program ended at the "0"
  // without taking another key.
  m.keys("01");
  EXPECT_EQ(0, pcside::runAttached("", [](const std::string&) { help::Morva14Main(); }));
  EXPECT_EQ(1u, pcside::machine().scriptPosition);
  EXPECT_EQ(kWelcomeTitle, windowText(30, 1, 22));
  EXPECT_EQ(helptest::rule(), windowRow(5));
}

TEST(Morva14Keys, PageThreeWaitsForReturnAndBeepsAtEveryOtherKey) {
  testsupport::TestMachine m;
  // "0" and ESC are no menu keys inside the wait: one bell each; F1 gives
  // two codes and two bells.
  ASSERT_EQ(0, runMorva(m, "30<Esc><dump:waiting.txt><F1><Enter><dump:second.txt>0"));
  testsupport::Dump waiting = testsupport::readDump(m.folder() + "/waiting.txt");
  ASSERT_TRUE(waiting.valid);
  EXPECT_EQ("Creating an AutoBoot Volume HELP:", waiting.text(26, 2, 33));
  // One for "0", one for Esc and two for F1; the RETURN that ends the wait adds none.
  EXPECT_EQ(4u, helptest::bells());
  // RETURN went on to the second screen, and the menu keys worked again.
  testsupport::Dump second = testsupport::readDump(m.folder() + "/second.txt");
  ASSERT_TRUE(second.valid);
  EXPECT_EQ("AutoBoot Volume (Continued) HELP:", second.text(26, 2, 33));
  EXPECT_EQ("AutoBoot Volume (Continued) HELP:", windowText(25, 1, 33));
}

TEST(Morva14Keys, SamePageChosenTwiceIsRedrawnFromItsTitle) {
  std::string once;
  {
    testsupport::TestMachine m;
    ASSERT_EQ(0, runMorva(m, "20"));
    once = helptest::wholeScreen();
  }
  testsupport::TestMachine m;
  ASSERT_EQ(0, runMorva(m, "220"));
  EXPECT_EQ(once, helptest::wholeScreen());

  // After page 3's second screen, "3" starts again from the first screen.
  testsupport::TestMachine again;
  // The second "3" comes to the wait again and finds no key left, hence 124 and the first screen.
  EXPECT_EQ(124, runMorva(again, "3<Enter>3"));
  EXPECT_EQ(placed(25, "Creating an AutoBoot Volume HELP:"), windowRow(1));
  EXPECT_EQ(placed(23, "Please Press \"RETURN\" To Continue..."), windowRow(15));
}

TEST(Morva14Keys, OtherKeysDoNothing) {
  std::string welcome;
  {
    testsupport::TestMachine m;
    ASSERT_EQ(0, runMorva(m, "0"));
    welcome = helptest::wholeScreen();
  }
  const std::vector<std::string> keys = {"7", "8", "9", "a", "Q", "<Esc>", "<Enter>", " ", "<F1>", "<F2>",
                                         "<Up>", "<Down>", "<Left>", "<Right>", "<PgDn>", "<Del>",
                                         // Scan codes 48, 49, 50: "0", "1", "2" as characters.
                                         "<Alt-B>", "<Alt-N>", "<Alt-M>"};
  for (const std::string& key : keys) {
    testsupport::TestMachine m;
    // The exit code alone proves little: were scan code 48 of Alt-B taken for "0", the program
    // would also end with 0, but the real "0" would be left in the script. The position check
    // below catches that.
    ASSERT_EQ(0, runMorva(m, key + "0")) << key;
    // It was the "0" after the key that ended the program.
    EXPECT_EQ(pcside::machine().scriptTokenCount, pcside::machine().scriptPosition) << key;
    // A scan code taken for "1" or "2" would open a page and show up here.
    EXPECT_EQ(welcome, helptest::wholeScreen()) << key;
    EXPECT_EQ(0u, helptest::bells()) << key;
  }
  // On a page, too, they leave the page as it is.
  std::string page;
  {
    testsupport::TestMachine m;
    ASSERT_EQ(0, runMorva(m, "40"));
    page = helptest::wholeScreen();
  }
  testsupport::TestMachine m;
  // After "4" opens the page, the five keys 7, F5, x, Alt-N and 9 must change nothing before "0"
  // ends the program.
  ASSERT_EQ(0, runMorva(m, "47<F5>x<Alt-N>90"));
  EXPECT_EQ(page, helptest::wholeScreen());
}

}  // namespace
