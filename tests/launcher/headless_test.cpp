// Headless runs through the launcher: key scripts, dumps, exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_machine.h"

namespace {

using testsupport::runHeadless;

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    // The probe program on drive C: of a fresh machine.
    std::filesystem::create_symlink(testsupport::binFolder() + "/scriptprobe",
                                    machine_.drive('C') + "/PROBE.EXE");
  }
  testsupport::TestMachine machine_;
};

TEST_F(Headless, DumpShowsTheScreenWhenTheProgramNextWaitsForAKey) {
  std::string a = machine_.folder() + "/a.txt", b = machine_.folder() + "/b.txt";
  auto r = runHeadless(machine_.folder(), "C:\\PROBE.EXE", "<dump:" + a + ">x<dump:" + b + ">q");
  // 'x' ends the probe with 3 before the second dump's wait: only the first is written.
  EXPECT_EQ(r.exitCode, 3);
  auto first = testsupport::readDump(a);
  ASSERT_TRUE(first.valid);
  EXPECT_EQ(first.text(1, 1, 5), "READY");
  EXPECT_EQ(first.text(1, 2, 8), "        ");
  EXPECT_EQ(first.cursorColumn, 1);
  EXPECT_EQ(first.cursorRow, 2);
  EXPECT_FALSE(std::filesystem::exists(b));
}

TEST_F(Headless, DumpBetweenKeysSeesTheEarlierKeys) {
  std::string a = machine_.folder() + "/mid.txt";
  auto r = runHeadless(machine_.folder(), "C:\\PROBE.EXE", "<F1><dump:" + a + "><Alt-D>q");
  EXPECT_EQ(r.exitCode, 0);
  auto mid = testsupport::readDump(a);
  ASSERT_TRUE(mid.valid);
  EXPECT_EQ(mid.text(1, 2, 8), "KEY 3B00");
  EXPECT_EQ(mid.text(1, 3, 8), "        ");
  // The final dump has all of them.
  EXPECT_EQ(r.screen.text(1, 3, 8), "KEY 2000");
  EXPECT_EQ(r.screen.text(1, 4, 8), "KEY 1071");
  EXPECT_EQ(r.screen.attribute(1, 2), 0x07);
}

TEST_F(Headless, NowMakesAKeyArriveWhileTheProgramIsBusy) {
  auto busy = runHeadless(machine_.folder(), "C:\\PROBE.EXE", "<now>aq", "busy");
  EXPECT_EQ(busy.screen.text(1, 2, 5), "NOW:1");
  auto idle = runHeadless(machine_.folder(), "C:\\PROBE.EXE", "aq", "busy");
  EXPECT_EQ(idle.screen.text(1, 2, 5), "NOW:0");
  // The key marked <now> is still read as a normal key afterwards.
  EXPECT_EQ(busy.screen.text(1, 3, 8), "KEY 1E61");
}

TEST_F(Headless, ScriptRunningOutEndsTheProgramWith124) {
  auto r = runHeadless(machine_.folder(), "C:\\PROBE.EXE", "ab");
  EXPECT_EQ(r.exitCode, 124);
  EXPECT_EQ(r.screen.text(1, 3, 8), "KEY 3062");
}

TEST_F(Headless, ProgramsThatCannotStartAreReported) {
  machine_.writeFile('C', "TEXT.EXE", "just text\n");
  struct Case {
    const char* program;
    const char* message;
  } cases[] = {
      {"C:\\NOSUCH.EXE", "file not found"},
      {"C:\\TEXT.EXE", "invalid format"},
      {"Q:\\PROBE.EXE", "invalid drive"},
  };
  for (const Case& c : cases) {
    auto r = runHeadless(machine_.folder(), c.program, "q");
    EXPECT_EQ(r.exitCode, 127) << c.program;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.program << ": " << r.output;
  }
}

TEST_F(Headless, BadKeyScriptIsRefusedBeforeAnythingStarts) {
  auto r = runHeadless(machine_.folder(), "C:\\PROBE.EXE", "<Frobnicate>");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("unknown key <Frobnicate>"), std::string::npos) << r.output;
}

TEST_F(Headless, AStartDirectoryThatCannotBeEnteredSaysWhy) {
  struct Case {
    const char* cd;
    const char* says;
  } given[] = {
      {"C:\\NOSUCH", "cannot make C:\\NOSUCH the current directory: path not found"},
      {"Q:\\", "cannot make Q:\\ the current directory: invalid drive"},
  };
  for (const Case& c : given) {
    auto r = runHeadless(machine_.folder(), "C:\\PROBE.EXE", "q", "", c.cd);
    EXPECT_EQ(r.exitCode, 2) << r.output;  // the command line's fault
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  // machine.ini's shell and start directory, on a drive whose folder is
  // gone: the machine's fault, and the message names the folder.
  testsupport::TestMachine gone({testsupport::DriveSpec('C', "fixed", "", "", false, false)},
                                "[dos]\nshell = C:\\PROBE.EXE\nstart = C:\\\n");
  auto r = runHeadless(gone.folder(), "", "q");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("cannot make C:\\ the current directory: drive not ready; drive C: is on " +
                          gone.drive('C') + ": No such file or directory"),
            std::string::npos)
      << r.output;
}

}  // namespace
