// Starting child programs: what DOS is handed, how a start is judged, and
// the help programs of F1 and F2 with the main screen rebuilt after them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "boxes_fixture.h"
#include "pcside/dos/dos.h"
#include "shell/boxes.h"
#include "shell/runner.h"
#include "shell/shell_fixture.h"
#include "shell/state.h"
#include "support/test_machine.h"

namespace {

using boxestest::InstallProgram;
using boxestest::RunOnMainScreen;

// Gives each test a fresh machine with TAILREC.EXE on C:, a child that leaves the tail it received
// in TAIL.TXT. That file proves both that a child ran and what it was handed.
class Runner : public ::testing::Test {
 protected:
  testsupport::TestMachine m;

  void SetUp() override {
    InstallProgram(m, 'C', "TAILREC.EXE", "tailrecord");
    pcside::dos::selectDrive(2);
    pcside::dos::changeDirectory("C:\\");
  }

  // Starts the program and shows the outcome; returns LastDosError.
  int Start(const std::string& path, const std::string& tail = "") {
    // Both are values that a good start cannot leave behind, so a lambda that never ran shows up
    // as error -1 and a flag still set.
    int error = -1;
    bool running = true;
    EXPECT_EQ(RunOnMainScreen(m, "<Enter>",
                              [&] {
                                // Presetting the flag and the error forces RunProgram to write
                                // both: neither a 0 nor a cleared flag can be left over from an
                                // earlier start.
                                varnok::RunningFlag = true;
                                varnok::LastDosError = 99;
                                varnok::RunProgram(path, tail);
                                // Both globals are copied before ReportOutcome runs, so the test
                                // judges what RunProgram itself left in them.
                                running = varnok::RunningFlag;
                                error = varnok::LastDosError;
                                varnok::ReportOutcome("It ran.", "It did not run.");
                              })
                  .exitCode,
              0);
    EXPECT_FALSE(running) << path << ": every start asks for the main screen to be rebuilt";
    return error;
  }
  // Reads the title between its frame characters. "Success!" fills the 8 cells, while "ERROR!"
  // needs 6, so the refused starts compare only that part.
  std::string ResultTitle() { return testsupport::screenText(24, 22, 8); }
};

TEST_F(Runner, TheChildGetsTheFirst126CharactersOfTheTail) {
  std::string tail = " ";
  // Gives one blank and 199 letters. The running alphabet makes a wrong cut visible: the 126th
  // character is U, and the first one dropped is V.
  for (int i = 0; tail.size() < 200; ++i) tail += static_cast<char>('A' + i % 26);
  EXPECT_EQ(Start("C:\\TAILREC.EXE", tail), 0);
  EXPECT_EQ(m.readFile('C', "TAIL.TXT"), tail.substr(0, 126));
}

TEST_F(Runner, TheTailReachesTheChildVerbatimAndNoShellSeesIt) {
  // A host shell would create PWNED, PWNED2, PWNED3 and OUT.TXT from this tail. Handed over
  // untouched, it is nothing but text for TAIL.TXT.
  const std::string tail = " A;touch PWNED $(touch PWNED2) `touch PWNED3` > OUT.TXT";
  EXPECT_EQ(Start("TAILREC.EXE", tail), 0);
  EXPECT_EQ(m.readFile('C', "TAIL.TXT"), tail);
  for (const char* name : {"PWNED", "PWNED2", "PWNED3", "OUT.TXT", "out.txt"})
    EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/" + name)) << name;
}

TEST_F(Runner, AProgramEndingWithExitCode1StillCountsAsStarted) {
  // The 0 is the DOS error of the start, not the exit code of the child, which has no part in the
  // verdict.
  EXPECT_EQ(Start("C:\\TAILREC.EXE", " X"), 0);
  EXPECT_EQ(ResultTitle(), "Success!");
  // The text is centred on column 41: 7 characters start at 41 - 7 / 2 = 38, which is 17 blanks
  // after column 21.
  EXPECT_EQ(boxestest::TrimmedText(21, 23, 39), "                 It ran.");
}

struct RefusedCase {
  const char* what;
  const char* path;
};

class RefusedStarts : public Runner, public ::testing::WithParamInterface<RefusedCase> {
 protected:
  void SetUp() override {
    Runner::SetUp();
    InstallProgram(m, 'C', "EDLIN.COM", "tailrecord");
    m.writeFile('C', "README.EXE", "This is a text file, not a program.\r\n");
    // The host's execute bit is set so that the refusal has to come from the contents of the file
    // and not from its mode.
    chmod((m.drive('C') + "/README.EXE").c_str(), 0755);
    std::filesystem::create_directories(m.drive('C') + "/TOOLS.EXE");
    // A real program outside the current directory. Its refusal by bare name shows that no other
    // folder is searched.
    InstallProgram(m, 'C', "BIN/INBIN.EXE", "tailrecord");
  }
};

TEST_P(RefusedStarts, GiveADosErrorAndTheErrorBox) {
  const RefusedCase& c = GetParam();
  EXPECT_NE(Start(c.path), 0) << c.what;
  EXPECT_EQ(ResultTitle().substr(0, 6), "ERROR!") << c.what;
  EXPECT_EQ(boxestest::TrimmedText(21, 23, 39), "             It did not run.") << c.what;
  EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/TAIL.TXT")) << c.what << ": nothing may have run";
}

INSTANTIATE_TEST_SUITE_P(
    Runner, RefusedStarts,
    ::testing::Values(RefusedCase{"a name without its extension", "EDLIN"},
                      RefusedCase{"a missing program", "C:\\MISSING.EXE"},
                      RefusedCase{"a missing folder", "C:\\NOWHERE\\X.EXE"},
                      RefusedCase{"a directory", "C:\\TOOLS.EXE"},
                      RefusedCase{"a text file", "C:\\README.EXE"},
                      RefusedCase{"a program in another folder, by its bare name", "INBIN.EXE"}));

TEST_F(Runner, DosIsHandedTheFirst79CharactersOfThePath) {
  // 79 characters name TAILREC.EXE; the 80th would make the name unrunnable.
  std::filesystem::create_directories(m.drive('C') + "/S");
  // Each "S\..\" steps into S and out again, so the path grows by 5 characters and still names the
  // same file: 3 + 13 * 5 + 11 = 79.
  std::string path = "C:\\";
  for (int i = 0; i < 13; ++i) path += "S\\..\\";
  path += "TAILREC.EXE";
  // Guards the test's own arithmetic: with another length the cut would fall elsewhere, and the
  // start below would say nothing about the limit.
  ASSERT_EQ(path.size(), 79u);
  EXPECT_EQ(Start(path + "X", " CUT"), 0);
  EXPECT_EQ(m.readFile('C', "TAIL.TXT"), " CUT");
}

// Counterpart of the refused "EDLIN": the file and the folder are the same, so the extension alone
// decides.
TEST_F(Runner, TheSameProgramWithItsExtensionRuns) {
  InstallProgram(m, 'C', "EDLIN.COM", "tailrecord");
  EXPECT_EQ(Start("EDLIN.COM", " X"), 0);
  EXPECT_EQ(m.readFile('C', "TAIL.TXT"), " X");
}

// F1 and F2 in the running shell.
class HelpKeys : public ::testing::Test {
 protected:
  testsupport::TestMachine m;
  void SetUp() override {
    m.writeFile('C', "VARNOKSW.CFG", shelltest::StandardConfig());
    m.writeFile('C', "FIRST.TXT", "x");
  }
  testsupport::Dump DumpOf(const std::string& name) { return testsupport::readDump(m.folder() + "/" + name); }
};

// The list is a grid of 5 columns (2, 17, 32, 47, 62) in rows 2 to 16. Only as many cells as the
// name has are compared, so a longer entry with the same beginning counts too.
bool ListShows(const testsupport::Dump& d, const std::string& name) {
  for (int row = 2; row <= 16; ++row)
    for (int col = 2; col <= 62; col += 15)
      if (d.text(col, row, static_cast<int>(name.size())) == name) return true;
  return false;
}

struct HelpCase {
  const char* key;
  const char* file;
  const char* successText;
  const char* errorText;
  const char* notFoundText;
};

class HelpPrograms : public HelpKeys, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpPrograms, RunAndShowTheOutcomeThenTheShellIsRebuiltWithTheListReread) {
  const HelpCase& c = GetParam();
  InstallProgram(m, 'C', c.file, "tailrecord");  // ends with exit code 1 and leaves TAIL.TXT
  // The first dump is taken while the result box is up, the second after RETURN has closed it.
  shelltest::ShellRun run =
      shelltest::RunShell(m, std::string(c.key) + "<dump:result.txt><Enter><dump:after.txt>");
  // 124 marks a run whose shell was still waiting for a key when the script was used up.
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(m.readFile('C', "TAIL.TXT"), "") << "help programs get an empty tail";

