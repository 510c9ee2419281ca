// The console: windows, refused positions, wrap, scroll, clearing, bell and
// the DOS console output of child programs.
#include <gtest/gtest.h>

#include "pcside/console.h"
#include "pcside/machine.h"
#include "pcside/video.h"
#include "support/test_machine.h"

namespace {

namespace console = pcside::console;
using testsupport::screenAttribute;
using testsupport::screenText;

// Each test drives the console calls, then reads the result back from the emulated screen and
// cursor. Two ways of counting meet here: gotoXY, whereX and whereY count from 1 inside the
// current window, while the video calls count from 0 over the whole screen, and screenText and
// screenAttribute take screen positions from 1. The fixture is built anew for each test, so no
// window, colour or text carries over.
class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    console::initialise();
    // This must follow initialise, which takes the attribute found under the cursor; clearScreen
    // then fills the cells with the 0x07 set here.
    console::setTextAttribute(0x07);
    console::clearScreen();
  }
  testsupport::TestMachine machine_;
};

TEST_F(Console, PositionsOutsideTheWindowAreRefusedAndTheCursorStays) {
  // The window is 78 columns by 15 rows, so 79,1 and 1,16 below are the first positions past its
  // right and bottom edges, though both lie on the screen.
  console::setWindow(2, 2, 79, 16);
  ASSERT_TRUE(console::gotoXY(5, 3));
  struct Case {
    int column, row;
  } refused[] = {{0, 1}, {1, 0}, {79, 1}, {1, 16}, {1, 25}, {-3, 4}};
  for (const Case& c : refused) {
    EXPECT_FALSE(console::gotoXY(c.column, c.row)) << c.column << "," << c.row;
    EXPECT_EQ(console::whereX(), 5);
    EXPECT_EQ(console::whereY(), 3);
  }
  // Text meant for a refused position goes to the cursor.
  console::gotoXY(1, 25);
  console::write("AT CURSOR");
  // Window position 5,3 is screen column 2+5-1 = 6 and row 2+3-1 = 4.
  EXPECT_EQ(screenText(6, 4, 9), "AT CURSOR");
  EXPECT_TRUE(console::gotoXY(78, 15));
  EXPECT_EQ(pcside::video::cursorColumn(), 78);
  EXPECT_EQ(pcside::video::cursorRow(), 15);
}

TEST_F(Console, ChoosingAWindowPutsTheCursorAtItsCornerAndBadOnesAreIgnored) {
  console::setWindow(10, 5, 20, 8);
  EXPECT_EQ(pcside::video::cursorColumn(), 9);
  EXPECT_EQ(pcside::video::cursorRow(), 4);
  console::setWindow(0, 1, 80, 25);   // off the screen
  console::setWindow(20, 5, 10, 8);   // inside out
  EXPECT_EQ(console::window().left, 10);
  EXPECT_EQ(console::window().bottom, 8);
}

TEST_F(Console, WritingInTheLastColumnWrapsToTheNextWindowRow) {
  console::setWindow(11, 3, 20, 6);
  console::write("0123456789AB");
  EXPECT_EQ(screenText(11, 3, 10), "0123456789");
  EXPECT_EQ(screenText(11, 4, 2), "AB");
  EXPECT_EQ(screenText(21, 3, 1), " ");  // nothing beyond the window
  EXPECT_EQ(console::whereX(), 3);
  EXPECT_EQ(console::whereY(), 2);
}

TEST_F(Console, TheBottomRightCellScrollsTheWindowOnly) {
  pcside::video::putCell(0, 0, {'T', 0x07});     // outside the window: must stay
  console::setWindow(2, 2, 5, 3);
  console::write("abcd");
  // The full first row has already wrapped, so these three letters leave just the last cell of the
  // second row free.
  console::write("efg");
  EXPECT_EQ(screenText(2, 2, 4), "abcd");
  console::write("h");  // the window's last cell: it scrolls up one row
  EXPECT_EQ(screenText(2, 2, 4), "efgh");
  EXPECT_EQ(screenText(2, 3, 4), "    ");
  EXPECT_EQ(console::whereX(), 1);
  EXPECT_EQ(console::whereY(), 2);
  EXPECT_EQ(screenText(1, 1, 1), "T");
}

