// The screen layer: frames, text at the screen's edge, the status line with
// its highlights, the flash message and the fixed layout, cell for cell.
#include <gtest/gtest.h>

#include <string>

#include "pcside/dump.h"
#include "pcside/video.h"
#include "support/test_machine.h"
#include "transfer/key_input.h"
#include "transfer/main_screen.h"
#include "transfer/palette.h"
#include "transfer/screen_output.h"
#include "transfer/status_line.h"
#include "transfer/transfer_fixture.h"

namespace {

using namespace skelvor;
using transfertest::Attributes;
using transfertest::Text;

// The count is in pieces, not characters: Repeat("24", 79) gives 158 characters, the hex pairs of
// 79 cells. A count of zero gives an empty string.
std::string Repeat(const std::string& piece, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += piece;
  return s;
}

// Every cell "x" in attribute 07.
void FillScreen() { pcside::video::fill(0, 0, 79, 24, {'x', 0x07}); }

// Each test gets a machine of its own and a fresh program state with the colour palette, so a test
// that switches to monochrome does not affect the next one. The member m is built before SetUp
// runs, so the machine already stands when FreshProgram draws on the screen.
class Screen : public ::testing::Test {
 protected:
  transfertest::TransferMachine m;
  void SetUp() override { transfertest::FreshProgram(); }
};

// The frame call takes row and column of one corner, then row and column of the opposite one, both
// included and counted from 1. Columns 2 to 58 are 57 cells, so a row of 80 reads as 1 old cell,
// 57 blanks and 22 old cells.
TEST_F(Screen, BlankFrameClearsExactlyTheListWindow) {
  FillScreen();
  SetAttribute(0x1F);
  DrawFrame(2, 2, 14, 58, 0);
  // Rows 1 and 15 lie directly outside the window and must keep the fill, which catches a frame
  // that is one row too tall at either end.
  EXPECT_EQ(Text(1, 1, 80), Repeat("x", 80));
  EXPECT_EQ(Text(15, 1, 80), Repeat("x", 80));
  for (int row = 2; row <= 14; ++row) {
    EXPECT_EQ(Text(row, 1, 80), "x" + Repeat(" ", 57) + Repeat("x", 22)) << "row " << row;
    EXPECT_EQ(Attributes(row, 1, 80), "07" + Repeat("1F", 57) + Repeat("07", 22)) << "row " << row;
  }
}

// Corners may come in either order, so each style is drawn twice, once from the top left and once
// from the bottom right, against the same expected cells.
TEST_F(Screen, FrameStylesAndSwappedCornersDrawTheSameFrame) {
  struct Case {
    int style;
    std::string top, middle, bottom;
  };
  // The strings are code page 437 bytes, five cells wide for columns 10 to 14. Style 2 is the
  // double line and style 1 the single line; style 7 stands for a number without line characters
  // of its own and must draw blanks, edges included.
  const Case cases[] = {
      {2, "\xC9\xCD\xCD\xCD\xBB", "\xBA   \xBA", "\xC8\xCD\xCD\xCD\xBC"},
      {1, "\xDA\xC4\xC4\xC4\xBF", "\xB3   \xB3", "\xC0\xC4\xC4\xC4\xD9"},
      {7, "     ", "     ", "     "},
  };
  for (const Case& c : cases) {
    for (bool swapped : {false, true}) {
      FillScreen();
      SetAttribute(0x1E);
      if (swapped)
        DrawFrame(7, 14, 3, 10, c.style);
      else
        DrawFrame(3, 10, 7, 14, c.style);
      SCOPED_TRACE("style " + std::to_string(c.style) + (swapped ? " swapped" : ""));
      // Seven cells from column 9 take in one cell on each side of the frame, and rows 2 and 8 are
      // those above and below it, so a frame that spills over its edge shows up as a missing "x".
      EXPECT_EQ(Text(2, 9, 7), "xxxxxxx");
      EXPECT_EQ(Text(3, 9, 7), "x" + c.top + "x");
      for (int row = 4; row <= 6; ++row) EXPECT_EQ(Text(row, 9, 7), "x" + c.middle + "x");
      EXPECT_EQ(Text(7, 9, 7), "x" + c.bottom + "x");
      EXPECT_EQ(Text(8, 9, 7), "xxxxxxx");
      EXPECT_EQ(Attributes(5, 9, 7), "071E1E1E1E1E07");
    }
  }
}

// Five of the seven letters fit: from column 76, "ABCDE" fills columns 76 to 80 and "FG" is
// dropped. The last cell of row 25 is the critical one, because output through the console would
// scroll the screen once it is written.
TEST_F(Screen, TextInTheLastCellNeitherWrapsNorScrolls) {
  FillScreen();
  SetAttribute(0x24);
  PlaceCursor(5, 5);
  PutText(25, 76, "ABCDEFG");
  EXPECT_EQ(Text(25, 73, 8), "xxxABCDE");
  EXPECT_EQ(Attributes(25, 75, 6), "072424242424");
  EXPECT_EQ(Text(1, 1, 80), Repeat("x", 80)) << "the screen must not scroll";
  // PlaceCursor counts from 1 and the video layer from 0, so position 5,5 reads back as 4,4. Text
  // placed by row and column must leave the cursor where it was.
  EXPECT_EQ(pcside::video::cursorRow(), 4);
  EXPECT_EQ(pcside::video::cursorColumn(), 4);
}

struct StatusCase {
  std::string text;
  std::string shown;       // row 22, columns 1-79
  std::string highlights;  // "^" under each highlighted column
};

// Checks one message for text, colours and the attribute left behind. The arguments plain and
// bright are hex pairs, since the same cases run under both palettes. The screen is filled first,
// so a status line that fails to blank its remainder leaves an "x" after the text.
void ExpectStatus(const StatusCase& c, const std::string& plain, const std::string& bright) {
  SCOPED_TRACE(c.text);
  FillScreen();
  StatusMessage(c.text);
  std::string shown = c.shown;
  // The table gives only the visible part; the rest of the 79 columns must be blanks, also for an
  // empty message.
  shown.resize(79, ' ');
  EXPECT_EQ(Text(22, 1, 79), shown);
  EXPECT_EQ(Text(22, 80, 1), "x") << "column 80 is not the status line's";
  std::string marks = c.highlights;
  marks.resize(79, ' ');
  std::string expected;
  // Each mark becomes one attribute pair, so "^" in column 17 asks for the bright colour in
  // exactly that cell.
  for (char mark : marks) expected += mark == '^' ? bright : plain;
  EXPECT_EQ(Attributes(22, 1, 79), expected);
  // The message draws in its own colours, so it has to put the screen colour back or later output
  // would come out in the status line's colour.
  EXPECT_EQ(CurrentAttribute(), Colours().ScreenAttr);
}

// Text starts in column 2. Between "<" and ">" the inner characters are bright but not the
// brackets: PCDLIST.BBD takes columns 17 to 27. After "(" just the next cell is bright, even a
// blank one past the end of the text. A group that follows directly on another, such as <B>, stays
// plain, as does one that is never closed. With 77 dashes the "(" lands in column 79 and has no
// cell left to brighten; a text over 78 characters is cut.
const StatusCase kStatusCases[] = {
    {"AMY file list <PCDLIST.BBD> not available", " AMY file list <PCDLIST.BBD> not available",
     "                ^^^^^^^^^^^"},
    {"SORRY - <Q:> is not available", " SORRY - <Q:> is not available", "          ^^"},
    {"S) Switch (Y)es (", " S) Switch (Y)es (", "            ^     ^"},
    {"( x", " ( x", "  ^"},
    {"<A><B> and <C>", " <A><B> and <C>", "  ^          ^"},
    {"open <never closed", " open <never closed", ""},
    {std::string(77, '-') + "(", " " + std::string(77, '-') + "(", ""},
    {std::string(78, 'a') + "TAIL", " " + std::string(78, 'a'), ""},
    {"", "", ""},
};

TEST_F(Screen, StatusLineHighlightsInColour) {
  for (const StatusCase& c : kStatusCases) ExpectStatus(c, "24", "2E");
}

TEST_F(Screen, StatusLineHighlightsInMonochrome) {
  ChoosePalette(" mono");
  for (const StatusCase& c : kStatusCases) ExpectStatus(c, "78", "82");
}

// Blanks and tabs before the first character are skipped, and M in either case selects monochrome,
// screen attribute 7. Anything else gives colour, 31 or hex 1F: in " XM" the X decides, and the
// later M does not count.
TEST_F(Screen, PaletteFollowsTheTailsFirstNonBlankCharacter) {
  struct Case {
    const char* tail;
    uint8_t screen;
  };
  for (const Case& c :
       {Case{"", 31}, Case{" COLOR", 31}, Case{" m", 7}, Case{"    MONO", 7}, Case{" XM", 31}, Case{"\tM", 7}}) {
    ChoosePalette(c.tail);
    EXPECT_EQ(Colours().ScreenAttr, c.screen) << "tail '" << c.tail << "'";
  }
}

// The key is already waiting while the message flashes. Had the flash swallowed it, WaitKeyCode
// would find no key and the run would not end with code 0.
TEST_F(Screen, FlashEndsWithABlankStatusBarAndLeavesAPressedKeyWaiting) {
  int key = 0;
  int code = transfertest::RunWithKeys(m, "<now>q", [&] {
    FlashMessage("NO DRIVE SELECTED YET");
    key = WaitKeyCode();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(key, 'q');
  EXPECT_EQ(Text(22, 1, 79), std::string(79, ' '));
  EXPECT_EQ(Attributes(22, 1, 79), Repeat("24", 79));
}

// A plain key gives its character code, such as 13 for Enter. A key without a character gives its
// scan code times 256, so Up is 72 * 256 = 18432 and cannot be mistaken for a character.
TEST_F(Screen, KeysComeAsOneNumber) {
  std::vector<int> keys;
  transfertest::RunWithKeys(m, "a<Enter><Esc><Up><PgDn><CtrlHome><CtrlEnd><F1>", [&] {
    for (int i = 0; i < 8; ++i) keys.push_back(WaitKeyCode());
  });
  EXPECT_EQ(keys, (std::vector<int>{97, 13, 27, 72 * 256, 81 * 256, 119 * 256, 117 * 256, 59 * 256}));
}

// The fixed layout of the main screen, as a dump shows it.
const char* const kMainScreen[25] = {
    "╔═════════════════════════════════════════════════════════╗    SKELVOR v1.1     ",
    "║                                                         ║                     ",
    "║                                                         ║╔═══[ COMMANDS ]═══╗ ",
    "║                                                         ║║ S) Switch DIRS   ║ ",
    "║                                                         ║║ 1) Show AMY DIR  ║ ",
    "║                                                         ║║ 2) Show DOS DIR  ║ ",
    "║                                                         ║║ 3) Read AMY LIST ║ ",
    "║                                                         ║║ 4) Read DOS DRV  ║ ",
    "║                                                         ║║ 5) Mark ALL      ║ ",
    "║                                                         ║║ 6) Unmark ALL    ║ ",
    "║                                                         ║║ 7) COPY marked   ║ ",
    "║                                                         ║║ <CR> Mark ON/OFF ║ ",
    "║                                                         ║║       (or ChDir) ║ ",
    "║                                                         ║║ <ESC> QUIT       ║ ",
    "╚═════════════════════════════════════════════════════════╝╚══════════════════╝ ",
    "╔═[ Current AMY read/write Path ]═════════════════════════════════════════════╗ ",
    "║                                                                             ║ ",
    "╚═════════════════════════════════════════════════════════════════════════════╝ ",
    "╔═[ Current DOS read/write Path ]═════════════════════════════════════════════╗ ",
    "║                                                                             ║ ",
    "╚═════════════════════════════════════════════════════════════════════════════╝ ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
    "                                                                                ",
};

// Attributes of one row: screen s, box b, panel p, key k.
std::string RowAttributes(int row, const std::string& s, const std::string& b, const std::string& p,
                          const std::string& k) {
  if (row >= 22) return Repeat(s, 80);
  if (row >= 16) return Repeat(b, 79) + s;
  // The title row splits into 59 frame cells, 4 blanks, 12 cells for "SKELVOR v1.1" and 5 blanks,
  // which makes 80.
  if (row == 1) return Repeat(p, 59) + Repeat(s, 4) + Repeat(p, 12) + Repeat(s, 5);
  if (row == 2) return Repeat(p, 59) + Repeat(s, 21);
  // Rows 3-15: the list frame, the command box and the hot-key letters.
  static const int kHotColumn[] = {0, 0, 0, 0, 65, 70, 70, 65, 76, 65, 65, 65, 0, 0, 0, 0};
  // The table is indexed by row and holds the column of the one letter in the key colour, for
  // example 76 for the V of "DRV" in row 8. A 0 means no such letter, as the loop runs from column
  // 60 to 79 and never meets it.
  std::string box;
  for (int column = 60; column <= 79; ++column) box += column == kHotColumn[row] ? k : b;
  return Repeat(p, 59) + box + s;
}

// Compares the whole screen by way of the text dump, so characters and attributes are read from
// the same moment. The ASSERT leaves only this helper, which is enough here because the row loop
// needs a valid dump.
void ExpectMainScreen(const std::string& s, const std::string& b, const std::string& p, const std::string& k) {
  testsupport::Dump dump = testsupport::parseDump(pcside::formatScreenDump());
  ASSERT_TRUE(dump.valid);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(dump.lines[row - 1], kMainScreen[row - 1]) << "row " << row;
    EXPECT_EQ(dump.attributes[row - 1], RowAttributes(row, s, b, p, k)) << "row " << row;
  }
}

TEST_F(Screen, MainScreenInColour) {
  // The fill goes first so that a cell the layout forgets to draw shows as "x" in attribute 07
  // instead of passing as a cleared blank.
  FillScreen();
  DrawMainScreen();
  ExpectMainScreen("1F", "1E", "1A", "1C");
  EXPECT_TRUE(LayoutIntact());
}

TEST_F(Screen, MainScreenInMonochrome) {
  ChoosePalette("M");
  FillScreen();
  DrawMainScreen();
  // In monochrome the screen and the panel share 07, the boxes are the brighter 0F and the key
  // letters are reversed in 70.
  ExpectMainScreen("07", "0F", "07", "70");
}

TEST_F(Screen, AScrolledLayoutIsNoticed) {
  DrawMainScreen();
  // The video layer takes columns and rows from 0, left and top before right and bottom, so this
  // scrolls the full 80 by 25 screen and moves the layout off its rows.
  pcside::video::scrollUp(0, 0, 79, 24, 0x1F);
  EXPECT_FALSE(LayoutIntact());
}

}  // namespace
