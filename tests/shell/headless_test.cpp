// The built VARNOKSW started through the launcher with a key script, as a
// user starts it; screens checked in the dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/shell_fixture.h"

namespace {

using shelltest::StandardConfig;
using shelltest::Drive;
using testsupport::TestMachine;

// C:\VARNOK\VARNOKSW.EXE: a host script that starts the built shell.
void installShell(TestMachine& m) {
  m.writeFile('C', "VARNOK/VARNOKSW.EXE", "#!/bin/sh\nexec '" + testsupport::binFolder() + "/VARNOKSW' \"$@\"\n");
  std::filesystem::permissions(m.drive('C') + "/VARNOK/VARNOKSW.EXE", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
}

TEST(Headless, StartsShowsTheListAndQuits) {
  TestMachine m({Drive('C', "fixed", "BOOT", "20M")});
  installShell(m);
  m.writeFile('C', "VARNOK/VARNOKSW.CFG", StandardConfig());
  m.writeFile('C', "VARNOK/SUB/X.TXT", "x");
  const std::string dump = m.folder() + "/first.txt";
  auto run = testsupport::runHeadless(m.folder(), "C:\\VARNOK\\VARNOKSW.EXE", "<Right><Right><dump:" + dump + "><Esc>y",
                                      "", "C:\\VARNOK");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto first = testsupport::readDump(dump);
  ASSERT_TRUE(first.valid);
  EXPECT_EQ(first.text(1, 2, 76),
            "│↓ .            ↓ ..           ↓ SUB          VARNOKSW.CFG   VARNOKSW.EXE   ");
  EXPECT_EQ(first.attribute(32, 2), 0x70);  // the bar on the third entry
  EXPECT_EQ(first.attribute(17, 2), 0x07);
  EXPECT_EQ(first.text(2, 18, 24), "DR: C DIR: VARNOK       ");
  EXPECT_EQ(first.text(1, 25, 36), "1-5 OF 5 Pattern:\"*.*\"              ");
  EXPECT_EQ(first.text(38, 25, 13), "VARNOK V1.4sw");
  EXPECT_EQ(first.cursorStart, 32);  // hidden while the shell waits for keys
  // After the confirmed quit: a clear screen and the normal cursor.
  ASSERT_TRUE(run.screen.valid);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(run.screen.text(1, row, 80), std::string(80, ' ')) << row;
  EXPECT_EQ(run.screen.cursorStart, 6);
  EXPECT_EQ(run.screen.cursorEnd, 7);
}

TEST(Headless, MissingConfigurationEndsWithCodeOne) {
  TestMachine m;
  installShell(m);
  auto run = testsupport::runHeadless(m.folder(), "C:\\VARNOK\\VARNOKSW.EXE", "", "", "C:\\VARNOK");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  ASSERT_TRUE(run.screen.valid);
  EXPECT_EQ(run.screen.text(1, 2, 80),
            "│      VARNOKSW.CFG Configuration File Was Not Found   [GURU Meditation!]      │");
  EXPECT_EQ(run.screen.cursorColumn, 1);
  EXPECT_EQ(run.screen.cursorRow, 5);
}

TEST(Headless, PagingThroughALongList) {
  TestMachine m;
  installShell(m);
  m.writeFile('C', "VARNOK/VARNOKSW.CFG", StandardConfig("*.TXT"));
  shelltest::MakeFiles(m, 'C', "VARNOK", 150);
  const std::string dump = m.folder() + "/pgdn.txt";
  auto run = testsupport::runHeadless(m.folder(), "C:\\VARNOK\\VARNOKSW.EXE", "<PgDn><dump:" + dump + "><End><Left>",
                                      "", "C:\\VARNOK");
  EXPECT_EQ(run.exitCode, 124);  // the script ran out at a key wait
  auto pgdn = testsupport::readDump(dump);
  ASSERT_TRUE(pgdn.valid);
  EXPECT_EQ(pgdn.text(2, 2, 15), "F0076.TXT      ");
  EXPECT_EQ(pgdn.attribute(2, 2), 0x70);
  EXPECT_EQ(pgdn.text(1, 25, 26), "76-150 OF 150 Pattern:\"*.T");
  // End selects 150 (slot 75); Left moves to 149 (slot 74: row 16, column 47).
  EXPECT_EQ(run.screen.text(47, 16, 30), "F0149.TXT      F0150.TXT      ");
  EXPECT_EQ(run.screen.attribute(47, 16), 0x70);
  EXPECT_EQ(run.screen.attribute(62, 16), 0x07);
}

}  // namespace