  testsupport::Dump result = DumpOf("result.txt");
  ASSERT_TRUE(result.valid);
  EXPECT_EQ(result.text(23, 22, 10), "╡Success!╞");
  std::string text = c.successText;
  EXPECT_EQ(result.text(41 - static_cast<int>(text.size()) / 2, 23, static_cast<int>(text.size())), text);
  EXPECT_EQ(result.text(1, 1, 80), std::string(80, ' ')) << "the screen was cleared for the child";
  EXPECT_EQ(result.text(1, 17, 80), std::string(80, ' '));

  testsupport::Dump after = DumpOf("after.txt");
  ASSERT_TRUE(after.valid);
  // TAIL.TXT did not exist when the shell first read the directory, so only a second reading can
  // show it.
  EXPECT_TRUE(ListShows(after, "TAIL.TXT")) << "the list was read again after the child";
  EXPECT_TRUE(ListShows(after, "FIRST.TXT"));
  EXPECT_EQ(after.text(2, 19, 15), "FILE: Copy Back");
  EXPECT_EQ(after.text(38, 25, 13), "VARNOK V1.4sw");
  // The result box is gone: its right edge is the panel again.
  for (int row = 22; row <= 23; ++row) {
    EXPECT_EQ(after.text(60, row, 1), " ") << row;
    EXPECT_EQ(after.attribute(60, row), 0x70) << row;
  }
  EXPECT_EQ(after.text(60, 24, 1), "─");
  EXPECT_EQ(after.text(60, 25, 1), " ");
}

