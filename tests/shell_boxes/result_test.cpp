// The result box after a child program, the outcome report, and the guard
// that lets file commands act only on an existing file.
#include <gtest/gtest.h>

#include <string>

#include "boxes_fixture.h"
#include "pcside/dos/dos.h"
#include "shell/boxes.h"
#include "shell/directory_list.h"
#include "shell/shell_fixture.h"
#include "shell/state.h"
#include "support/test_machine.h"

namespace {

using boxestest::RunOnMainScreen;
using testsupport::screenAttribute;
using testsupport::screenText;

// The box covers columns 20 to 60 of rows 22 to 25, so its lower edge lies on the status line.
TEST(ResultBox, DoubleFrameTitleTextAndPrompt) {
  testsupport::TestMachine m;
  ASSERT_EQ(RunOnMainScreen(m, "<Enter>", [] { varnok::ShowResult("Success!", "Help Executed OK!"); }).exitCode,
            0);
  EXPECT_EQ(screenText(20, 22, 3), "\xC9\xCD\xCD");
  // The top edge is read in three parts of 3, 10 and 28 cells, 41 together: the title with its two
  // tees begins three cells in from the corner.
  EXPECT_EQ(screenText(23, 22, 10), "\xB5Success!\xC6");
  EXPECT_EQ(screenText(33, 22, 28), std::string(27, '\xCD') + "\xBB");
  EXPECT_EQ(screenText(20, 23, 1), "\xBA");
  EXPECT_EQ(screenText(60, 24, 1), "\xBA");
  EXPECT_EQ(screenText(20, 25, 41), "\xC8" + std::string(39, '\xCD') + "\xBC");
  // Rows 23 and 24 inside: the texts centred for 80 columns, blanks around.
  EXPECT_EQ(screenText(21, 23, 39), std::string(12, ' ') + "Help Executed OK!" + std::string(10, ' '));
  // A text starts at column 41 - length / 2: the 29 characters here give 27, six blanks after the
  // frame's inner edge at 21, and the 17 characters of the row above give 33.
  EXPECT_EQ(screenText(21, 24, 39), std::string(6, ' ') + "Press \"RETURN\" To Continue..." + std::string(4, ' '));
  for (int col = 20; col <= 60; ++col) {
    EXPECT_EQ(screenAttribute(col, 22), 0x07) << col;
    EXPECT_EQ(screenAttribute(col, 23), 0x07) << col;
    EXPECT_EQ(screenAttribute(col, 25), 0x07) << col;
  }
  EXPECT_EQ(screenAttribute(19, 23), 0x70) << "the panel left of the box is untouched";
}

// Unlike the yes/no box, this one ignores a wrong key without a bell, and ESC is no way out.
TEST(ResultBox, OnlyReturnLeavesItAndOtherKeysAreSilent) {
  testsupport::TestMachine m;
  boxestest::BoxRun run = RunOnMainScreen(m, "x<Esc><F1> y<Enter>", [] { varnok::ShowResult("ERROR!", "E"); });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.bells, 0u);
  run = RunOnMainScreen(m, "<Esc>n", [] { varnok::ShowResult("ERROR!", "E"); });
  EXPECT_EQ(run.exitCode, 124) << "ESC does not leave the result box";
}

// A DOS error code and the title tab and message that must be shown for it.
struct OutcomeCase {
  int16_t lastDosError;
  const char* tab;
  const char* text;
};

class Outcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(Outcome, FollowsTheLastProgramStart) {
  const OutcomeCase& c = GetParam();
  testsupport::TestMachine m;
  ASSERT_EQ(RunOnMainScreen(m, "<Enter>",
                            [&] {
                              // Set inside the body, after the shell state has been reset, in
                              // place of really starting a program.
                              varnok::LastDosError = c.lastDosError;
                              varnok::ReportOutcome("Help Executed OK!", "Error Executing QUIRZA.EXE.");
                            })
                .exitCode,
            0);
  EXPECT_EQ(screenText(23, 22, static_cast<int>(std::string(c.tab).size())), c.tab);
  // Only trailing blanks are removed, so the expected texts keep the blanks that centre them: 12
  // before the 17 characters, 7 before the 27.
  EXPECT_EQ(boxestest::TrimmedText(21, 23, 39), c.text);
}

