// What a child program's DOS console output leaves on the screen: TAB stops
// every eight columns up to the last one, and ANSI colours set in BIOS order
// with the blink bit kept across background changes.
#include <gtest/gtest.h>

#include <string>

#include "pcside/console.h"
#include "pcside/machine.h"
#include "pcside/video.h"
#include "support/test_machine.h"

namespace {

namespace console = pcside::console;
namespace video = pcside::video;
using testsupport::screenAttribute;
using testsupport::screenText;

class DosOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    video::fill(0, 0, pcside::kColumns - 1, pcside::kRows - 1, {'.', 0x70});
    video::setCursor(0, 0);
    pcside::machine().dosConsoleAttribute = -1;
  }
  testsupport::TestMachine machine_;
};

TEST_F(DosOutput, TabMovesToTheNextStopOfEightAndPastTheLastColumnToTheNextRow) {
  struct Case {
    int fromColumn;  // 0-based, as the cursor stands
    int toColumn, toRow;
  } cases[] = {{0, 8, 0}, {1, 8, 0}, {7, 8, 0}, {8, 16, 0}, {15, 16, 0}, {71, 72, 0}, {72, 0, 1}, {78, 0, 1}, {79, 0, 1}};
  for (const Case& c : cases) {
    SetUp();
    video::setCursor(c.fromColumn, 0);
    console::dosWrite("\t");
    EXPECT_EQ(video::cursorColumn(), c.toColumn) << "from " << c.fromColumn;
    EXPECT_EQ(video::cursorRow(), c.toRow) << "from " << c.fromColumn;
    // The cells passed over are blanks; the one before them is untouched.
    int end = c.toRow ? pcside::kColumns : c.toColumn;
    EXPECT_EQ(screenText(c.fromColumn + 1, 1, end - c.fromColumn), std::string(end - c.fromColumn, ' '))
        << "from " << c.fromColumn;
    if (c.fromColumn > 0) {
      EXPECT_EQ(screenText(c.fromColumn, 1, 1), ".") << "from " << c.fromColumn;
    }
    if (c.toRow) {
      EXPECT_EQ(screenText(1, 2, 1), ".") << "nothing written on the next row";
    }
  }
}

TEST_F(DosOutput, TabBlanksTakeTheColourInForce) {
  console::dosWrite("a\x1b[41m\tb");
  EXPECT_EQ(screenText(1, 1, 10), "a       b.");
  EXPECT_EQ(screenAttribute(1, 1), 0x70) << "before any colour the cell keeps its own";
  for (int column = 2; column <= 9; ++column) EXPECT_EQ(screenAttribute(column, 1), 0x47) << column;
  EXPECT_EQ(screenAttribute(10, 1), 0x70);
}

TEST_F(DosOutput, AnsiColoursGiveBiosAttributes) {
  struct Case {
    const char* sequence;
    uint8_t attribute;
  } cases[] = {
      // Backgrounds 40-47 in ANSI order, blink kept.
      {"\x1b[5;40m", 0x87}, {"\x1b[5;41m", 0xC7}, {"\x1b[5;42m", 0xA7}, {"\x1b[5;43m", 0xE7},
      {"\x1b[5;44m", 0x97}, {"\x1b[5;45m", 0xD7}, {"\x1b[5;46m", 0xB7}, {"\x1b[5;47m", 0xF7},
      // A background set after blink, in a sequence of its own, keeps it; so does the default background.
      {"\x1b[5m\x1b[44m", 0x97}, {"\x1b[5;41m\x1b[49m", 0x87},
      // Foregrounds 30-37 keep the background; 90-97 are bright.
      {"\x1b[44;30m", 0x10}, {"\x1b[44;31m", 0x14}, {"\x1b[44;32m", 0x12}, {"\x1b[44;33m", 0x16},
      {"\x1b[44;34m", 0x11}, {"\x1b[44;35m", 0x15}, {"\x1b[44;36m", 0x13}, {"\x1b[44;37m", 0x17},
      {"\x1b[5;44;90m", 0x98}, {"\x1b[44;91m", 0x1C}, {"\x1b[44;97m", 0x1F},
      {"\x1b[5;44;31m\x1b[39m", 0x97},
      // Bold, its end, the end of blink, reverse (keeping blink and bold), reset.
      {"\x1b[1;44m", 0x1F}, {"\x1b[1;44m\x1b[22m", 0x17}, {"\x1b[5;44m\x1b[25m", 0x17},
      {"\x1b[5;1;31;42m\x1b[7m", 0xCA}, {"\x1b[5;1;44m\x1b[0m", 0x07}, {"\x1b[5;1;44m\x1b[m", 0x07},
      // Black on black is a colour like any other, not "no colour set".
      {"\x1b[30;40m", 0x00},
  };
  for (const Case& c : cases) {
    SetUp();
    console::dosWrite(std::string(c.sequence) + "X");
    EXPECT_EQ(screenText(1, 1, 2), "X.") << "sequence " << c.sequence + 1;
    EXPECT_EQ(static_cast<int>(screenAttribute(1, 1)), c.attribute) << "sequence " << c.sequence + 1;
  }
}

TEST_F(DosOutput, CursorSequencesMoveWithinTheScreen) {
  struct Case {
    const char* sequence;
    int column, row;  // 1-based, where the cursor ends
  } cases[] = {
      {"\x1b[H", 1, 1},        {"\x1b[5H", 1, 5},        {"\x1b[5;10H", 10, 5},  {"\x1b[;10H", 10, 1},
      {"\x1b[99;99H", 80, 25}, {"\x1b[25;80f", 80, 25},  {"\x1b[10;10H\x1b[A", 10, 9},
      {"\x1b[10;10H\x1b[3A", 10, 7},  {"\x1b[10;10H\x1b[B", 10, 11}, {"\x1b[10;10H\x1b[4B", 10, 14},
      {"\x1b[10;10H\x1b[C", 11, 10},  {"\x1b[10;10H\x1b[5C", 15, 10}, {"\x1b[10;10H\x1b[D", 9, 10},
      {"\x1b[10;10H\x1b[2D", 8, 10},  {"\x1b[2;2H\x1b[9A", 2, 1},     {"\x1b[24;2H\x1b[9B", 2, 25},
      {"\x1b[2;79H\x1b[9C", 80, 2},   {"\x1b[2;2H\x1b[9D", 1, 2},
  };
  for (const Case& c : cases) {
    SetUp();
    console::dosWrite(c.sequence);
    EXPECT_EQ(video::cursorColumn() + 1, c.column) << c.sequence + 1;
    EXPECT_EQ(video::cursorRow() + 1, c.row) << c.sequence + 1;
    EXPECT_EQ(screenText(1, 1, 3), "...") << "nothing written by " << c.sequence + 1;
  }
}

TEST_F(DosOutput, ScrollingFillsTheNewRowInTheColourInForce) {
  video::setCursor(0, pcside::kRows - 1);
  console::dosWrite("\x1b[5;46mz\r\n");
  EXPECT_EQ(screenText(1, pcside::kRows - 1, 1), "z");
  EXPECT_EQ(screenText(1, pcside::kRows, 80), std::string(80, ' '));
  EXPECT_EQ(screenAttribute(80, pcside::kRows), 0xB7);
}

}  // namespace
