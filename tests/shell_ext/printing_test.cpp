// Print (P): the byte stream LPT1 receives for short, long and multi-page
// files, emphasis, headers, page numbers and margins, the single-sheet
// pauses, the questions, and the refusals that print nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/shell_fixture.h"
#include "shell_ext/ext_fixture.h"
#include "support/test_machine.h"

namespace {

using exttest::ExtMachine;
using exttest::Status;
using shelltest::RunShell;

const std::string kFormFeed = "\f";

std::string Plain(const std::string& text) { return text + "\r\n"; }
// Double-struck, as the printer gets it: text, a backspace per character,
// the text again, one backspace and a blank.
std::string Bold(const std::string& text) {
  // For AB this is AB, two backspaces, AB, then one backspace, a blank and the line end: the head
  // goes back over the word and strikes it again.
  return text + std::string(text.size(), '\b') + text + "\b \r\n";
}
std::string BlankLines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "\r\n";
  return s;
}
// Lines "LINE 1" .. "LINE n" of a file, and what the printer gets for lines first..last.
std::string NumberedFile(int lines) {
  // These are the file's bytes; NumberedLines gives the same bytes for a part of the range, such
  // as 61 to 120 for the second page of 60.
  std::string s;
  for (int i = 1; i <= lines; ++i) s += "LINE " + std::to_string(i) + "\r\n";
  return s;
}
std::string NumberedLines(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += Plain("LINE " + std::to_string(i));
  return s;
}
std::string PageNumber(int page) {
  // A page number takes two lines, its own in bold and an empty one, which is why pages with
  // numbers expect two margin lines fewer.
  return std::string(39, ' ') + Bold("-" + std::to_string(page) + "-") + "\r\n";
}

// A machine whose list shows only DOC.TXT with the given content.
struct PrintMachine : ExtMachine {
  explicit PrintMachine(const std::string& content, const std::string& linesPerPage = "55",
                        const std::string& extraIni = "[printer]\nfile = printer.out\n")
      : ExtMachine(exttest::ConfigValues("DOC.TXT", linesPerPage), true, extraIni) {
    writeFile('C', "DOC.TXT", content);
  }
};

// The bytes are spelled out because an empty line in bold comes as a blank and then a backspace,
// the reverse of what Bold gives for an empty text. The last line has no line end and still
// counts, hence 3 lines.
TEST(PrinterBytes, EmphasisIsOverstrikeWithATrailingBlank) {
  PrintMachine m("AB\r\n\r\nC");
  RunShell(m, "Pynn<Enter>");
  EXPECT_EQ(m.printed(), "\r\n\r\n\r\n\r\n"
                         "AB\b\bAB\b \r\n"
                         " \b\r\n"
                         "C\bC\b \r\n"
                         "\f");
  EXPECT_EQ(Status(), "Printed  3 Line(s); 1 Page(s).");
}

struct StreamCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  std::string name;
  std::string content;
  std::string linesPerPage;
  std::string keys;  // after P: bold, single sheet, page numbers, header
  std::string bytes;
  std::string status;
};

// gtest prints a parameter through this operator, so a failure shows the case's name instead of
// the raw contents of the structure.
std::ostream& operator<<(std::ostream& out, const StreamCase& c) { return out << c.name; }

class PrintedStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(PrintedStream, IsExactlyWhatThePrinterGets) {
  const StreamCase& c = GetParam();
  PrintMachine m(c.content, c.linesPerPage);
  shelltest::ShellRun run = RunShell(m, "P" + c.keys);
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(m.printed(), c.bytes);
  EXPECT_EQ(Status(), c.status);
  // Column 51 is the left edge of the question boxes; 0x70 in these rows shows that what lay under
  // them is back.
  for (int row = 20; row <= 23; ++row) EXPECT_EQ(testsupport::screenAttribute(51, row), 0x70) << "boxes gone";
}