TEST_P(HelpPrograms, AFileThatCannotBeStartedGivesTheErrorText) {
  const HelpCase& c = GetParam();
  // The name exists, so the lookup succeeds and the start itself fails. That leads to the result
  // box and not to the status line message.
  m.writeFile('C', c.file, "not a program\r\n");
  shelltest::ShellRun run = shelltest::RunShell(m, std::string(c.key) + "<dump:result.txt><Enter><dump:after.txt>");
  EXPECT_EQ(run.exitCode, 124);
  testsupport::Dump result = DumpOf("result.txt");
  ASSERT_TRUE(result.valid);
  EXPECT_EQ(result.text(23, 22, 8), "╡ERROR!╞");
  std::string text = c.errorText;
  EXPECT_EQ(result.text(41 - static_cast<int>(text.size()) / 2, 23, static_cast<int>(text.size())), text);
  testsupport::Dump after = DumpOf("after.txt");
  ASSERT_TRUE(after.valid);
  EXPECT_EQ(after.text(2, 19, 15), "FILE: Copy Back") << "the main screen is rebuilt after a failed start too";
  EXPECT_TRUE(ListShows(after, "FIRST.TXT"));
}

TEST_P(HelpPrograms, AMissingProgramChangesOnlyTheStatusLine) {
  const HelpCase& c = GetParam();
  // The program in the parent directory counts as missing: only the
  // current directory is looked in.
  InstallProgram(m, 'C', c.file, "tailrecord");
  m.writeFile('C', "SUB/VARNOKSW.CFG", shelltest::StandardConfig());
  shelltest::ShellRun run =
      shelltest::RunShell(m, std::string("<dump:before.txt>") + c.key + "<dump:after.txt>", "C:\\SUB");
  EXPECT_EQ(run.exitCode, 124);
  testsupport::Dump before = DumpOf("before.txt"), after = DumpOf("after.txt");
  ASSERT_TRUE(before.valid && after.valid);
  // Characters and colours of the first 24 rows must stay as they were. Row 25 is the status line
  // and is checked in two parts below.
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(after.lines[row - 1], before.lines[row - 1]) << "row " << row;
    EXPECT_EQ(after.attributes[row - 1], before.attributes[row - 1]) << "row " << row;
  }
  std::string status = c.notFoundText;
  // The 33-character message is padded to 36 cells, so the end of a longer text cannot stay behind
  // it. The other 44 cells of the row keep their contents.
  EXPECT_EQ(after.text(1, 25, 36), status + std::string(36 - status.size(), ' '));
  EXPECT_EQ(after.text(37, 25, 44), before.text(37, 25, 44));
  // Looks both in the current directory and beside the program, the two likely places for the file
  // of a child that did run.
  EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/SUB/TAIL.TXT"));
  EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/TAIL.TXT"));
}

INSTANTIATE_TEST_SUITE_P(
    Runner, HelpPrograms,
    ::testing::Values(HelpCase{"<F1>", "QUIRZA.EXE", "Help Executed OK!", "Error Executing QUIRZA.EXE.",
                               "VARNOK Help QUIRZA.EXE not found."},
                      HelpCase{"<F2>", "MORVA14.EXE", "Tarvish OK!", "Error executing MORVA14.EXE",
                               "Janus Help MORVA14.EXE not found."}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return info.index == 0 ? "F1" : "F2"; });

TEST_F(HelpKeys, ADirectoryNamedLikeTheHelpProgramIsFoundButCannotStart) {
  // A directory passes the existence check, so the user gets the error box instead of the "not
  // found" message.
  std::filesystem::create_directories(m.drive('C') + "/MORVA14.EXE");
  shelltest::ShellRun run = shelltest::RunShell(m, "<F2><dump:result.txt><Enter>");
  EXPECT_EQ(run.exitCode, 124);
  testsupport::Dump result = DumpOf("result.txt");
  ASSERT_TRUE(result.valid);
  EXPECT_EQ(result.text(23, 22, 8), "╡ERROR!╞");
  EXPECT_EQ(result.text(28, 23, 27), "Error executing MORVA14.EXE");
}

}  // namespace