TEST_F(Console, AFullScreenFrameCornerScrollsTheScreen) {
  ASSERT_TRUE(console::gotoXY(1, 1));
  console::write("top");
  console::gotoXY(80, 25);
  console::write("X");
  EXPECT_EQ(screenText(1, 1, 3), "   ");
  // The X is written at row 25 first and then moves up with the scroll, which is why it is found
  // at row 24.
  EXPECT_EQ(screenText(80, 24, 1), "X");
  EXPECT_EQ(console::whereY(), 25);
}

TEST_F(Console, LineEndsMoveToTheNextRowAndScrollAtTheBottom) {
  console::setWindow(1, 1, 80, 2);
  console::writeLine("one");
  // The line end after "two" is already on the window's bottom row, so it scrolls: "one" is lost
  // and "two" takes its place.
  console::writeLine("two");
  EXPECT_EQ(screenText(1, 1, 3), "two");
  EXPECT_EQ(console::whereX(), 1);
  EXPECT_EQ(console::whereY(), 2);
}

TEST_F(Console, ClearingFillsTheWindowInTheCurrentAttribute) {
  console::write("keep");
  console::setWindow(3, 3, 6, 4);
  console::setTextAttribute(0x1E);
  console::write("xx");
  console::clearScreen();
  EXPECT_EQ(screenText(3, 3, 4), "    ");
  EXPECT_EQ(screenAttribute(3, 3), 0x1E);
  EXPECT_EQ(screenAttribute(6, 4), 0x1E);
  // Column 7 is the first one right of the window and keeps the colour from SetUp.
  EXPECT_EQ(screenAttribute(7, 4), 0x07);
  EXPECT_EQ(screenText(1, 1, 4), "keep");
  EXPECT_EQ(console::whereX(), 1);
  EXPECT_EQ(console::whereY(), 1);
}

TEST_F(Console, TheBellWritesNothing) {
  uint32_t before = pcside::machine().bellCount;
  // The literal is split because a hex escape takes every hex digit that follows, and the "b"
  // would become part of it.
  console::write("a\x07" "b");
  EXPECT_EQ(screenText(1, 1, 3), "ab ");
  EXPECT_EQ(pcside::machine().bellCount, before + 1);
}

TEST_F(Console, StartAttributeIsTheOneUnderTheCursor) {
  pcside::video::putCell(0, 0, {' ', 0x1F});
  pcside::video::setCursor(0, 0);
  console::initialise();
  EXPECT_EQ(console::textAttribute(), 0x1F);
  EXPECT_EQ(console::startAttribute(), 0x1F);
}

TEST_F(Console, DosOutputKeepsEachCellsAttributeUntilAnAnsiColourIsSet) {
  for (int c = 0; c < 80; ++c) pcside::video::putCell(c, 0, {' ', 0x70});
  pcside::video::setCursor(0, 0);
  console::dosWrite("plain");
  EXPECT_EQ(screenText(1, 1, 5), "plain");
  EXPECT_EQ(screenAttribute(1, 1), 0x70);
  // Bold gives 0x08 and ANSI red is 0x04 in BIOS order, together 0x0C. The reset leaves 0x07 in
  // force, not the 0x70 the cells had.
  console::dosWrite("\x1b[1;31mred\x1b[0m.");
  EXPECT_EQ(screenText(6, 1, 4), "red.");
  EXPECT_EQ(screenAttribute(6, 1), 0x0C);  // bright red on black
  EXPECT_EQ(screenAttribute(9, 1), 0x07);
  // A sequence split across two writes still parses.
  console::dosWrite("\x1b[4");
  console::dosWrite("4;33mY");
  // Blue background 1 and brown foreground 6 make 0x16; had the split lost the first half, the
  // background would differ.
  EXPECT_EQ(screenAttribute(10, 1), 0x16);
}

TEST_F(Console, DosOutputWrapsAndScrollsTheWholeScreen) {
  pcside::video::putCell(0, 0, {'F', 0x07});
  pcside::video::setCursor(78, 24);
  // The "b" fills the last cell of the screen, which scrolls at once and carries both letters to
  // row 24.
  console::dosWrite("ab");
  EXPECT_EQ(screenText(79, 24, 2), "ab");
  EXPECT_EQ(screenText(1, 1, 1), " ");  // the first row scrolled away
  EXPECT_EQ(pcside::video::cursorRow(), 24);
  // The line feed on the bottom row scrolls once more; the TAB then goes from column 2 to column
  // 9, leaving seven blanks between x and y.
  console::dosWrite("\r\nx\ty");
  EXPECT_EQ(screenText(79, 23, 2), "ab");
  EXPECT_EQ(screenText(1, 25, 10), "x       y ");
}

}  // namespace
