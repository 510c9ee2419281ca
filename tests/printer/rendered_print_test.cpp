// The pages of the shell's Print streams, rendered to PDF and read back with
// poppler: page count, the text of every page, where the margins, header
// and page numbers stand, and which text is bold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "pcside/printer/paper.h"
#include "pcside/printer/render.h"
#include "printer/printer_fixture.h"

namespace {

using printertest::NumberedFile;
using printertest::PdfWord;

using PageText = std::vector<std::string>;

PageText Lines(int first, int last) {
  PageText lines;
  for (int i = first; i <= last; ++i) lines.push_back("LINE " + std::to_string(i));
  return lines;
}

PageText Then(PageText a, const PageText& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string kPageNumberIndent(39, ' ');

// Where a word must stand: page (0-based), line and column on it.
struct Placed {
  size_t page;
  int line;
  int column;
  std::string text;
};

struct RenderCase {
  std::string name;
  std::string content;
  std::string linesPerPage;
  std::string keys;  // after P: bold, single sheet, page numbers, header
  std::vector<PageText> pages;
  std::vector<Placed> placed;
  std::vector<std::string> boldRuns;  // every run pdftohtml shows in bold, in order
};

std::ostream& operator<<(std::ostream& out, const RenderCase& c) { return out << c.name; }

class RenderedPrint : public ::testing::TestWithParam<RenderCase> {
 protected:
  void SetUp() override {
    char name[] = "/tmp/pcside-render-XXXXXX.pdf";
    const int fd = mkstemps(name, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    pdf_ = name;
  }
  void TearDown() override { unlink(pdf_.c_str()); }
  std::string pdf_;
};

TEST_P(RenderedPrint, PagesReadBackAsPrinted) {
  const RenderCase& c = GetParam();
  const std::string stream = printertest::PrintStream(c.content, c.linesPerPage, c.keys);
  ASSERT_FALSE(stream.empty());
  size_t pages = 0;
  ASSERT_EQ(pcside::printer::writePdf(stream, {}, pdf_, &pages), "");
  EXPECT_EQ(pages, c.pages.size());

  EXPECT_EQ(printertest::PdfText(pdf_), c.pages);

  const auto words = printertest::PdfWords(pdf_);
  ASSERT_EQ(words.size(), c.pages.size());
  for (const Placed& p : c.placed) {
    bool found = false;
    for (const PdfWord& w : words[p.page])
      if (w.text == p.text && w.line == p.line && w.column == p.column) found = true;
    EXPECT_TRUE(found) << "'" << p.text << "' not at line " << p.line << ", column " << p.column << " of page "
                       << p.page + 1;
  }

  std::vector<std::string> bold;
  for (const auto& page : printertest::PdfRuns(pdf_))
    for (const auto& run : page)
      if (run.bold) bold.push_back(run.text);
  EXPECT_EQ(bold, c.boldRuns);
}

INSTANTIATE_TEST_SUITE_P(
    Print, RenderedPrint,
    ::testing::Values(
        RenderCase{"AnEmptyFileIsOneBlankPage", "", "55", "nnn<Enter>", {{}}, {}, {}},
        // (64 - 55) / 2 = 4 blank lines above the text.
        RenderCase{"TheTopMarginComesFirst", NumberedFile(3), "55", "nnn<Enter>", {Lines(1, 3)},
                   {{0, 4, 0, "LINE"}, {0, 6, 5, "3"}}, {}},
        // Two margin lines fewer for the number, centred over an empty line.
        RenderCase{"PageNumbersStandInTheMargin", NumberedFile(3), "55", "nny<Enter>",
                   {Then({kPageNumberIndent + "-1-"}, Lines(1, 3))},
                   {{0, 2, 39, "-1-"}, {0, 4, 0, "LINE"}}, {"-1-"}},
        // The header takes the first margin line, on page 1 only; it is bold without bold.
        RenderCase{"TheHeaderTakesTheFirstMarginLine", NumberedFile(61), "60", "nnnMy Title<Enter>",
                   {Then({"My Title"}, Lines(1, 60)), Lines(61, 61)},
                   {{0, 0, 0, "My"}, {0, 0, 3, "Title"}, {0, 2, 0, "LINE"}, {0, 61, 5, "60"}, {1, 2, 5, "61"}},
                   {"My Title"}},
        RenderCase{"BoldIsOverstruckText", "Heavy text\r\n\r\nend\r\n", "55", "Ynn<Enter>",
                   {{"Heavy text", "end"}}, {{0, 4, 6, "text"}, {0, 6, 0, "end"}}, {"Heavy text", "end"}},
        RenderCase{"FormFeedsEjectEveryPage", NumberedFile(130), "60", "nny<Enter>",
                   {Then({kPageNumberIndent + "-1-"}, Lines(1, 60)), Then({kPageNumberIndent + "-2-"}, Lines(61, 120)),
                    Then({kPageNumberIndent + "-3-"}, Lines(121, 130))},
                   {{0, 0, 39, "-1-"}, {1, 0, 39, "-2-"}, {2, 0, 39, "-3-"}, {2, 2, 5, "121"}},
                   {"-1-", "-2-", "-3-"}},
        // The pauses send nothing but the form feed of each sheet.
        RenderCase{"SingleSheetsPauseBetweenPages", NumberedFile(21), "10", "nyn<Enter><Enter><Enter>",
                   {Lines(1, 10), Lines(11, 20), Lines(21, 21)},
                   {{0, 27, 0, "LINE"}, {1, 27, 5, "11"}, {2, 27, 5, "21"}}, {}},
        // 66 lines fill the paper to the next page, so its form feed ejects that one empty.
        RenderCase{"AFullPageOfPaperThenItsFormFeed", NumberedFile(66), "66", "nnn<Enter>", {Lines(1, 66), {}},
                   {{0, 0, 5, "1"}, {0, 65, 5, "66"}}, {}},
        RenderCase{"LinesPast80ColumnsGoOnBelow", std::string(100, 'w') + "\r\nend", "55", "nnn<Enter>",
                   {{std::string(80, 'w'), std::string(20, 'w'), "end"}}, {{0, 5, 0, std::string(20, 'w')}}, {}},
        RenderCase{"CodePage437BoxDrawing", "\xC9\xCD\xCD\xBB\r\n\xBA\xB0\xB1\xBA\r\n\xC8\xCD\xCD\xBC\r\n", "55",
                   "nnn<Enter>", {{"╔══╗", "║░▒║", "╚══╝"}}, {{0, 5, 0, "║░▒║"}}, {}}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

}  // namespace
