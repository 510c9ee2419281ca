// Quitting the shell with ESC or Q and the yes/no box.
#include <gtest/gtest.h>

#include <string>

#include "boxes_fixture.h"
#include "pcside/video.h"
#include "shell/shell_fixture.h"
#include "support/test_machine.h"

namespace {

using testsupport::screenAttribute;
using testsupport::screenRow;

// ASSERT leaves only this helper, at the first cell with a wrong colour. One bad screen so gives a
// short report, and the caller's remaining checks still run.
void ExpectClearedScreen() {
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(screenRow(row), std::string(80, ' ')) << "row " << row;
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(screenAttribute(col, row), 0x07) << col << "," << row;
  }
}

// A way to quit, with the cursor shape and bells expected at the end; a case without a bell count
// expects none.
struct QuitCase {
  const char* keys;
  const char* ini;  // extra machine.ini text
  int cursorStart, cursorEnd;
  uint32_t bells = 0;
};

class QuitConfirmed : public ::testing::TestWithParam<QuitCase> {};

// Exit code 0 means the shell ended by itself; 124 would mean it was still waiting for a key.
TEST_P(QuitConfirmed, EndsWithExitCode0OnAClearedScreenWithTheNormalCursor) {
  const QuitCase& c = GetParam();
  testsupport::TestMachine m({}, c.ini);
  m.writeFile('C', "VARNOKSW.CFG", shelltest::StandardConfig());
  m.writeFile('C', "SOME.TXT", "x");
  shelltest::ShellRun run = shelltest::RunShell(m, c.keys);
  EXPECT_EQ(run.exitCode, 0) << c.keys;
  // The status line and the yes/no box must be gone too, as all 25 rows are compared with blanks
  // in normal colours.
  ExpectClearedScreen();
  EXPECT_EQ(pcside::video::cursorStart(), c.cursorStart) << c.keys;
  EXPECT_EQ(pcside::video::cursorEnd(), c.cursorEnd) << c.keys;
  EXPECT_EQ(run.bells, c.bells) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(Quit, QuitConfirmed,
                         ::testing::Values(QuitCase{"<Esc>y", "", 6, 7}, QuitCase{"<Esc>Y", "", 6, 7},
                                           QuitCase{"qy", "", 6, 7}, QuitCase{"Qy", "", 6, 7},
                                           QuitCase{"<Esc>y", "[display]\nadapter = mono\n", 12, 13},
                                           // a wrong key first: the box waits for a real answer
                                           QuitCase{"<Esc><F3>y", "", 6, 7, 1}));

class QuitRefused : public ::testing::TestWithParam<const char*> {};

// A refusal must take back the box and return to the list, where the shell runs out of keys with
// exit code 124.
TEST_P(QuitRefused, KeepsTheShellRunning) {
  testsupport::TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", shelltest::StandardConfig());
  shelltest::ShellRun run = shelltest::RunShell(m, GetParam());
  EXPECT_EQ(run.exitCode, 124) << GetParam() << ": the shell waits for the next key";
  EXPECT_EQ(shelltest::StatusText(), "Termination Stopped By User.") << GetParam();
  // The box is gone and the main screen still stands.
  for (int row = 20; row <= 23; ++row)
    EXPECT_EQ(testsupport::screenText(51, row, 28), std::string(28, ' ')) << GetParam() << " row " << row;
  // The menu row above the box is read across the full inner width, which shows that removing the
  // box did not cut into it.
  EXPECT_EQ(boxestest::TrimmedText(2, 19, 78),
            "FILE: Copy Backup Move Rename Delete Attr Print Read Edit Execute HexView");
  EXPECT_EQ(testsupport::screenText(38, 25, 13), "VARNOK V1.4sw");
}

// N, RETURN and a second ESC each refuse, so pressing ESC twice does not quit the shell.
INSTANTIATE_TEST_SUITE_P(Quit, QuitRefused,
                         ::testing::Values("<Esc>n", "<Esc>N", "<Esc><Enter>", "<Esc><Esc>", "qn", "Q<Enter>"));

TEST(Quit, TheBoxAsksInItsOwnWords) {
  testsupport::TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", shelltest::StandardConfig());
  // The dump comes before the x, so it still holds the first status text, while the live screen
  // shows the message for the refused key. The box goes on waiting after x, hence exit code 124.
  shelltest::ShellRun run = shelltest::RunShell(m, "q<dump:asking.txt>x");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(run.bells, 1u);
  EXPECT_EQ(shelltest::StatusText(), "Invalid Key! [Y,N or RETURN]");
  testsupport::Dump d = testsupport::readDump(m.folder() + "/asking.txt");
  ASSERT_TRUE(d.valid);
  EXPECT_EQ(d.text(54, 20, 19), "┤Quit Confirmation├");
  EXPECT_EQ(d.text(53, 21, 23), "Quit VARNOK V1.4 [y/N]?");
  EXPECT_EQ(d.text(1, 25, 25), "Getting [y/N] Response...");
}

// Runs the built program by its DOS path, so the quit is also tested outside the test's own
// process.
TEST(Quit, ThroughTheLauncher) {
  testsupport::TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", shelltest::StandardConfig());
  // The launcher needs a program file on the drive; this script stands there under the DOS name
  // and passes control to the built program.
  boxestest::InstallProgram(m, 'C', "VARNOKSW.EXE", "VARNOKSW");
  testsupport::RunResult r = testsupport::runHeadless(m.folder(), "C:\\VARNOKSW.EXE", "<Esc>y", "", "C:\\");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.screen.valid) << r.output;
  // The screen is read from the run's result, because the shell did not draw on this process's
  // screen.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(r.screen.text(1, row, 80), std::string(80, ' ')) << row;
  EXPECT_EQ(r.screen.cursorStart, 6);
  EXPECT_EQ(r.screen.cursorEnd, 7);
}

}  // namespace
