// A child program runs on the same machine as its parent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pcside/dos/dos.h"
#include "support/test_machine.h"

namespace {

// Each test runs a program on drive C: through dos::exec, whose return value is a DOS error code,
// kept apart from the child's own exit code. The child probe is a host program linked in under a
// DOS name, and what it leaves in TAIL.TXT shows the tail it was given. Drives count from 0 for
// A:, so selectDrive(2) makes C: current.
TEST(Exec, AChildChangesTheDirectoryAndTheScreenAndTheParentSeesBoth) {
  testsupport::TestMachine m;
  std::filesystem::create_directories(m.drive('C') + "/SUB");
  std::filesystem::create_symlink(testsupport::binFolder() + "/childprobe", m.drive('C') + "/CHILD.EXE");
  ASSERT_EQ(pcside::dos::selectDrive(2), 0);
  int exitCode = -1;
  ASSERT_EQ(pcside::dos::exec("C:\\CHILD.EXE", " SUB 5", exitCode), 0);
  EXPECT_EQ(exitCode, 5);
  std::string dir;
  ASSERT_EQ(pcside::dos::getCurrentDirectory(0, dir), 0);
  EXPECT_EQ(dir, "SUB");
  EXPECT_EQ(testsupport::screenText(1, 1, 14), "child was here");
  // The tail keeps its leading blank, and the file lies in SUB, the directory the child changed
  // to.
  EXPECT_EQ(m.readFile('C', "SUB/TAIL.TXT"), " SUB 5");
}

TEST(Exec, TheTailArrivesVerbatimAndIsCutAt126) {
  testsupport::TestMachine m;
  std::filesystem::create_symlink(testsupport::binFolder() + "/childprobe", m.drive('C') + "/CHILD.EXE");
  pcside::dos::selectDrive(2);
  int exitCode = -1;
  // Shell characters and runs of blanks reach the child as they are.
  std::string odd = " . 0 ;$(rm -rf /) \"quoted\"  two  blanks";
  ASSERT_EQ(pcside::dos::exec("C:\\CHILD.EXE", odd, exitCode), 0);
  EXPECT_EQ(m.readFile('C', "TAIL.TXT"), odd);
  // The first five characters count towards the limit, so 121 of the 200 y's arrive; exec still
  // returns 0 for the cut tail.
  std::string longTail = " . 0 " + std::string(200, 'y');
  ASSERT_EQ(pcside::dos::exec("C:\\CHILD.EXE", longTail, exitCode), 0);
  EXPECT_EQ(m.readFile('C', "TAIL.TXT"), longTail.substr(0, 126));
}

TEST(Exec, FilesThatAreNotHostProgramsAreNeverRun) {
  testsupport::TestMachine m;
  m.writeFile('C', "TEXT.EXE", "echo should not run > RAN.TXT\n");
  m.writeFile('C', "BATCH.BAT", "@echo off\n");
  std::filesystem::create_symlink(testsupport::binFolder() + "/childprobe", m.drive('C') + "/EDLIN.COM");
  std::filesystem::create_directories(m.drive('C') + "/DIR.EXE");
  pcside::dos::selectDrive(2);
  // DOS error codes: 2 file not found, 3 path not found, 11 bad format, 15 invalid drive. EDLIN
  // gives 2 although EDLIN.COM exists, as exec adds no extension.
  struct Case {
    const char* path;
    int error;
  } cases[] = {
      {"C:\\TEXT.EXE", 11}, {"C:\\EDLIN", 2},   {"C:\\NOSUCH.COM", 2},
      {"C:\\NO\\X.EXE", 3},  {"Q:\\X.EXE", 15},
  };
  for (const Case& c : cases) {
    int exitCode = -1;
    EXPECT_EQ(pcside::dos::exec(c.path, "", exitCode), c.error) << c.path;
  }
  int exitCode = -1;
  EXPECT_NE(pcside::dos::exec("C:\\DIR.EXE", "", exitCode), 0);
  EXPECT_NE(pcside::dos::exec("C:\\BATCH.BAT", "", exitCode), 0);
  // A shell taking TEXT.EXE for a script would have made this file.
  EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/RAN.TXT"));
}

}  // namespace
