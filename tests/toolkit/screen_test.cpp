// The screen toolkit as the programs see it: placed, centred and framed
// text on the screen, colours, the RETURN wait, the existence test and the
// cursor shapes.
#include <gtest/gtest.h>

#include <string>

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "pcside/video.h"
#include "support/test_machine.h"
#include "toolkit/screen.h"

namespace {

using testsupport::DriveSpec;
using testsupport::screenAttribute;
using testsupport::screenRow;
using testsupport::screenText;
using testsupport::TestMachine;
namespace console = pcside::console;

// Runs a program body on the test machine; returns its exit code.
int run(const std::function<void()>& body) {
  // The string passed to the lambda is dropped, so a body takes no arguments. The exit code is how
  // tests tell a normal end (0) from a program that stopped itself (1) or ran out of scripted keys
  // (124).
  return pcside::runAttached("", [&](const std::string&) { body(); });
}

// The count must not be negative: the cast to size_t would turn it into a huge length.
std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

struct Cursor {
  int column, row;  // 1-based screen position
  bool operator==(const Cursor&) const = default;
};
// The video layer counts from 0, hence the + 1. The position is that of the whole screen, so with
// a window at (2,2) a gotoXY(3, 4) shows up here as (4,5).
Cursor cursor() { return {pcside::video::cursorColumn() + 1, pcside::video::cursorRow() + 1}; }

TEST(WriteAt, PlacesTextAndKeepsTheCursor) {
  TestMachine m;
  run([] {
    console::clearScreen();
    // The cursor is parked away from the text, so a WriteAt that left it behind HELLO, at (15,3),
    // would fail the last check.
    console::gotoXY(5, 7);
    toolkit::WriteAt(10, 3, "HELLO");
    EXPECT_EQ(screenText(10, 3, 5), "HELLO");
    EXPECT_EQ(cursor(), (Cursor{5, 7}));
  });
}

TEST(WriteAt, RefusedPositionWritesAtTheCursorInsideTheWindow) {
  TestMachine m;
  run([] {
    console::clearScreen();
    console::setWindow(2, 2, 79, 16);
    console::gotoXY(3, 4);  // screen (4,5)
    // The window is 78 columns by 15 rows, so row 25 is refused although the screen has such a
    // row. The text then starts at the cursor.
    toolkit::WriteAt(1, 25, "STATUS");
    EXPECT_EQ(screenText(4, 5, 6), "STATUS");
    EXPECT_EQ(screenText(1, 25, 6), blanks(6));
    // The cursor is back where the text began, not behind it at (10,5).
    EXPECT_EQ(cursor(), (Cursor{4, 5}));
    // A position inside the window is taken relative to it.
    toolkit::WriteAt(1, 1, "AB");
    EXPECT_EQ(screenText(2, 2, 2), "AB");
  });
}

// The columns follow 41 - length / 2 in whole numbers: 36 gives 41 - 18 = 23 and 79 gives 41 - 39
// = 2. From 80 characters on nothing is written, though the sum would still give 1 for 80.
TEST(WriteCentred, StartColumnForTextLengths) {
  struct Case {
    int length;
    int column;  // 0: nothing written
  } cases[] = {{36, 23}, {79, 2}, {1, 41}, {2, 40}, {80, 0}, {100, 0}};
  TestMachine m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    run([&] {
      console::clearScreen();
      std::string text(static_cast<size_t>(c.length), 'x');
      // Distinct end marks reveal a cut or shifted text. With length 1 the second mark replaces
      // the first. front() and back() need at least one character, so empty text has its own test.
      text.front() = '<';
      text.back() = '>';
      toolkit::WriteCentred(12, text);
      if (c.column == 0) {
        EXPECT_EQ(screenRow(12), blanks(80));
      } else {
        EXPECT_EQ(screenText(c.column, 12, c.length), text);
        if (c.column > 1) {
          EXPECT_EQ(screenText(c.column - 1, 12, 1), " ");
        }
      }
    });
  }
}

