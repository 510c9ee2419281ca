// The main screen cell for cell: frames, menu panel, highlighted letters,
// title, status line and the information line.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <string>
#include <vector>

#include "pcside/machine.h"
#include "pcside/video.h"
#include "shell/shell_fixture.h"
#include "shell/state.h"

namespace {

using shelltest::Cell;
using shelltest::RunShell;
using shelltest::StandardConfig;
using shelltest::Drive;
using testsupport::screenAttributes;
using testsupport::screenRow;
using testsupport::screenText;
using testsupport::TestMachine;

// Compares the main screen with expected text and attributes, column by column, after the shell
// has run with a short key script or none. The small helpers build the expected strings: text has
// one character per column, attributes two hex digits per column. The tests then vary the drives,
// the memory size or the video mode and look at the line or the globals that depend on them. Such
// settings must be in place before RunShell, because the shell reads them while it runs.
std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}
std::string pad(std::string s, size_t width) {
  // resize also cuts, so the width must not be less than the text's length if the whole text is to
  // be compared.
  s.resize(width, ' ');
  return s;
}
// Attributes of a row: reverse (70) except the given 1-based columns in normal (07).
std::string attributesWithNormal(int from, int to, const std::vector<int>& normalColumns) {
  std::string s;
  // Both ends are included: 2 to 79 gives 78 pairs of digits.
  for (int col = from; col <= to; ++col) {
    bool normal = false;
    // Keeps an earlier match, so column 44 stays normal after it is compared with 53.
    for (int n : normalColumns) normal = normal || n == col;
    s += normal ? "07" : "70";
  }
  return s;
}

TEST(MainScreen, CellForCell) {
  TestMachine m({Drive('C', "fixed", "WORK", "20M")});
  // The only file with content. It takes the free space just below 20 MB, and whole megabytes are
  // shown, hence "19MB:20MB" further down.
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  m.writeFile('C', "A.TXT", "");
  m.writeFile('C', "B.TXT", "");
  RunShell(m, "");

  const std::string horizontal = std::string(78, '\xC4');
  // The list frame.
  EXPECT_EQ(screenRow(1), "\xDA" + horizontal + "\xBF");
  EXPECT_EQ(screenAttributes(1, 1, 80), repeat("07", 80));
  EXPECT_EQ(screenRow(2), "\xB3" + Cell("A.TXT") + Cell("B.TXT") + Cell("VARNOKSW.CFG") + std::string(33, ' ') + "\xB3");
  // Column 1 is the border, 2 to 16 the bar on the first entry, and the remaining 64 columns are
  // normal.
  EXPECT_EQ(screenAttributes(1, 2, 80), "07" + repeat("70", 15) + repeat("07", 79 - 15));
  for (int row = 3; row <= 16; ++row) {
    EXPECT_EQ(screenRow(row), "\xB3" + std::string(78, ' ') + "\xB3") << row;
    EXPECT_EQ(screenAttributes(1, row, 80), repeat("07", 80)) << row;
  }
  // The menu panel frame, in reverse, its top edge over the list frame's bottom.
  EXPECT_EQ(screenRow(17), "\xDA" + horizontal + "\xBF");
  EXPECT_EQ(screenAttributes(1, 17, 80), repeat("70", 80));
  EXPECT_EQ(screenRow(24), "\xC0" + horizontal + "\xD9");
  EXPECT_EQ(screenAttributes(1, 24, 80), repeat("70", 80));
  for (int row = 18; row <= 23; ++row) {
    // Only the side borders here; what stands between them is compared below.
    EXPECT_EQ(screenText(1, row, 1), "\xB3") << row;
    EXPECT_EQ(screenText(80, row, 1), "\xB3") << row;
    EXPECT_EQ(screenAttributes(1, row, 1), "70") << row;
    EXPECT_EQ(screenAttributes(80, row, 1), "70") << row;
  }
  // The five menu rows, 78 characters each, letters that are not first
  // letters of their words (and the F-key names) in normal colours.
  const char* menu[] = {
      "FILE: Copy Backup Move Rename Delete Attr Print Read Edit Execute HexView",
      " DIR: Change Make Remove -Par =Prev \\Root",
      "DISK: Verify Copy Initialize",
      " JAN: Jlink ARead AWrite ATime AMouse",
      " SYS: Info Envir Shell F1Help F2Assist F3KeyHelp",
  };
  // Screen columns, not string positions: the text starts in column 2, so string index 42, the P
  // of Print, is column 44, and 53 is the d of Read. The JAN row has no normal letters.
  const std::vector<int> normal[] = {{44, 53, 55, 61}, {12}, {8, 28}, {}, {10, 16, 25, 26, 32, 33, 41, 42}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(19 + i);
    EXPECT_EQ(screenText(2, 19 + i, 78), pad(menu[i], 78));
    EXPECT_EQ(screenAttributes(2, 19 + i, 78), attributesWithNormal(2, 79, normal[i]));
  }
  // The information line in normal colours.
  EXPECT_EQ(screenText(2, 18, 78),
            pad("DR: C DIR: <<ROOT>>     VOL: WORK        SPACE: 19MB:20MB    RAM: 63K:640K", 78));
  EXPECT_EQ(screenAttributes(2, 18, 78), repeat("07", 78));
  // Status line and title.
  EXPECT_EQ(screenRow(25), pad("1-3 OF 3 Pattern:\"*.*\"", 37) + pad("VARNOK V1.4sw", 43));
  EXPECT_EQ(screenAttributes(1, 25, 80), repeat("07", 80));
}

