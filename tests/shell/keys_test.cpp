// The main loop's keys: the drive change, keys without a command, the
// screen blank and the list refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcside/dos/dos.h"
#include "pcside/machine.h"
#include "pcside/video.h"
#include "shell/shell_fixture.h"
#include "pcside/runtime.h"
#include "shell/list_keys.h"
#include "shell/state.h"

namespace {

using shelltest::Cell;
using shelltest::ListCell;
using shelltest::RunShell;
using shelltest::StandardConfig;
using shelltest::StatusText;
using shelltest::Drive;
using testsupport::screenRow;
using testsupport::screenText;
using testsupport::TestMachine;

const std::string kPlaceholder = "\x01 NO FILES \x01";

// C: with a configuration and a file in C:\WORK, A: a floppy drive without
// a diskette, E: an empty RAM disk with a label; no D:.
struct DriveMachine {
  // Sized drives: the free space on the information line must not follow the
  // host disk, which other programs fill and empty meanwhile.
  TestMachine m{{Drive('A', "floppy", "", "", false),
                 Drive('C', "fixed", "", "20M"),
                 Drive('E', "ram", "RAMDISK", "512K")}};
  DriveMachine() {
    m.writeFile('C', "WORK/VARNOKSW.CFG", StandardConfig());
    m.writeFile('C', "WORK/NOTES.TXT", "n");
    m.writeFile('E', "TEMP.DAT", "t");
  }
};

TEST(DriveChange, MissingDriveLeavesEverything) {
  DriveMachine dm;
  RunShell(dm.m, "<Alt-D>", "C:\\WORK");
  EXPECT_EQ(StatusText(), "Possible Problem With Drive D:");
  EXPECT_EQ(screenText(2, 18, 16), "DR: C DIR: WORK ");
  EXPECT_EQ(pcside::dos::currentDrive(), 2);
  EXPECT_EQ(ListCell(3), Cell("NOTES.TXT"));
  EXPECT_EQ(varnok::PreviousDirectory, "\\");
}

TEST(DriveChange, FloppyWithoutDisketteStaysSelected) {
  DriveMachine dm;
  RunShell(dm.m, "<Alt-A>", "C:\\WORK");
  EXPECT_EQ(StatusText(), "Possible Problem With Drive A:");
  EXPECT_EQ(screenText(2, 18, 16), "DR: C DIR: WORK ");  // not redrawn
  EXPECT_EQ(ListCell(3), Cell("NOTES.TXT"));
  EXPECT_EQ(pcside::dos::currentDrive(), 0);  // DOS accepted the drive
  EXPECT_EQ(varnok::PreviousDirectory, "\\");
}

TEST(DriveChange, ReReadAfterAFailedFloppySearchesTheFloppy) {
  DriveMachine dm;
  RunShell(dm.m, "<Alt-A> ", "C:\\WORK");
  EXPECT_EQ(ListCell(1), Cell(kPlaceholder));
  EXPECT_EQ(ListCell(2), std::string(15, ' '));
  EXPECT_EQ(StatusText(), "1-1 OF 1 Pattern:\"*.*\"");
}

TEST(DriveChange, ChangesToTheRootAndShowsTheLabel) {
  DriveMachine dm;
  RunShell(dm.m, "<Alt-E>", "C:\\WORK");
  EXPECT_EQ(pcside::dos::currentDrive(), 4);
  EXPECT_EQ(screenText(2, 18, 34), "DR: E DIR: <<ROOT>>     VOL: RAMDI");
  EXPECT_EQ(screenText(26, 18, 12), "VOL: RAMDISK");
  EXPECT_EQ(ListCell(1), Cell("TEMP.DAT"));
  EXPECT_EQ(StatusText(), "1-1 OF 1 Pattern:\"*.*\"");
  EXPECT_EQ(varnok::PreviousDirectory, "C:\\WORK");
  // Back to the root of C:; the previous directory is where the shell started.
  RunShell(dm.m, "<Alt-C>", "C:\\WORK");
  EXPECT_EQ(screenText(2, 18, 19), "DR: C DIR: <<ROOT>>");
  EXPECT_EQ(varnok::PreviousDirectory, "C:\\WORK");
}

TEST(DriveChange, EveryAltKeyFromAToHSelectsItsOwnDrive) {
  std::vector<testsupport::DriveSpec> drives;
  for (char letter = 'A'; letter <= 'H'; ++letter)
    drives.push_back(Drive(letter, letter <= 'B' ? "floppy" : "fixed", "", letter <= 'B' ? "360K" : "20M"));
  TestMachine m(drives);
  // The shell starts where its configuration is: on every drive here.
  for (char letter = 'A'; letter <= 'H'; ++letter) {
    m.writeFile(letter, "VARNOKSW.CFG", StandardConfig("*.TXT"));
    m.writeFile(letter, std::string("ON") + letter + ".TXT", "x");
  }
  for (char letter = 'A'; letter <= 'H'; ++letter) {
    SCOPED_TRACE(std::string("Alt-") + letter);
    const std::string other(1, letter == 'C' ? 'D' : 'C');
    RunShell(m, "<Alt-" + std::string(1, letter) + ">", other + ":\\");
    EXPECT_EQ(pcside::dos::currentDrive(), letter - 'A');
    EXPECT_EQ(screenText(2, 18, 19), std::string("DR: ") + letter + " DIR: <<ROOT>>");
    EXPECT_EQ(ListCell(1), Cell(std::string("ON") + letter + ".TXT"));
    EXPECT_EQ(varnok::PreviousDirectory, other + ":\\");
  }
}

TEST(InvalidKeys, BellAndMessageOnly) {
  struct Case {
    const char* what;
    const char* keys;
    uint32_t bells;
  } cases[] = {
      {"F4", "<F4>", 1},        {"Ins", "<Ins>", 1},        {"digit 1", "1", 1},
      {"digit 0", "0", 1},      {"Ctrl-A", "<Ctrl-A>", 1},  {"Ctrl-Z", "<Ctrl-Z>", 1},
      {"Tab", "<Tab>", 1},      {"punctuation", "!", 1},    {"Alt-X", "<Alt-X>", 1},
      {"Alt-I", "<Alt-I>", 1},  {"Shift-Tab", "<ShiftTab>", 1}, {"two keys", "7<F4>", 2},
  };
  DriveMachine dm;
  RunShell(dm.m, "", "C:\\WORK");
  std::string before[25];
  for (int row = 1; row <= 24; ++row) before[row - 1] = screenRow(row);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = RunShell(dm.m, c.keys, "C:\\WORK");
    EXPECT_EQ(run.exitCode, 124);
    EXPECT_EQ(run.bells, c.bells);
    EXPECT_EQ(screenRow(25), "Invalid Key!" + std::string(25, ' ') + "VARNOK V1.4sw" + std::string(30, ' '));
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(screenRow(row), before[row - 1]) << row;
  }
}

