// Read: pages of 14 lines in the list area, the end-of-page line, the page
// keys, line ends, long lines and binary files, and the list afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_fixture.h"
#include "pcside/cp437.h"
#include "shell/shell_fixture.h"

namespace {

using filestest::FilesMachine;
using shelltest::Cell;
using shelltest::HighlightedSlots;
using shelltest::ListCell;
using shelltest::StatusText;

std::string numberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
  return text;
}

std::string pad78(const std::string& utf8Text, int cells) { return utf8Text + std::string(78 - cells, ' '); }

// The file STORY.TXT beside the configuration; the bar on it.
struct StoryMachine {
  FilesMachine fm;
  explicit StoryMachine(const std::string& content) { fm.file("STORY.TXT", content); }
  shelltest::ShellRun read(const std::string& keys) { return fm.run(fm.select("STORY.TXT") + "d" + keys); }
};

TEST(Read, PagesOfFourteenLinesWithTheEndOfPageLine) {
  StoryMachine sm(numberedLines(15));
  shelltest::ShellRun run = sm.read("<dump:p1.txt><Enter><dump:p2.txt><Enter>");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(run.bells, 0u);

  testsupport::Dump p1 = sm.fm.dump("p1.txt");
  ASSERT_TRUE(p1.valid);
  for (int i = 1; i <= 14; ++i) {
    EXPECT_EQ(p1.text(2, 1 + i, 78), pad78(numberedLines(i).substr((i - 1) * 9, 7), 7)) << "row " << i;
    EXPECT_EQ(p1.attribute(2, 1 + i), 0x07);
  }
  EXPECT_EQ(p1.text(2, 16, 78), std::string(27, ' ') + "☺ MORE OF FILE: STORY.TXT ☺" + std::string(24, ' '));
  EXPECT_EQ(p1.attribute(29, 16), 0x07);
  EXPECT_EQ(p1.text(1, 25, 36), "STORY.TXT [◄─┘] [Q] [ESC] [T]...    ");
  // The frame around the window stays.
  EXPECT_EQ(p1.text(1, 2, 1), "│");
  EXPECT_EQ(p1.text(80, 16, 1), "│");

  testsupport::Dump p2 = sm.fm.dump("p2.txt");
  ASSERT_TRUE(p2.valid);
  EXPECT_EQ(p2.text(2, 2, 78), pad78("Line 15", 7));
  for (int row = 3; row <= 15; ++row) EXPECT_EQ(p2.text(2, row, 78), std::string(78, ' ')) << "row " << row;
  EXPECT_EQ(p2.text(2, 16, 78), std::string(27, ' ') + "☺ END OF FILE: STORY.TXT ☺" + std::string(25, ' '));

  // RETURN on the last page leaves: the list comes back, bar where it was.
  EXPECT_EQ(StatusText(), "15 Lines Displayed");
  EXPECT_EQ(ListCell(1), Cell("STORY.TXT"));
  EXPECT_EQ(ListCell(2), Cell("VARNOKSW.CFG"));
  EXPECT_EQ(HighlightedSlots(), std::vector<int>{1});
}

// The lines-shown counter over the page keys; every key code that is not
// RETURN, T, Q or ESC beeps, an extended key's scan code acting on its own.
struct CounterCase {
  int lines;  // -1: an empty file
  const char* keys;
  const char* status;
  uint32_t bells;
};

class ReadCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(ReadCounter, LinesDisplayed) {
  const CounterCase& c = GetParam();
  StoryMachine sm(c.lines < 0 ? "" : numberedLines(c.lines));
  shelltest::ShellRun run = sm.read(c.keys);
  EXPECT_EQ(run.exitCode, 124) << c.keys << ": the viewer did not end with the last key";
  EXPECT_EQ(StatusText(), c.status) << c.lines << " lines, " << c.keys;
  EXPECT_EQ(run.bells, c.bells) << c.keys;
  EXPECT_EQ(ListCell(1), Cell("STORY.TXT")) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Viewers, ReadCounter,
    ::testing::Values(CounterCase{14, "<Enter>", "14 Lines Displayed", 0},
                      CounterCase{-1, "<Enter>", "1 Lines Displayed", 0},
                      CounterCase{30, "<Enter>tq", "42 Lines Displayed", 0},
                      CounterCase{30, "<Enter><Enter><Enter>", "30 Lines Displayed", 0},
                      CounterCase{30, "<Enter><Enter>T<Enter><Enter><Enter>", "60 Lines Displayed", 0},
                      CounterCase{15, "<Enter>T<Esc>", "29 Lines Displayed", 0},
                      CounterCase{30, "q", "14 Lines Displayed", 0}, CounterCase{30, "Q", "14 Lines Displayed", 0},
                      CounterCase{30, "<Esc>", "14 Lines Displayed", 0},
                      CounterCase{30, "x<Up>q", "14 Lines Displayed", 3},
                      // PgDn is 0 and 81, the code of Q: one beep, then it leaves
                      CounterCase{30, "<PgDn>", "14 Lines Displayed", 1}));

// Where lines end: CR, with or without a LF after it; a Ctrl-Z ends the
// text.
struct LineEndCase {
  const char* content;
  size_t size;
  std::vector<std::string> rows;  // window rows from the top; the rest are blank
};

class ReadLineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(ReadLineEnds, RowsShown) {
  const LineEndCase& c = GetParam();
  StoryMachine sm(std::string(c.content, c.size));
  sm.read("<dump:page.txt><Enter>");
  testsupport::Dump page = sm.fm.dump("page.txt");
  ASSERT_TRUE(page.valid);
  for (int row = 1; row <= 14; ++row) {
    std::string expected = row <= static_cast<int>(c.rows.size()) ? c.rows[row - 1] : "";
    EXPECT_EQ(page.text(2, 1 + row, 78), pad78(expected, static_cast<int>(expected.size()))) << "row " << row;
  }
  EXPECT_EQ(page.text(29, 16, 26), "☺ END OF FILE: STORY.TXT ☺");
  EXPECT_EQ(StatusText(), std::to_string(c.rows.size()) + " Lines Displayed");
}

#define CONTENT(text) text, sizeof(text) - 1

INSTANTIATE_TEST_SUITE_P(
    Viewers, ReadLineEnds,
    ::testing::Values(LineEndCase{CONTENT("A\r\nB\r\n"), {"A", "B"}}, LineEndCase{CONTENT("A\r\nB"), {"A", "B"}},
                      LineEndCase{CONTENT("A\rB\r"), {"A", "B"}}, LineEndCase{CONTENT("A\nB\n"), {"A", "B"}},
                      LineEndCase{CONTENT("A\r\n\r\nB"), {"A", "", "B"}},
                      LineEndCase{CONTENT("A\r\n\x1AJUNK\r\n"), {"A"}},
                      LineEndCase{CONTENT("AB\x1A" "CD\r\nEF"), {"AB"}}, LineEndCase{CONTENT("\x1A"), {""}},
                      LineEndCase{CONTENT("\r\n"), {""}}));

// A host text file, with lone LF line ends (here mixed with a DOS one),
// shows one line per line rather than one cut line for the whole file.
TEST(Read, HostTextFileShowsItsLines) {
  StoryMachine sm("A\nB\r\nC\n" + std::string(300, 'z') + "\nD\n");
  sm.read("<dump:page.txt><Enter>");
  testsupport::Dump page = sm.fm.dump("page.txt");
  ASSERT_TRUE(page.valid);
  EXPECT_EQ(page.text(2, 2, 78), "A" + std::string(77, ' '));
  EXPECT_EQ(page.text(2, 3, 78), "B" + std::string(77, ' '));
  EXPECT_EQ(page.text(2, 4, 78), "C" + std::string(77, ' '));
  EXPECT_EQ(page.text(2, 5, 78), std::string(78, 'z'));
  EXPECT_EQ(page.text(29, 16, 26), "☺ END OF FILE: STORY.TXT ☺");
  EXPECT_EQ(StatusText(), "5 Lines Displayed");
}

TEST(Read, LongLineShowsItsFirst255CharactersAndTheNextLineWritesOverIt) {
  StoryMachine sm(std::string(300, 'x') + "\r\nNEXT\r\n");
  sm.read("<dump:page.txt><Enter>");
  testsupport::Dump page = sm.fm.dump("page.txt");
  ASSERT_TRUE(page.valid);
  EXPECT_EQ(page.text(2, 2, 78), std::string(78, 'x'));
  EXPECT_EQ(page.text(2, 3, 78), "NEXT" + std::string(74, 'x'));
  EXPECT_EQ(page.text(2, 4, 78), std::string(78, 'x'));
  EXPECT_EQ(page.text(2, 5, 78), std::string(21, 'x') + std::string(57, ' '));  // 255 - 3 x 78
  EXPECT_EQ(page.text(2, 6, 78), std::string(78, ' '));
  EXPECT_EQ(StatusText(), "2 Lines Displayed");
}

TEST(Read, LongLastLineOfAPageNeverScrollsTheWindow) {
  std::string content;
  for (int i = 1; i <= 13; ++i) content += "L" + std::to_string(i) + "\r\n";
  content += std::string(200, 'y') + "\r\nLAST\r\n";
  StoryMachine sm(content);
  sm.read("<dump:page.txt>q");
  testsupport::Dump page = sm.fm.dump("page.txt");
  ASSERT_TRUE(page.valid);
  EXPECT_EQ(page.text(2, 2, 4), "L1  ");
  EXPECT_EQ(page.text(2, 15, 78), std::string(78, 'y'));
  // Row 15 holds the line's next 78 characters under the page-end line;
  // what would pass the window is dropped, the menu frame below is intact.
  EXPECT_EQ(page.text(2, 16, 78), std::string(27, 'y') + "☺ MORE OF FILE: STORY.TXT ☺" + std::string(24, 'y'));
  EXPECT_EQ(page.text(1, 17, 3), "┌──");
  EXPECT_EQ(page.text(2, 18, 3).find('y'), std::string::npos);
}

TEST(Read, BinaryFileShowsItsBytesAsGlyphsWithoutBells) {
  const std::string bytes("MZ\x07\x08\x00\x09\x0B\x90Z\x1A\x00\x00rest", 15);
  StoryMachine sm(bytes);
  shelltest::ShellRun run = sm.read("<dump:page.txt><Enter>");
  EXPECT_EQ(run.bells, 0u);
  testsupport::Dump page = sm.fm.dump("page.txt");
  ASSERT_TRUE(page.valid);
  EXPECT_EQ(page.text(2, 2, 9), pcside::cp437StringToUtf8(bytes.substr(0, 9)));
  EXPECT_EQ(page.text(11, 2, 69), std::string(69, ' '));
  EXPECT_EQ(page.text(2, 3, 78), std::string(78, ' '));
  EXPECT_EQ(StatusText(), "1 Lines Displayed");
}

}  // namespace