TEST(WriteCentred, EmptyTextLeavesScreenAndCursor) {
  TestMachine m;
  run([] {
    console::clearScreen();
    console::gotoXY(7, 9);
    toolkit::WriteCentred(3, "");
    EXPECT_EQ(screenRow(3), blanks(80));
    EXPECT_EQ(cursor(), (Cursor{7, 9}));
  });
}

TEST(WriteCentred, WindowShiftsTheText) {
  TestMachine m;
  run([] {
    console::clearScreen();
    console::setWindow(2, 2, 79, 16);
    // 36 characters start at column 23 of the window, which is screen column 24. Row 15, the
    // window's last, is screen row 16.
    toolkit::WriteCentred(15, "Please Press \"RETURN\" To Continue...");  // 36 characters
    EXPECT_EQ(screenText(24, 16, 36), "Please Press \"RETURN\" To Continue...");
  });
}

TEST(DrawBox, SingleAndDoubleFrames) {
  TestMachine m;
  run([] {
    console::clearScreen();
    // The word fills columns 4 to 7, right up to the frame's side at column 8, so a fill or a side
    // drawn one column early would damage it.
    toolkit::WriteAt(4, 3, "keep");  // the inside stays
    console::gotoXY(60, 20);
    toolkit::DrawBox(2, 2, 8, 5, false);
    EXPECT_EQ(screenText(2, 2, 7), "\xDA\xC4\xC4\xC4\xC4\xC4\xBF");
    // A hex escape takes in every hex digit that follows it. The blank after B3 ends the escape
    // here; a letter from a to f in that place would become part of the number.
    EXPECT_EQ(screenText(2, 3, 7), "\xB3 keep\xB3");
    EXPECT_EQ(screenText(2, 4, 7), "\xB3     \xB3");
    EXPECT_EQ(screenText(2, 5, 7), "\xC0\xC4\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(cursor(), (Cursor{60, 20}));
    toolkit::DrawBox(10, 10, 12, 12, true);
    EXPECT_EQ(screenText(10, 10, 3), "\xC9\xCD\xBB");
    EXPECT_EQ(screenText(10, 11, 3), "\xBA \xBA");
    EXPECT_EQ(screenText(10, 12, 3), "\xC8\xCD\xBC");
    // Two columns wide: corners only.
    toolkit::DrawBox(20, 10, 21, 11, false);
    EXPECT_EQ(screenText(20, 10, 2), "\xDA\xBF");
    EXPECT_EQ(screenText(20, 11, 2), "\xC0\xD9");
  });
}

TEST(DrawBox, InsideOutDrawsNothingAndGoesOn) {
  TestMachine m;
  bool after = false;
  int code = run([&] {
    console::clearScreen();
    // These corners all lie on the screen but are in the wrong order: left 10 is beyond right 9,
    // then top 8 is below bottom 5. That counts as an empty box, not as the range error that ends
    // the program.
    toolkit::DrawBox(10, 5, 9, 8, false);
    toolkit::DrawBox(10, 8, 20, 5, true);
    after = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(after);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screenRow(row), blanks(80)) << row;
}

TEST(DrawBox, OffTheScreenEndsTheProgram) {
  // Each case breaks one limit by one: left 0, right 81, top 0, bottom 26.
  struct Case {
    int left, top, right, bottom;
  } cases[] = {{0, 1, 10, 5}, {1, 1, 81, 5}, {1, 0, 10, 5}, {1, 1, 10, 26}};
  TestMachine m;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << "," << c.bottom);
    bool after = false;
    int code = run([&] {
      console::clearScreen();
      // The message is written at the cursor, so starting at column 1 of row 10 fixes where to
      // look for it. It has 56 characters, and 24 blanks fill the row up to 80.
      console::gotoXY(1, 10);
      toolkit::DrawBox(c.left, c.top, c.right, c.bottom, false);
      after = true;
    });
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(after);
    EXPECT_EQ(screenRow(10), "Row or Col value out of range ERROR: (1-80:col,1-25:row)" + blanks(24));
    EXPECT_EQ(cursor(), (Cursor{1, 11}));  // the line was ended
    EXPECT_EQ(screenRow(1), blanks(80));   // no frame drawn
  }
}