TEST(ScreenBlank, BlanksUntilAKeyThenRebuildsWithTheListReRead) {
  DriveMachine dm;
  auto run = RunShell(dm.m, "<Del>", "C:\\WORK");
  EXPECT_EQ(run.exitCode, 124);  // waiting for the key that ends the blank
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screenRow(row), std::string(80, ' ')) << row;
  EXPECT_EQ(pcside::video::cursorStart(), 32);  // hidden

  // An extended key ends the blank and is swallowed whole (no Invalid Key).
  dm.m.writeFile('C', "WORK/NEWFILE.TXT", "x");
  run = RunShell(dm.m, "<Del><F4>", "C:\\WORK");
  EXPECT_EQ(run.bells, 0u);
  EXPECT_EQ(screenText(1, 17, 1), "\xDA");
  EXPECT_EQ(ListCell(3), Cell("NEWFILE.TXT"));
  EXPECT_EQ(StatusText(), "1-5 OF 5 Pattern:\"*.*\"");
}

TEST(Refresh, PagingDrawsFromTheTableAndSpaceReadsTheDisk) {
  DriveMachine dm;
  RunShell(dm.m, "", "C:\\WORK");
  EXPECT_EQ(ListCell(3), Cell("NOTES.TXT"));
  dm.m.writeFile('C', "WORK/ADDED.TXT", "x");
  pcside::runAttached("", [](const std::string&) {
    varnok::FirstKey = 0;
    varnok::ScanCode = 0x47;  // Home
    varnok::TurnPage();
    EXPECT_EQ(ListCell(3), Cell("NOTES.TXT"));
    EXPECT_EQ(StatusText(), "1-4 OF 4 Pattern:\"*.*\"");
    varnok::FirstKey = ' ';
    varnok::ScanCode = 1;
    varnok::RefreshList();
    EXPECT_EQ(ListCell(3), Cell("ADDED.TXT"));
    EXPECT_EQ(ListCell(4), Cell("NOTES.TXT"));
    EXPECT_EQ(StatusText(), "1-5 OF 5 Pattern:\"*.*\"");
  });
}

}  // namespace