// Zero reports success and any other code tried here the same error text, without the number. The
// tab "ERROR!" is split from its tee because E is a hex digit and would otherwise be read as part
// of the \xB5 escape; the S of "Success!" needs no split.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Outcome,
    ::testing::Values(OutcomeCase{0, "\xB5Success!\xC6", "            Help Executed OK!"},
                      OutcomeCase{2, "\xB5" "ERROR!\xC6", "       Error Executing QUIRZA.EXE."},
                      OutcomeCase{11, "\xB5" "ERROR!\xC6", "       Error Executing QUIRZA.EXE."}));

// The entry guard over a list read from the disk, with the bar on one entry.
class EntryGuard : public ::testing::Test {
 protected:
  testsupport::TestMachine m;

  void SetUp() override {
    m.writeFile('C', "REPORT.TXT", "text");
    m.writeFile('C', "GONE.TXT", "text");
    // Writing a file below SUB gives the list a directory entry.
    m.writeFile('C', "SUB/INNER.TXT", "text");
    // Drive 2 is C. The guard and the deletion use bare file names, which DOS looks up in the
    // current directory set here.
    pcside::dos::selectDrive(2);
    pcside::dos::changeDirectory("C:\\");
  }

  // Reads the list, selects the entry with the given name, optionally lets
  // the disk change behind the list, and asks the guard.
  bool Guard(const std::string& name, const std::string& deleteFirst = "") {
    // Starts as true, so a refusal can only come from the guard's own answer.
    bool ok = true;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns bool.
    EXPECT_EQ(RunOnMainScreen(m, "",
                              [&] {
                                varnok::FilePattern = "*.*";
                                int16_t status = 0;
                                varnok::ReadEntries("*.*", 63, varnok::DirectoryEntries, varnok::EntryCount,
                                                    status, varnok::VolumeLabel);
                                // Entries count from 1. If the name is not found the index stays
                                // 0, which is how a test selects the placeholder.
                                varnok::SelectedIndex = 0;
                                for (int i = 1; i <= varnok::EntryCount; ++i)
                                  if (varnok::DirectoryEntries[i].Name == name) varnok::SelectedIndex = i;
                                // The file goes after the list was read, so the entry still names
                                // a file the disk no longer has.
                                if (!deleteFirst.empty()) pcside::dos::deleteFile(deleteFirst);
                                ok = varnok::CheckSelectedFile();
                              })
                  .exitCode,
              0);
    return ok;
  }
};

TEST_F(EntryGuard, TakesAnExistingFileSilently) {
  // A file that passes leaves the status line empty, so the command that follows can write its own
  // message.
  EXPECT_TRUE(Guard("REPORT.TXT"));
  EXPECT_EQ(shelltest::StatusText(), "");
}

TEST_F(EntryGuard, RefusesASubDirectoryThePlaceholderAndAFileGoneSinceTheRead) {
  // A directory is stored in the list with the byte 19 hex and a blank before its name, so the
  // search needs that prefix too.
  EXPECT_FALSE(Guard("\x19 SUB"));
  EXPECT_EQ(shelltest::StatusText(), "Invalid Operation...");
  EXPECT_FALSE(Guard("no such entry"));  // SelectedIndex 0: the placeholder
  EXPECT_EQ(shelltest::StatusText(), "Invalid Operation...");
  // This comes last because it changes the disk for good within the test.
  EXPECT_FALSE(Guard("GONE.TXT", "GONE.TXT"));
  EXPECT_EQ(shelltest::StatusText(), "Invalid Operation...");
}

TEST_F(EntryGuard, RefusesADirectoryEvenWhenItsNameIsFound) {
  // A directory entry whose stored name DOS would find: the attribute decides.
  bool ok = true;
  ASSERT_EQ(RunOnMainScreen(m, "",
                            [&] {
                              // The entry is written by hand, without a read from disk, because a
                              // read would store the name with its prefix and the lookup by name
                              // could fail first.
                              varnok::EntryCount = 1;
                              varnok::SelectedIndex = 1;
                              varnok::DirectoryEntries[1].Name = "SUB";
                              // 16 is the DOS attribute bit for a directory.
                              varnok::DirectoryEntries[1].Attribute = 16;
                              ok = varnok::CheckSelectedFile();
                            })
                .exitCode,
            0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(shelltest::StatusText(), "Invalid Operation...");
}

}  // namespace
