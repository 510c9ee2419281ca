// Which rows a terminal shows of the 25: all on 25 rows or more, 24 of them
// on 24 rows (the status line at the bottom stays in view unless the cursor
// is on the first row), and black around the screen on a larger terminal.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "pcside/terminal/renderer.h"

namespace pcside::terminal {
namespace {

// Each row's first cell holds its row number as a letter: A on row 1 ... Y on 25.
Frame lettered(int cursorRow) {
  Frame f = Frame::blank();
  for (int row = 0; row < kRows; ++row) f.put(0, row, static_cast<uint8_t>('A' + row), 0x07);
  f.cursorColumn = 3;
  f.cursorRow = static_cast<uint8_t>(cursorRow);
  return f;
}

// The terminal row (1-based) that each lettered row lands on, from a full
// repaint: "A1 B2 ..." from the move (and colours) before each letter.
std::string rowsOfLetters(const std::string& out) {
  static const std::regex cell("\x1b\\[([0-9]+)H(?:\x1b\\[[0-9;]*m)?([A-Y])");
  std::string shown;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), cell); it != std::sregex_iterator(); ++it)
    shown += (*it)[2].str() + (*it)[1].str() + " ";
  return shown;
}

std::string allRows(int first, int last, int offset) {
  std::string s;
  for (int row = first; row <= last; ++row) s += static_cast<char>('A' + row - 1) + std::to_string(row - offset) + " ";
  return s;
}

TEST(RowsShown, TwentyFourRowsShowRowsTwoToTwentyFiveOrOneToTwentyFourByTheCursor) {
  struct Case {
    int terminalRows;
    int cursorRow;  // 0-based
    std::string rows;
    std::string cursorMove;
  };
  const Case cases[] = {
      {25, 5, allRows(1, 25, 0), "\x1b[6;4H"},
      {40, 24, allRows(1, 25, 0), "\x1b[25;4H"},
      {24, 24, allRows(2, 25, 1), "\x1b[24;4H"},  // the status line on the last row
      {24, 5, allRows(2, 25, 1), "\x1b[5;4H"},
      {24, 0, allRows(1, 24, 0), "\x1b[1;4H"},    // the cursor on the first row: rows 1-24
  };
  for (const Case& c : cases) {
    Renderer r;
    r.setTerminalSize(80, c.terminalRows);
    std::string out;
    r.render(lettered(c.cursorRow), out);
    EXPECT_EQ(rowsOfLetters(out), c.rows) << c.terminalRows << " rows, cursor on " << c.cursorRow;
    EXPECT_EQ(out.substr(out.size() - c.cursorMove.size()), c.cursorMove) << c.terminalRows << " " << c.cursorRow;
  }
}

TEST(RowsShown, AHiddenCursorOnTheFirstRowKeepsTheStatusLineInView) {
  Renderer r;
  r.setTerminalSize(80, 24);
  Frame f = lettered(0);
  f.cursorStart = 32;
  f.cursorEnd = 32;
  std::string out;
  r.render(f, out);
  EXPECT_EQ(rowsOfLetters(out), allRows(2, 25, 1));
}

TEST(RowsShown, TheCursorCrossingTheFirstRowRepaintsAndChangesBelowMoveWithTheRows) {
  Renderer r;
  r.setTerminalSize(80, 24);
  std::string out;
  Frame low = lettered(10);
  r.render(low, out);
  Frame changed = low;
  changed.put(5, 24, '*', 0x07);  // a change on the status line
  out.clear();
  r.render(changed, out);
  EXPECT_EQ(out, "\x1b[24;6H*\x1b[10;4H");
  Frame top = changed;
  top.cursorRow = 0;  // everything moves down one row
  out.clear();
  r.render(top, out);
  EXPECT_EQ(out.substr(0, 8), "\x1b[0m\x1b[2J");
  EXPECT_EQ(rowsOfLetters(out), allRows(1, 24, 0));
  EXPECT_EQ(out.find('*'), std::string::npos);  // row 25 is out of view
  out.clear();
  r.render(changed, out);  // and back up
  EXPECT_EQ(rowsOfLetters(out), allRows(2, 25, 1));
}

TEST(RowsShown, ALargerTerminalIsClearedToBlackAroundTheScreen) {
  struct Case {
    int columns, rows;
    const char* clear;
  };
  const Case cases[] = {
      {80, 25, "\x1b[0m\x1b[2J"},
      {80, 24, "\x1b[0m\x1b[2J"},
      {120, 25, "\x1b[0;40m\x1b[2J"},
      {80, 40, "\x1b[0;40m\x1b[2J"},
      {132, 50, "\x1b[0;40m\x1b[2J"},
  };
  for (const Case& c : cases) {
    Renderer r;
    r.setTerminalSize(c.columns, c.rows);
    std::string out;
    r.render(lettered(3), out);
    EXPECT_EQ(out.substr(0, std::string(c.clear).size()), c.clear) << c.columns << " x " << c.rows;
  }
}

TEST(RowsShown, AResizeRepaintsEverything) {
  Renderer r;
  const Frame f = lettered(3);
  std::string frames[3];
  int i = 0;
  for (int rows : {25, 25, 24}) {
    r.setTerminalSize(80, rows);
    r.render(f, frames[i++]);
  }
  EXPECT_EQ(frames[1], "");  // the same size: nothing to send
  EXPECT_EQ(rowsOfLetters(frames[2]), allRows(2, 25, 1));
}

}  // namespace
}  // namespace pcside::terminal
