// HexView: rows of 16 bytes with their offset and characters, 14 rows to a
// page, the end-of-page line, the page keys and the byte counter.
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

// HEX.DAT beside the configuration (it sorts first); the bar on it.
struct HexMachine {
  FilesMachine fm;
  explicit HexMachine(const std::string& content) { fm.file("HEX.DAT", content); }
  // The keys that move the bar come first, then h opens the viewer, and whatever the test passes
  // in is typed after that.
  shelltest::ShellRun view(const std::string& keys) { return fm.run(fm.select("HEX.DAT") + "h" + keys); }
};

// Repeats the alphabet so the byte at an offset can be worked out: offset 25 is 'Z' and offset 26
// is 'A' again. Each byte is a printable letter, so no dot stands in for a character.
std::string bytesOfSize(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('A' + i % 26);
  return s;
}

TEST(HexView, RowLayoutAndTheEndOfFileLine) {
  HexMachine hm("ABCDEFGHIJKLMNOPQRST");
  shelltest::ShellRun run = hm.view("<dump:page.txt><Enter>");
  EXPECT_EQ(run.bells, 0u);
  testsupport::Dump page = hm.fm.dump("page.txt");
  ASSERT_TRUE(page.valid);
  EXPECT_EQ(page.text(2, 2, 78),
            "00000000  41 42 43 44 45 46 47 48-49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP   ");
  // The offset, two blanks and four bytes take 21 cells; 38 blanks bring that to 59, so the
  // characters start at column 61 as on a full row. Four letters and 15 blanks complete the 78.
  EXPECT_EQ(page.text(2, 3, 78), "00000010  51 52 53 54" + std::string(38, ' ') + "QRST" + std::string(15, ' '));
  for (int row = 4; row <= 15; ++row) EXPECT_EQ(page.text(2, row, 78), std::string(78, ' ')) << "row " << row;
  // The message is 24 cells wide, and 28 + 24 + 26 fills the 78 cells of the window.
  EXPECT_EQ(page.text(2, 16, 78), std::string(28, ' ') + "☺ END OF FILE: HEX.DAT ☺" + std::string(26, ' '));
  EXPECT_EQ(page.attribute(2, 2), 0x07);
  EXPECT_EQ(page.text(1, 25, 36), "HEX.DAT [◄─┘] [Q] [ESC] [T]...      ");
  EXPECT_EQ(StatusText(), "20 Bytes Displayed");
  EXPECT_EQ(ListCell(1), Cell("HEX.DAT"));
  EXPECT_EQ(HighlightedSlots(), std::vector<int>{1});
}

TEST(HexView, ControlCodesShowAsDotsBesideTheirHexadecimal) {
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end.
  const std::string bytes("\x00\x1F\x7F\x80\xFF \x41\x07\x0D\x0A\x1A", 11);
  HexMachine hm(bytes);
  shelltest::ShellRun run = hm.view("<dump:page.txt>q");
  EXPECT_EQ(run.bells, 0u);
  testsupport::Dump page = hm.fm.dump("page.txt");
  ASSERT_TRUE(page.valid);
  EXPECT_EQ(page.text(2, 2, 59), "00000000  00 1F 7F 80 FF 20 41 07-0D 0A 1A" + std::string(15, ' ') + "  ");
  // The codes 00, 1F and 7F become dots, 80 and FF keep their code page glyphs, and the last four
  // control codes become dots again.
  EXPECT_EQ(page.text(61, 2, 11), "..." + pcside::cp437StringToUtf8("\x80\xFF") + " A....");
}

// Pages of 224 bytes: where the end-of-file line comes, and the counter.
struct HexCase {
  size_t size;
  const char* keys;
  const char* firstPageEnd;  // the end-of-page words on the first page
  const char* status;
  uint32_t bells;
};

class HexPages : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexPages, EndLineAndCounter) {
  const HexCase& c = GetParam();
  HexMachine hm(bytesOfSize(c.size));
  shelltest::ShellRun run = hm.view(std::string("<dump:first.txt>") + c.keys);
  // The last key leaves the viewer, after which the shell finds the script used up and ends with
  // 124.
  EXPECT_EQ(run.exitCode, 124) << c.size << " " << c.keys;
  testsupport::Dump first = hm.fm.dump("first.txt");
  ASSERT_TRUE(first.valid);
  EXPECT_NE(first.text(2, 16, 78).find(c.firstPageEnd), std::string::npos) << c.size;
  // A page holds 224 / 16 = 14 full rows, so 1000 bytes are capped to 14; size 0 gives 0, and each
  // row must then start blank.
  const int fullRows = static_cast<int>(std::min<size_t>(c.size, 224) / 16);
  for (int row = 1; row <= 14; ++row)
    EXPECT_EQ(first.text(2, 1 + row, 1) != " ", row <= fullRows || (row == fullRows + 1 && c.size % 16 != 0 && c.size < 224))
        << c.size << " row " << row;
  EXPECT_EQ(StatusText(), c.status) << c.size << " " << c.keys;
  EXPECT_EQ(run.bells, c.bells) << c.keys;
}

// The counter adds up the bytes of each page drawn, repeats included: 300 bytes with Enter, t and
// q give 224 + 76 + 224 = 524. An extended key arrives as a zero and a scan code, so x and Left
// beep three times, while PgDn beeps once and its scan code then acts as Q.
INSTANTIATE_TEST_SUITE_P(
    Viewers, HexPages,
    ::testing::Values(HexCase{0, "<Enter>", "END OF FILE", "0 Bytes Displayed", 0},
                      HexCase{224, "<Enter>", "END OF FILE", "224 Bytes Displayed", 0},
                      HexCase{225, "<Enter><Enter>", "MORE OF FILE", "225 Bytes Displayed", 0},
                      HexCase{300, "<Enter>tq", "MORE OF FILE", "524 Bytes Displayed", 0},
                      HexCase{1000, "Q", "MORE OF FILE", "224 Bytes Displayed", 0},
                      HexCase{1000, "<Esc>", "MORE OF FILE", "224 Bytes Displayed", 0},
                      HexCase{1000, "<PgDn>", "MORE OF FILE", "224 Bytes Displayed", 1},
                      HexCase{1000, "x<Left><Enter>q", "MORE OF FILE", "448 Bytes Displayed", 3}));

TEST(HexView, SecondPageGoesOnAtOffsetE0AndTGoesBackToTheFirstByte) {
  HexMachine hm(bytesOfSize(240));
  hm.view("<Enter><dump:second.txt>t<dump:again.txt>q");
  testsupport::Dump second = hm.fm.dump("second.txt");
  ASSERT_TRUE(second.valid);
  // Byte 224 is 'A' + 224 % 26 = 'Q'.
  EXPECT_EQ(second.text(2, 2, 78), "000000E0  51 52 53 54 55 56 57 58-59 5A 41 42 43 44 45 46  QRSTUVWXYZABCDEF   ");
  EXPECT_EQ(second.text(2, 3, 78), std::string(78, ' '));
  EXPECT_EQ(second.text(30, 16, 24), "☺ END OF FILE: HEX.DAT ☺");
  testsupport::Dump again = hm.fm.dump("again.txt");
  ASSERT_TRUE(again.valid);
  EXPECT_EQ(again.text(2, 2, 20), "00000000  41 42 43 4");
  EXPECT_EQ(again.text(30, 16, 25), "☺ MORE OF FILE: HEX.DAT ☺");
  // The first page counts 224 bytes, the second the remaining 16, and the first page drawn again
  // another 224.
  EXPECT_EQ(StatusText(), "464 Bytes Displayed");
}

}  // namespace