// The margin above a page is (64 - lines per page) / 2, rounded down: 55 gives 4 blank lines, 60
// gives 2, 2 gives 31, and 70 gives none. A page number uses up two of them on each page, a header
// one on the first page only; with 55 lines and both, 4 - 2 - 1 leaves one blank line. Each page
// ends in a form feed, and an empty file still counts as one page.
INSTANTIATE_TEST_SUITE_P(
    Print, PrintedStream,
    ::testing::Values(
        StreamCase{"EmptyFile", "", "55", "nnn<Enter>", BlankLines(4) + kFormFeed, "Printed  0 Line(s); 1 Page(s)."},
        StreamCase{"OneLine", "HELLO\r\n", "55", "nnn<Enter>", BlankLines(4) + Plain("HELLO") + kFormFeed,
                   "Printed  1 Line(s); 1 Page(s)."},
        StreamCase{"ExactlyOnePageFeedsNoEmptySecond", NumberedFile(55), "55", "nnn<Enter>",
                   BlankLines(4) + NumberedLines(1, 55) + kFormFeed, "Printed  55 Line(s); 1 Page(s)."},
        StreamCase{"PageNumbers", NumberedFile(3), "55", "nny<Enter>",
                   BlankLines(2) + PageNumber(1) + NumberedLines(1, 3) + kFormFeed,
                   "Printed  3 Line(s); 1 Page(s)."},
        StreamCase{"HeaderTakesTheFirstMarginLine", NumberedFile(2), "55", "nnnMy Title<Enter>",
                   Bold("My Title") + BlankLines(3) + NumberedLines(1, 2) + kFormFeed,
                   "Printed  2 Line(s); 1 Page(s)."},
        StreamCase{"HeaderIsBoldWithoutBold", "x", "55", "NNNH<Enter>", Bold("H") + BlankLines(3) + Plain("x") + kFormFeed,
                   "Printed  1 Line(s); 1 Page(s)."},
        StreamCase{"ThreePagesWithNumbers", NumberedFile(130), "60", "nny<Enter>",
                   PageNumber(1) + NumberedLines(1, 60) + kFormFeed + PageNumber(2) + NumberedLines(61, 120) +
                       kFormFeed + PageNumber(3) + NumberedLines(121, 130) + kFormFeed,
                   "Printed  130 Line(s); 3 Page(s)."},
        StreamCase{"HeaderOnlyOnTheFirstPage", NumberedFile(61), "60", "nnnTop<Enter>",
                   Bold("Top") + BlankLines(1) + NumberedLines(1, 60) + kFormFeed + BlankLines(2) +
                       NumberedLines(61, 61) + kFormFeed,
                   "Printed  61 Line(s); 2 Page(s)."},
        StreamCase{"HeaderAndNumbers", NumberedFile(1), "55", "nnyT<Enter>",
                   Bold("T") + BlankLines(1) + PageNumber(1) + NumberedLines(1, 1) + kFormFeed,
                   "Printed  1 Line(s); 1 Page(s)."},
        StreamCase{"BoldPages", "a\r\nb\r\nc", "2", "Ynn<Enter>",
                   BlankLines(31) + Bold("a") + Bold("b") + kFormFeed + BlankLines(31) + Bold("c") + kFormFeed,
                   "Printed  3 Line(s); 2 Page(s)."},
        // (64 - 61) / 2 is 1; 2 less for page numbers prints no blank line.
        StreamCase{"MarginBelowOne", "z", "61", "nny<Enter>", PageNumber(1) + Plain("z") + kFormFeed,
                   "Printed  1 Line(s); 1 Page(s)."},
        StreamCase{"LongPagesHaveNoMargin", "z", "70", "nnn<Enter>", Plain("z") + kFormFeed,
                   "Printed  1 Line(s); 1 Page(s)."},
        StreamCase{"NotANumberIs55", "z", "5O", "nnn<Enter>", BlankLines(4) + Plain("z") + kFormFeed,
                   "Printed  1 Line(s); 1 Page(s)."},
        // CR, CR LF and a lone LF end lines; Ctrl-Z ends the text.
        StreamCase{"LineEnds", "A\rB\nC\r\nD\x1AIGNORED\r\n", "55", "nnn<Enter>",
                   BlankLines(4) + Plain("A") + Plain("B") + Plain("C") + Plain("D") + kFormFeed,
                   "Printed  4 Line(s); 1 Page(s)."},
        StreamCase{"EndOfTextAfterAFullPage", NumberedFile(2) + "\x1A" + "more", "2", "nnn<Enter>",
                   BlankLines(31) + NumberedLines(1, 2) + kFormFeed, "Printed  2 Line(s); 1 Page(s)."},
        StreamCase{"LongLinesKeep255Characters", std::string(300, 'w') + "\r\nend", "55", "nnn<Enter>",
                   BlankLines(4) + Plain(std::string(255, 'w')) + Plain("end") + kFormFeed,
                   "Printed  2 Line(s); 1 Page(s)."}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST(SingleSheet, PausesAfterEveryFullPageWithTheFormFeedSent) {
  PrintMachine m(NumberedFile(21), "10");
  shelltest::ShellRun run = RunShell(m, "Pnyn<Enter><dump:pause.txt><Enter><Enter>");
  // (64 - 10) / 2 is 27.
  const std::string page = BlankLines(27);
  EXPECT_EQ(m.printed(), page + NumberedLines(1, 10) + kFormFeed + page + NumberedLines(11, 20) + kFormFeed + page +
                             NumberedLines(21, 21) + kFormFeed);
  EXPECT_EQ(Status(), "Printed  21 Line(s); 3 Page(s).");
  EXPECT_EQ(run.bells, 0u);
  testsupport::Dump d = testsupport::readDump(m.folder() + "/pause.txt");
  ASSERT_TRUE(d.valid);
  EXPECT_EQ(d.text(1, 25, 36), "[RETURN] [Q]uit...                  ");
}

TEST(SingleSheet, TwoFullPagesPauseOnlyBetweenThem) {
  PrintMachine m(NumberedFile(20), "10");
  // One Enter is for the header and one for the only pause. A second pause would leave its prompt
  // in the status line in place of the count.
  shelltest::ShellRun run = RunShell(m, "Pnyn<Enter><Enter>");
  const std::string page = BlankLines(27);
  EXPECT_EQ(m.printed(), page + NumberedLines(1, 10) + kFormFeed + page + NumberedLines(11, 20) + kFormFeed);
  EXPECT_EQ(Status(), "Printed  20 Line(s); 2 Page(s).");
  EXPECT_EQ(run.exitCode, 124);
}

struct PauseCase {
  std::string keys;  // at the pauses
  std::string bytes;
  // A stopped job says "Printed" with one blank after it, a finished one with two, and it counts
  // the lines and pages already sent.
  std::string status;
  uint32_t bells;
};

// 25 lines make three pages of 10, 10 and 5, so there is a pause after page 1 and one after page
// 2. The form feed goes out before the pause, which is why the bytes of a stopped job end with it.
TEST(SingleSheet, EscOrQStopsAndOtherKeysBeep) {
  const std::string page = BlankLines(27);
  const std::string first = page + NumberedLines(1, 10) + kFormFeed;
  const std::string second = page + NumberedLines(11, 20) + kFormFeed;
  for (const PauseCase& c : {
           PauseCase{"Q", first, "Printed 10 Line(s); 1 Page(s).", 0},
           PauseCase{"q", first, "Printed 10 Line(s); 1 Page(s).", 0},
           PauseCase{"<Enter><Esc>", first + second, "Printed 20 Line(s); 2 Page(s).", 0},
           PauseCase{"x <Enter>q", first + second, "Printed 20 Line(s); 2 Page(s).", 2},
           // PgDn comes as 0 (a beep) and its scan code 51h, the code of Q.
           PauseCase{"<PgDn>", first, "Printed 10 Line(s); 1 Page(s).", 1},
       }) {
    PrintMachine m(NumberedFile(25), "10");
    shelltest::ShellRun run = RunShell(m, "Pnyn<Enter>" + c.keys);
    EXPECT_EQ(m.printed(), c.bytes) << c.keys;
    EXPECT_EQ(Status(), c.status) << c.keys;
    // In "x <Enter>q" the x and the blank beep, Enter goes on to page 2 and q stops there, which
    // makes 2.
    EXPECT_EQ(run.bells, c.bells) << c.keys;
    EXPECT_EQ(run.exitCode, 124) << c.keys;
  }
}

struct QuestionCase {
  std::string keys;
  std::string top;     // row 20, columns 51 to 77
  std::string answer;  // row 21, columns 52 to 76
  std::string status;
};

// Each row gives one more answer than the row before and stops at the next question, so the four
// dumps show the order of the boxes.
TEST(Questions, ComeInOrderAndNothingIsPrintedBeforeTheLast) {
  for (const QuestionCase& c : {
           QuestionCase{"P", "┌─────┤BOLD Print├────────┐", "  Use BOLD Print [y/N]?  ", "Getting [y/N] Response..."},
           QuestionCase{"Py", "┌────┤Single Sheet├───────┐", " Pause For Pages [y/N]?  ",
                        "Getting [y/N] Response..."},
           QuestionCase{"Pyy", "┌────┤Page Numbers├───────┐", "Print Page Numbers [y/N]?",
                        "Getting [y/N] Response..."},
           QuestionCase{"Pyyy", "┌──┤First Page Header├────┐", "_________________________", "Getting Input..."},
       }) {
    PrintMachine m("text\r\n");
    RunShell(m, c.keys + "<dump:question.txt>");
    testsupport::Dump d = testsupport::readDump(m.folder() + "/question.txt");
    ASSERT_TRUE(d.valid) << c.keys;
    EXPECT_EQ(d.text(51, 20, 27), c.top) << c.keys;
    EXPECT_EQ(d.text(52, 21, 25), c.answer) << c.keys;
    // The status field is 36 columns wide; the padding shows that no end of a longer earlier text
    // is left.
    EXPECT_EQ(d.text(1, 25, 36), c.status + std::string(36 - c.status.size(), ' ')) << c.keys;
    // printed() gives an empty string whether the printer file is missing or empty, so both pass.
    EXPECT_EQ(m.printed(), "") << c.keys;
  }
}

struct RefusalCase {
  std::string pattern;
  std::string linesPerPage;
  std::string status;
};

// Zero and negative numbers are refused here, while text that is no number, such as 5O, prints
// with 55 lines.
TEST(Refusals, AskNothingAndPrintNothing) {
  for (const RefusalCase& c : {RefusalCase{"NONE.*", "55", "Invalid Operation..."},
                               RefusalCase{"*.*", "55", "Invalid Operation..."},  // a directory under the bar
                               RefusalCase{"DOC.TXT", "0", "Lines Per Page Must Be 1 Or More!"},
                               RefusalCase{"DOC.TXT", "-5", "Lines Per Page Must Be 1 Or More!"}}) {
    // ExtMachine makes the folders DOS and ARC in the root, so with *.* the bar starts on a
    // folder.
    ExtMachine m(exttest::ConfigValues(c.pattern, c.linesPerPage));
    m.writeFile('C', "DOC.TXT", "text\r\n");
    shelltest::ShellRun run = RunShell(m, "P");
    EXPECT_EQ(run.exitCode, 124) << "no box waits for an answer";
    EXPECT_EQ(Status(), c.status) << c.pattern << " " << c.linesPerPage;
    EXPECT_EQ(testsupport::screenAttribute(51, 20), 0x70) << "no box was opened";
    EXPECT_EQ(m.printed(), "");
  }
}

TEST(Refusals, APrinterThatTakesNothingStopsThePrinting) {
  PrintMachine m(NumberedFile(3), "55", "");  // no printer on LPT1
  // All four questions are answered first, since nothing goes to the printer before the last one.
  RunShell(m, "Pnnn<Enter>");
  EXPECT_EQ(Status(), "Printer Error! Printing Stopped.");
}

// Slot 1 must still show DOC.TXT under the bar, and the file must have the bytes it started with.
TEST(Print, TheListIsNotTouched) {
  PrintMachine m(NumberedFile(3));
  RunShell(m, "Pnnn<Enter>");
  EXPECT_EQ(shelltest::ListCell(1), shelltest::Cell("DOC.TXT"));
  EXPECT_EQ(shelltest::HighlightedSlots(), std::vector<int>{1});
  EXPECT_EQ(m.readFile('C', "DOC.TXT"), NumberedFile(3));
}

}  // namespace
