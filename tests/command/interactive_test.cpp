// COMMAND.COM at its prompt, driven through the launcher by a key script,
// as the shell's S command starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "command/command_fixture.h"

namespace {

using testsupport::runHeadless;

// Rows count from 1 as on the screen, while the dump's lines count from 0.
std::string Row(const testsupport::Dump& d, int row) {
  std::string s = d.lines[row - 1];
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Interactive : public ::testing::Test {
 protected:
  void SetUp() override {
    m.linkProgram('C', "COMMAND.COM", "COMMAND");
    // A script with nothing to do, so running CHESS prints nothing. Its 10 bytes are the size the
    // listing shows.
    m.writeFile('C', "GAMES/CHESS.EXE", "#!/bin/sh\n");
    std::filesystem::permissions(m.drive('C') + "/GAMES/CHESS.EXE", std::filesystem::perms::owner_all);
    // The folders' times come last, since making files in them would change them again.
    m.setTime('C', "GAMES/CHESS.EXE", 2003, 12, 31, 12, 0);
    m.setTime('C', "GAMES", 1990, 1, 1, 0, 0);
    m.setTime('C', "", 1995, 5, 5, 10, 10);
  }
  commandtest::CommandMachine m;
};

TEST_F(Interactive, DirAndExitAtThePrompt) {
  // The script ends with exit, so the interpreter leaves by itself with code 0 instead of waiting
  // for more keys.
  auto r = runHeadless(m.folder(), "C:\\COMMAND.COM", "cd games<Enter>dir<Enter>exit<Enter>", "", "C:\\");
  ASSERT_TRUE(r.screen.valid) << r.output;
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const char* expected[] = {
      "C:\\>cd games",
      "",
      "C:\\GAMES>dir",
      "",
      " Volume in drive C is WORKDISK",
      " Directory of  C:\\GAMES",
      "",
      ".            <DIR>      1-01-90  12:00a",
      "..           <DIR>      5-05-95  10:10a",
      "CHESS    EXE       10  12-31-03  12:00p",
      "        3 File(s)  20967424 bytes free",
      "",
      "C:\\GAMES>exit",
      "",
  };
  // Compares the blank rows too, as they show where the interpreter puts an empty line before each
  // new prompt.
  for (int row = 1; row <= 14; ++row) EXPECT_EQ(Row(r.screen, row), expected[row - 1]) << "row " << row;
}

TEST_F(Interactive, BadCommandsTheTemplateAndTheKeysRunningOut) {
  auto r = runHeadless(m.folder(), "C:\\COMMAND.COM", "chess2<Enter><F1><F1><F1><F1><F1><Enter>a:<Enter>", "",
                       "C:\\GAMES");
  // Nothing in this script leaves the prompt, so the run ends with 124 once the keys are used up.
  EXPECT_EQ(r.exitCode, 124) << "the prompt waits for more keys: " << r.output;
  EXPECT_EQ(Row(r.screen, 1), "C:\\GAMES>chess2");
  EXPECT_EQ(Row(r.screen, 2), "Bad command or file name");
  EXPECT_EQ(r.screen.attribute(1, 2), 0x0C);
  // The failure colour covers the message only, not the line typed before it.
  EXPECT_EQ(r.screen.attribute(1, 1), 0x07);
  EXPECT_EQ(Row(r.screen, 3), "");
  // F1 five times gives back "chess": the program in the current directory.
  EXPECT_EQ(Row(r.screen, 4), "C:\\GAMES>chess");
  // No error message here means that CHESS was found and started.
  EXPECT_EQ(Row(r.screen, 5), "");
  EXPECT_EQ(Row(r.screen, 6), "C:\\GAMES>a:");
  EXPECT_EQ(Row(r.screen, 7), "");
  EXPECT_EQ(Row(r.screen, 8), "A:\\>");
  // The prompt A:\\> takes columns 1 to 4, which leaves the cursor at 5.
  EXPECT_EQ(r.screen.cursorColumn, 5);
  EXPECT_EQ(r.screen.cursorRow, 8);
}

}  // namespace