TEST(DrawBox, FullScreenFrameScrollsAtTheLastCell) {
  TestMachine m;
  run([] {
    console::clearScreen();
    toolkit::DrawBox(1, 1, 80, 25, false);
    // The bottom-right corner went into the window's last cell: one row up.
    EXPECT_EQ(screenRow(1), "\xB3" + blanks(78) + "\xB3");
    // The bottom line is complete on row 24, so the scroll came after its corner was in place. The
    // top line has left the screen and row 25 is the new blank one.
    EXPECT_EQ(screenRow(24), "\xC0" + std::string(78, '\xC4') + "\xD9");
    EXPECT_EQ(screenRow(25), blanks(80));
  });
}

TEST(DrawRule, LengthAndLimits) {
  TestMachine m;
  run([] {
    console::clearScreen();
    console::gotoXY(40, 20);
    toolkit::DrawRule(5, 1, 78, false);
    EXPECT_EQ(screenRow(5), std::string(78, '\xC4') + "  ");
    EXPECT_EQ(cursor(), (Cursor{40, 20}));
    // Equal ends are a valid rule of one character; left must be greater than right to be refused.
    toolkit::DrawRule(6, 3, 3, true);
    EXPECT_EQ(screenText(2, 6, 3), " \xCD ");
    // In turn: ends reversed, left too small, right too large, row too small, row too large.
    // Unlike a box off the screen, such a rule is skipped and the program goes on.
    struct Case {
      int row, left, right;
    } refused[] = {{7, 5, 4}, {7, 0, 10}, {7, 70, 81}, {0, 1, 10}, {26, 1, 10}};
    for (const Case& c : refused) toolkit::DrawRule(c.row, c.left, c.right, false);
    for (int row = 7; row <= 25; ++row) EXPECT_EQ(screenRow(row), row == 20 ? screenRow(20) : blanks(80));
    EXPECT_EQ(screenRow(1), blanks(80));
  });
}

// An attribute holds the foreground in its low four bits, the background in the next three and
// blinking in the top bit. Foreground 17 is 16 + 1, so with background 2 it gives 0x80 + 0x20 + 1
// = 0xA1. Background 9 loses its fourth bit and becomes 1, hence 0x17.
TEST(SetColours, IntensityLetterDecidesWhetherAnythingChanges) {
  struct Case {
    const char* what;
    uint8_t before;
    int foreground, background;
    char letter;
    uint8_t after;
  } cases[] = {
      {"reverse with H", 0x07, 0, 7, 'H', 0x70},
      {"lower-case h acts like H", 0x07, 0, 7, 'h', 0x70},
      {"normal with H", 0x70, 7, 0, 'H', 0x07},
      {"L", 0x0F, 14, 1, 'L', 0x1E},
      {"unknown letter leaves it", 0x1E, 0, 7, 'X', 0x1E},
      {"foreground above 15 blinks", 0x07, 17, 2, 'H', 0xA1},
      {"background keeps three bits", 0x07, 7, 9, 'H', 0x17},
  };
  TestMachine m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run([&] {
      console::setTextAttribute(c.before);
      toolkit::SetColours(c.foreground, c.background, c.letter);
      // The attribute is read back from a written cell, which shows that the colours reach the
      // screen and not just the console's setting.
      console::clearScreen();
      toolkit::WriteAt(1, 1, "A");
      EXPECT_EQ(screenAttribute(1, 1), c.after);
    });
  }
}

TEST(SetColours, NGoesBackToTheStartAttribute) {
  TestMachine m;
  // This must come before run, because the start attribute is picked up when the program begins.
  pcside::video::putCell(0, 0, {' ', 0x1E});  // under the cursor at program start
  pcside::video::setCursor(0, 0);
  run([] {
    toolkit::SetColours(0, 7, 'H');
    EXPECT_EQ(console::textAttribute(), 0x70);
    toolkit::SetColours(3, 4, 'n');
    EXPECT_EQ(console::textAttribute(), 0x43);  // the colours passed still win
  });
}