TEST(InfoLine, SubDirectoryShowsItsLastName) {
  TestMachine m;
  m.writeFile('C', "DOS/UTIL/VARNOKSW.CFG", StandardConfig());
  RunShell(m, "", "C:\\DOS\\UTIL");
  EXPECT_EQ(screenText(2, 18, 24), "DR: C DIR: UTIL         ");
}

// Below 1000K the figure stays in K; from there on it is K divided by 1024 with the rest dropped.
// So 1000K and 1023K show 0MB, and 32767K shows 31MB.
TEST(InfoLine, FreeSpaceInKAndMB) {
  struct Case {
    const char* size;
    const char* text;
  } cases[] = {
      {"999K", "SPACE: 999K:999K"},
      {"1000K", "SPACE: 0MB:0MB"},
      {"1023K", "SPACE: 0MB:0MB"},
      {"1024K", "SPACE: 1MB:1MB"},
      {"20M", "SPACE: 20MB:20MB"},
      {"32767K", "SPACE: 31MB:31MB"},
      // Beyond what a 16-bit count of K holds: the true figure.
      {"32M", "SPACE: 32MB:32MB"},
      {"100M", "SPACE: 100MB:100MB"},
      {"2G", "SPACE: 2048MB:2048MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The configuration lives on drive A:, so C: stays empty.
    TestMachine m({Drive('A', "floppy"), Drive('C', "fixed", "", c.size)});
    m.writeFile('A', "VARNOKSW.CFG", StandardConfig());
    // Starts on A:, where the configuration is, and changes to C: so that the information line is
    // drawn for the empty drive.
    RunShell(m, "<Alt-C>", "A:\\");
    // Up to where the RAM figure begins.
    EXPECT_EQ(screenText(43, 18, 20), pad(c.text, 20));
  }
}

TEST(InfoLine, AnUnsizedDriveOnALargeDiskShowsWhatDosCanReport) {
  TestMachine m({Drive('C', "fixed")});
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  struct statvfs fs {};
  ASSERT_EQ(statvfs(m.drive('C').c_str(), &fs), 0);
  // Without a size the drive follows the host's disk, so the expected figure needs at least 2 GB
  // free there. The product is formed in 64 bits so that it cannot wrap on a large disk.
  if (uint64_t{fs.f_bavail} * fs.f_frsize < 2048ull << 20) GTEST_SKIP() << "the test folder's file system is small";
  RunShell(m, "");
  // "2047MB:2047MB" fills its field up to column 62, so "RAM:" follows in column 63 without a
  // space.
  EXPECT_EQ(screenText(2, 18, 78),
            pad("DR: C DIR: <<ROOT>>     VOL:             SPACE: 2047MB:2047MBRAM: 63K:640K", 78));
}

TEST(InfoLine, RamAndDriveFigures) {
  TestMachine m({Drive('C', "fixed")}, "[bios]\nmemory = 512\n");
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  RunShell(m, "");
  // The 512 from the machine's settings replaces the 640K seen in the other tests; the first
  // figure stays at 63K.
  EXPECT_EQ(screenText(63, 18, 14), "RAM: 63K:512K ");
  EXPECT_EQ(screenText(2, 18, 6), "DR: C ");
}

}  // namespace

namespace {

TEST(StartUp, MonochromeDisplayIsDetectedAndTheCursorHidden) {
  struct Case {
    int videoMode;
    char displayMode;
  } cases[] = {{7, 'M'}, {3, 'C'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.videoMode);
    TestMachine m;
    m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
    // Has to be set before RunShell, since the display is detected at start-up.
    pcside::machine().videoMode = static_cast<uint8_t>(c.videoMode);
    RunShell(m, "");
    EXPECT_EQ(varnok::DisplayMode, c.displayMode);
    EXPECT_EQ(pcside::video::cursorStart(), 32);
    EXPECT_EQ(varnok::PreviousDirectory, "\\");
    // 63 is the sum of the six DOS attribute bits, 1 to 32, so hidden and system files,
    // sub-directories and the volume label are all found until a key narrows the search.
    EXPECT_EQ(varnok::FindAttribute, 63);
  }
}

}  // namespace
