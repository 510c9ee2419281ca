// How the print head lays a byte stream out on paper.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pcside/printer/paper.h"

namespace {

using pcside::printer::Cell;
using pcside::printer::layOutPages;
using pcside::printer::Page;
using pcside::printer::PaperFormat;

// A page as text: every cell's last character ('.' for an empty cell
// before the line's last character), trailing empty lines left out.
std::vector<std::string> Text(const Page& page) {
  std::vector<std::string> lines;
  for (int line = 0; line < page.format().lines; ++line) {
    std::string text;
    for (int column = 0; column < page.format().columns; ++column) {
      const Cell& c = page.at(line, column);
      text += c.empty() ? '.' : static_cast<char>(c.strikes[c.count - 1].code);
    }
    while (!text.empty() && text.back() == '.') text.pop_back();
    lines.push_back(text);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

struct HeadCase {
  std::string name;
  std::string bytes;
  PaperFormat format;
  std::vector<std::vector<std::string>> pages;
};

std::ostream& operator<<(std::ostream& out, const HeadCase& c) { return out << c.name; }

class Head : public ::testing::TestWithParam<HeadCase> {};

TEST_P(Head, PutsEveryCharacterWhereThePrinterWould) {
  const HeadCase& c = GetParam();
  std::vector<std::vector<std::string>> pages;
  for (const Page& p : layOutPages(c.bytes, c.format)) pages.push_back(Text(p));
  EXPECT_EQ(pages, c.pages);
}

const PaperFormat kPaper{80, 66};
const PaperFormat kShort{10, 3};

INSTANTIATE_TEST_SUITE_P(
    Streams, Head,
    ::testing::Values(
        HeadCase{"NothingSentIsNoPaper", "", kPaper, {}},
        HeadCase{"OnlyReturnsStillMakeAPage", "\r\r", kPaper, {{}}},
        HeadCase{"CrLfEndsALine", "ab\r\ncd\r\n", kPaper, {{"ab", "cd"}}},
        // A line feed alone keeps the column: the staircase of Unix text.
        HeadCase{"LineFeedKeepsTheColumn", "ab\ncd\n", kPaper, {{"ab", "..cd"}}},
        HeadCase{"ReturnOverprintsFromColumnOne", "abc\rX\r\n", kPaper, {{"Xbc"}}},
        HeadCase{"BackspaceStopsAtColumnOne", "\b\ba\r\n", kPaper, {{"a"}}},
        HeadCase{"TabsGoToTheNextMultipleOfEight", "a\tb\t\tc\r\n", kPaper, {{"a.......b...............c"}}},
        HeadCase{"OtherControlBytesPrintNothing", "a\x01\x07\x0b\x1b\x7f" "b\r\n", kPaper, {{"ab"}}},
        HeadCase{"HighBytesAreCharacters", "\xC9\xCD\xBB\r\n", kPaper, {{"\xC9\xCD\xBB"}}},
        HeadCase{"BlanksLeaveNoInk", "a \xFF" "b\r\n", kPaper, {{"a..b"}}},
        HeadCase{"AFullLineGoesOnBelow", "0123456789AB\r\n", kShort, {{"0123456789", "AB"}}},
        HeadCase{"FormFeedEjectsAndKeepsTheColumn", "ab\fc", kShort, {{"ab"}, {"..c"}}},
        HeadCase{"FormFeedsInARowGiveEmptyPages", "a\f\f\fb", kShort, {{"a"}, {}, {}, {".b"}}},
        HeadCase{"TheLastFormFeedStartsNoPage", "a\f", kShort, {{"a"}}},
        HeadCase{"PaperRunsOnToTheNextPage", "1\r\n2\r\n3\r\n4\r\n", kShort, {{"1", "2", "3"}, {"4"}}},
        // Three line feeds bring the paper to the next page; the form feed ejects it empty.
        HeadCase{"AFormFeedOnAFreshPageEjectsItEmpty", "1\r\n2\r\n3\r\n\f4", kShort, {{"1", "2", "3"}, {}, {"4"}}},
        HeadCase{"LineFeedsAloneFeedAPage", "x\f\n\n", kShort, {{"x"}, {}}}),
    [](const ::testing::TestParamInfo<HeadCase>& info) { return info.param.name; });

TEST(Strikes, OverstrikingCountsEachCharacterInItsCell) {
  // Bold as the shell sends it, an underline, a blank over a character,
  // and four different characters on one cell.
  const auto pages = layOutPages("AB\b\bAB\b \r\nu\b_\r\nx\b \r\n1\b2\b3\b4\b1\r\n", kPaper);
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  struct Expect {
    int line, column;
    std::vector<std::pair<char, int>> strikes;
  };
  for (const Expect& e : {Expect{0, 0, {{'A', 2}}}, Expect{0, 1, {{'B', 2}}}, Expect{0, 2, {}},
                          Expect{1, 0, {{'u', 1}, {'_', 1}}}, Expect{2, 0, {{'x', 1}}},
                          Expect{3, 0, {{'1', 2}, {'2', 1}, {'3', 1}}}}) {
    const Cell& c = p.at(e.line, e.column);
    std::vector<std::pair<char, int>> got;
    for (int i = 0; i < c.count; ++i) got.emplace_back(static_cast<char>(c.strikes[i].code), c.strikes[i].times);
    EXPECT_EQ(got, e.strikes) << "line " << e.line << " column " << e.column;
  }
}

}  // namespace
