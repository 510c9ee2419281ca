// Attr: four yes/no questions; the file's attribute becomes exactly the
// bits answered yes.
#include <gtest/gtest.h>

#include <string>

#include "files_fixture.h"
#include "pcside/dos/dos.h"
#include "shell/shell_fixture.h"

namespace {

using filestest::Attributes;
using filestest::FilesMachine;
using shelltest::StatusText;

// Each dump marker stands just before an answer, so q1.txt to q4.txt hold the screen while
// questions one to four wait. The box is 27 cells wide from column 51; the question text fills the
// 25 cells inside its border.
TEST(Attr, FourQuestionsInTheirBoxes) {
  FilesMachine fm;
  fm.file("LETTER.TXT", "letter");
  fm.run(fm.select("LETTER.TXT") + "a<dump:q1.txt>y<dump:q2.txt>n<dump:q3.txt>n<dump:q4.txt>y");
  const char* questions[] = {"    Read Only: [y/N]?    ", "     Hidden: [y/N]?      ", "     System: [y/N]?      ",
                             "     Archive: [y/N]?     "};
  for (int i = 0; i < 4; ++i) {
    testsupport::Dump d = fm.dump("q" + std::to_string(i + 1) + ".txt");
    ASSERT_TRUE(d.valid) << i;
    EXPECT_EQ(d.text(51, 20, 27), "┌────┤Set Attribute├──────┐") << i;
    EXPECT_EQ(d.text(52, 21, 25), questions[i]) << i;
    EXPECT_EQ(d.attribute(52, 21), 0x07) << i;
    EXPECT_EQ(d.text(1, 25, 36), "Getting [y/N] Response...           ") << i;
  }
  // The last question closes the box.
  EXPECT_TRUE(filestest::PopupAreaIsBlankPanel());
  EXPECT_EQ(StatusText(), "Attributes Set.");
  EXPECT_EQ(Attributes("C:\\LETTER.TXT"), pcside::dos::kReadOnly | pcside::dos::kArchive);
}

// The bits in before are there to be cleared: a command that merely added bits would pass from
// 0x00 but fail from 0x03 with four times no.
struct AttrCase {
  uint8_t before;
  const char* answers;  // read-only, hidden, system, archive
  uint8_t after;
};

class AttrAnswers : public ::testing::TestWithParam<AttrCase> {};

TEST_P(AttrAnswers, ExactlyTheBitsAnsweredYes) {
  const AttrCase& c = GetParam();
  FilesMachine fm;
  fm.file("LETTER.TXT", "letter");
  // The starting bits are set through DOS before the shell starts, so the command meets them on
  // the disk.
  ASSERT_EQ(pcside::dos::setAttributes("C:\\LETTER.TXT", c.before), 0);
  shelltest::ShellRun run = fm.run(fm.select("LETTER.TXT") + "A" + c.answers);
  EXPECT_EQ(run.exitCode, 124) << c.answers;
  EXPECT_EQ(Attributes("C:\\LETTER.TXT"), c.after) << c.answers;
  EXPECT_EQ(StatusText(), "Attributes Set.") << c.answers;
  EXPECT_EQ(fm.content("LETTER.TXT"), "letter") << c.answers;
}

// Read-only is 0x01, hidden 0x02, system 0x04 and archive 0x20, so "nyny" gives 0x02 + 0x20 =
// 0x22. Enter and Esc count as no. In "x1nnny" the x and the 1 answer nothing, which leaves n, n,
// n, y and 0x20.
INSTANTIATE_TEST_SUITE_P(FileCommands, AttrAnswers,
                         ::testing::Values(AttrCase{0x03, "nnnn", 0x00}, AttrCase{0x03, "<Enter><Esc>n<Enter>", 0x00},
                                           AttrCase{0x20, "yyyn", 0x07}, AttrCase{0x00, "YYYY", 0x27},
                                           AttrCase{0x01, "nyny", 0x22}, AttrCase{0x00, "x1nnny", 0x20}));

TEST(Attr, WriteProtectedDiskIsReported) {
  FilesMachine fm({filestest::ReadOnlyDrive('G')});
  // The fixture puts a configuration on C: alone, so a shell started on G: needs its own. No arrow
  // keys are sent either: the test relies on LETTER.TXT being the first entry.
  fm.file("VARNOKSW.CFG", shelltest::StandardConfig("*.*"), 'G');
  fm.file("LETTER.TXT", "letter", 'G');
  const uint8_t before = Attributes("G:\\LETTER.TXT");
  shelltest::RunShell(fm.m, "ayyyy", "G:\\");
  EXPECT_EQ(StatusText(), "Attr Failed: Write Protected.");
  EXPECT_EQ(Attributes("G:\\LETTER.TXT"), before);
}

}  // namespace