TEST(WaitForReturn, BellsForEveryOtherCode) {
  TestMachine m;
  m.keys("<Esc><F1>x<Enter>");
  // The count is taken as a difference, so bells from before the wait don't matter.
  uint32_t before = pcside::machine().bellCount;
  int code = run([] {
    console::clearScreen();
    console::gotoXY(3, 3);
    toolkit::WaitForReturn(24);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(pcside::machine().bellCount - before, 4u);  // ESC, F1 twice, x
  EXPECT_EQ(screenText(23, 24, 36), "Please Press \"RETURN\" To Continue...");
  EXPECT_EQ(cursor(), (Cursor{3, 3}));
  EXPECT_EQ(screenRow(3), blanks(80));  // bells put nothing on the screen
}

TEST(WaitForReturn, DoesNotReturnWithoutReturn) {
  TestMachine m;
  // Without Enter in the script the wait can't be satisfied.
  m.keys("ab");
  bool returned = false;
  int code = run([&] {
    toolkit::WaitForReturn(24);
    returned = true;
  });
  EXPECT_EQ(code, 124);  // the script ran out while it still waited
  EXPECT_FALSE(returned);
}

TEST(FileExists, HiddenDirectoriesWildcardsAndMissingDrives) {
  DriveSpec noDiskette, emptyDiskette, hardDisk;
  noDiskette.letter = 'A';
  emptyDiskette.letter = 'B';
  hardDisk.letter = 'C';
  // A: is a diskette drive without a folder behind it and B: one with an empty folder. Both must
  // give false for *.*, one through a drive that isn't ready and one through a search that finds
  // nothing.
  noDiskette.kind = emptyDiskette.kind = "floppy";
  noDiskette.createFolder = false;
  hardDisk.label = "DATA";
  TestMachine m({noDiskette, emptyDiskette, hardDisk});
  m.writeFile('C', "PLAIN.TXT", "x");
  m.writeFile('C', "SECRET.SYS", "x");
  m.writeFile('C', "TOOLS/README", "x");
  run([] {
    // Hidden and system files are passed over by a plain directory search, so FileExists has to
    // ask for them explicitly.
    ASSERT_EQ(pcside::dos::setAttributes("C:\\SECRET.SYS", pcside::dos::kHidden | pcside::dos::kSystem), 0);
    struct Case {
      const char* name;
      bool exists;
    } cases[] = {
        {"C:\\PLAIN.TXT", true},   {"C:\\plain.txt", true},   {"C:\\SECRET.SYS", true},
        {"C:\\TOOLS", true},       {"C:\\TOOLS\\README", true}, {"C:\\*.TXT", true},
        {"C:\\*.DOC", false},      {"C:\\NOPE.TXT", false},   {"C:\\NOPE\\X", false},
        {"C:\\DATA", false},  // the volume label
        {"A:\\*.*", false},        // no diskette
        {"B:\\*.*", false},        // empty diskette
        {"Q:\\X", false},          // no such drive
    };
    for (const Case& c : cases) EXPECT_EQ(toolkit::FileExists(c.name), c.exists) << c.name;
  });
}

TEST(DisplayAndCursor, ShapesForEachMode) {
  struct Case {
    char mode;
    void (*shape)(char);
    int start, end;
  } cases[] = {
      {'M', toolkit::NormalCursor, 12, 13}, {'C', toolkit::NormalCursor, 6, 7},
      {'M', toolkit::BlockCursor, 0, 13},   {'C', toolkit::BlockCursor, 0, 7},
      {'M', toolkit::HideCursor, 32, 32},   {'C', toolkit::HideCursor, 32, 32},
  };
  TestMachine m;
  for (const Case& c : cases) {
    c.shape(c.mode);
    EXPECT_EQ(pcside::video::cursorStart(), c.start) << c.mode;
    EXPECT_EQ(pcside::video::cursorEnd(), c.end) << c.mode;
  }
}

TEST(DisplayAndCursor, MonochromeIsModeSeven) {
  TestMachine m;
  // The mode is set directly on the machine. The letter that comes back is the one the cursor
  // shape functions take.
  pcside::machine().videoMode = 3;
  EXPECT_EQ(toolkit::DetectDisplayMode(), 'C');
  pcside::machine().videoMode = 7;
  EXPECT_EQ(toolkit::DetectDisplayMode(), 'M');
}

}  // namespace
