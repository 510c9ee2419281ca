// The system information screen (F): the facts for the machine's BIOS and
// DOS values, the question, and the drive test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dirs_fixture.h"
#include "pcside/dos/dos.h"
#include "pcside/machine.h"
#include "shell/commands/drive_test.h"
#include "shell/shell_fixture.h"
#include "support/test_machine.h"

namespace {

using dirstest::WindowAttributes;
using dirstest::WindowRow;
using dirstest::WindowText;
using shelltest::Cell;
using shelltest::Drive;
using shelltest::ListCell;
using shelltest::RunShell;
using shelltest::StandardConfig;
using shelltest::StatusText;
using testsupport::TestMachine;

const std::string kTitle = "       VARNOK V1.4   Sidecar/BridgeBoard System Information Utility V2.0:";
// The parentheses matter: they select the count-and-character constructor, giving 78 copies of
// code 0xC4. Braces would make a two-character string instead.
const std::string kRule(78, '\xC4');
const std::string kQuestion = std::string(22, ' ') + "Should I Check The Disk Drives [y/N]?";
std::string Repeated(const std::string& text, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += text;
  return s;
}
// WindowAttributes is compared with two hex digits per cell, so one row of 78 cells is a string of
// 156 characters.
const std::string kNormalRow = Repeated("07", 78);  // light grey on black across the window
const std::string kWaitForReturn = std::string(22, ' ') + "Please Press \"RETURN\" To Continue...";

// A window row with a first item from column 1 and a second from column 40.
std::string TwoItems(std::string first, const std::string& second) {
  // resize both pads and cuts, so the second item starts at column 40 whatever the length of the
  // first. "     Floppy Drives: No Drives Installed!!!" has 42 characters. Its three exclamation
  // marks are dropped here, as on the screen, where the second item covers them.
  first.resize(39, ' ');
  return first + second;
}

// As the demo machine: an 8088 card, 640 K, two floppy drives, one printer,
// a colour window. A: a 360 K diskette, no B:, C: a 20 MB disk with 900 K free.
struct DemoLikeMachine {
  // m is built by its default initializer before the constructor body runs, so the drive folders
  // already exist when the body fills them.
  TestMachine m{{Drive('A', "floppy", "", "360K"), Drive('C', "fixed", "", "20M")},
                "[bios]\nmodel = FE\nmemory = 640\nfloppies = 2\nprinters = 1\n"};
  DemoLikeMachine() {
    m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
    // 2048-byte clusters: the configuration takes one, the rest all but 900 K.
    m.writeFile('C', "BIG.DAT", "");
    // In clusters of 2048 bytes the disk has 10240. Keeping 450 free (900 K) and giving one to the
    // configuration leaves 9789 for this file, or 20047872 bytes. A larger StandardConfig that
    // needs a second cluster would change the free space the drive test expects. resize_file needs
    // an existing file, hence the empty one written first.
    std::filesystem::resize_file(m.drive('C') + "/BIG.DAT", 20971520 - 921600 - 2048);
    std::filesystem::create_directories(m.drive('A') + "/DISKS");
    // This makes DISKS the current directory of A:, which the drive test has to report even though
    // the shell itself is started in C:\.
    pcside::dos::changeDirectory("A:\\DISKS");
  }
};

// Row 12 shows how the two columns are checked: TwoItems pads "     Floppy Drives: 2" to 39
// characters, so "Generating Beeps" must begin exactly at column 40. The single F key leaves the
// question open, so the complete screen can still be read after the run.
TEST(SystemInformation, DemoLikeMachine) {
  DemoLikeMachine dm;
  auto run = RunShell(dm.m, "F", "C:\\");
  EXPECT_EQ(run.exitCode, 124);  // waiting at the question
  EXPECT_EQ(run.bells, 2u);
  const std::string expected[15] = {
      kTitle,
      kRule,
      "  BridgeBoard Type: Model A2088D OR A1060 SideCar, 8088 Based.",
      "",
      "Current RAM Status: FREE-63K   CONTIGUOUS-63K   TOTAL-640K",
      "",
      TwoItems("     Verify Status: NOT Verified", "      CTRL-BREAK: NOT Performed."),
      TwoItems("       DOS Version: 3.30", "  Serial Printer: No"),
      TwoItems("        Printer(s): LPT1:", " Modem/Serial(s): NONE!"),
      TwoItems("        Game/Mouse: Absent", "     DMA Capable: YES!"),
      TwoItems("        8087/80287: Absent", "   Default Video: 80 X 25 Color."),
      TwoItems("     Floppy Drives: 2", "Generating Beeps: [Sound Is Optional]"),
      "",
      "",
      kQuestion,
  };
  // Window rows count from 1 and the array from 0, hence row - 1. The blank rows are compared too,
  // so stray text between the groups fails the test.
  for (int row = 1; row <= 15; ++row) {
    EXPECT_EQ(WindowRow(row), expected[row - 1]) << "window row " << row;
    EXPECT_EQ(WindowAttributes(1, row, 78), kNormalRow) << "window row " << row;
  }
  // The second items stand at screen column 41, inside the list frame.
  EXPECT_EQ(testsupport::screenText(41, 8, 18), "      CTRL-BREAK: ");
  EXPECT_EQ(testsupport::screenText(1, 8, 1), "\xB3");
}

TEST(SystemInformation, MonochromeMachineWithOtherBiosValues) {
  TestMachine m{{Drive('C', "fixed")},
                "[display]\nadapter = mono\n[bios]\nmodel = FC\nmemory = 512\nfloppies = 1\nprinters = 3\n"};
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  pcside::MachineState& state = pcside::machine();
  // The bits are added to those the configuration already set, so the floppy, printer and video
  // bits survive. The value 2 in bits 9 to 11 gives COM1: and COM2:, bit 12 the game port, bit 13
  // the serial printer and bit 1 the coprocessor. Bit 8 works the other way round: set, it means
  // no DMA.
  state.equipmentWord |= (2u << 9) | (1u << 12) | (1u << 13) | (1u << 1) | (1u << 8);
  state.verifyFlag = 1;
  state.breakFlag = 1;
  state.dosMajor = 5;
  state.dosMinor = 0;
  auto run = RunShell(m, "F", "C:\\");
  EXPECT_EQ(run.bells, 2u);
  const std::string expected[12] = {
      kTitle,
      kRule,
      "  BridgeBoard Type: Model A2286D, 80286 Based.",
      "",
      "Current RAM Status: FREE-63K   CONTIGUOUS-63K   TOTAL-512K",
      "",
      TwoItems("     Verify Status: Verified", "      CTRL-BREAK: Performed."),
      TwoItems("       DOS Version: 5.0", "  Serial Printer: Yes"),
      TwoItems("        Printer(s): LPT1: LPT2: LPT3:", " Modem/Serial(s): COM1: COM2:"),
      TwoItems("        Game/Mouse: Present", "     DMA Capable: No"),
      TwoItems("        8087/80287: Present", "   Default Video: 80 X 25 MonoChrome."),
      TwoItems("     Floppy Drives: 1", "Generating Beeps: [Sound Is Optional]"),
  };
  for (int row = 1; row <= 12; ++row) EXPECT_EQ(WindowRow(row), expected[row - 1]) << "window row " << row;
  EXPECT_EQ(WindowRow(15), kQuestion);
}

// Rows 9 to 12 for equipment words, each decoded item at its column.
struct EquipmentCase {
  // The word is decoded as follows: bit 0 floppies present, bit 1 coprocessor, bits 4-5 video
  // mode, bits 6-7 floppy count less one, bit 8 no DMA, bits 9-11 serial ports, bit 12 game port,
  // bit 13 serial printer, bits 14-15 printers.
  uint16_t word;
  const char* printers;  // 20 columns from window column 21 of row 9
  const char* serial;
  const char* game;      // 11 columns
  const char* dma;
  const char* coprocessor;
  const char* video;
  const char* floppies;  // row 12 from column 1
  const char* serialPrinter;
};

class EquipmentWord : public ::testing::TestWithParam<EquipmentCase> {};

// Left-hand items are read at a fixed width, so their trailing blanks are part of the expected
// text and leftovers of a longer value would show. Right-hand items are read to the end of the
// row.
TEST_P(EquipmentWord, Decoded) {
  const EquipmentCase& c = GetParam();
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  // The whole word is replaced, not merged, so nothing from the machine's configuration can leak
  // into the decoded rows.
  pcside::machine().equipmentWord = c.word;
  RunShell(m, "F", "C:\\");
  SCOPED_TRACE(testing::Message() << "equipment word " << std::hex << c.word);
  // The label takes 20 columns and the printers 20 more. The last of these is column 40, the
  // leading blank of " Modem/Serial(s): ".
  EXPECT_EQ(WindowText(1, 9, 40), std::string("        Printer(s): ") + c.printers);
  // Offset 39 is column 40. substr throws when the row is shorter than that, so a missing second
  // item ends the test with an exception, not with a plain mismatch.
  EXPECT_EQ(WindowRow(9).substr(39), std::string(" Modem/Serial(s): ") + c.serial);
  EXPECT_EQ(WindowText(1, 10, 31), std::string("        Game/Mouse: ") + c.game);
  EXPECT_EQ(WindowRow(10).substr(39), std::string("     DMA Capable: ") + c.dma);
  EXPECT_EQ(WindowText(1, 11, 31), std::string("        8087/80287: ") + c.coprocessor);
  EXPECT_EQ(WindowRow(11).substr(39), std::string("   Default Video: ") + c.video);
  EXPECT_EQ(WindowRow(12), TwoItems(c.floppies, "Generating Beeps: [Sound Is Optional]"));
  EXPECT_EQ(WindowRow(8).substr(39), std::string("  Serial Printer: ") + c.serialPrinter);
}

// 0x87F3 traced: bits 14-15 hold 2, so LPT1: and LPT2:; bits 9-11 hold 3, so three COM ports; bit
// 8 is set, so no DMA; bits 6-7 hold 3 and bit 0 is set, so 4 floppies; bits 4-5 hold 3, so
// monochrome. Serial counts of 4 and 7 both give NONE!, so the screen names ports for a count of 1
// to 3 and doesn't mask the count to two bits.
INSTANTIATE_TEST_SUITE_P(
    Info, EquipmentWord,
    ::testing::Values(
        // bits 0, 5, 6 and 14
        EquipmentCase{0x4061, "LPT1:               ", "NONE!", "Absent     ", "YES!", "Absent     ", "80 X 25 Color.",
                      "     Floppy Drives: 2", "No"},
        // four serial ports; no printer, floppy or known video mode
        EquipmentCase{0x0800, "NONE!               ", "NONE!", "Absent     ", "YES!", "Absent     ",
                      "Sorry:  Do Not Know!", "     Floppy Drives: No Drives Installed!!!", "No"},
        // game port, serial printer, one serial port, 40 columns
        EquipmentCase{0x3211, "NONE!               ", "COM1:", "Present    ", "YES!", "Absent     ", "40 X 25 Color.",
                      "     Floppy Drives: 1", "Yes"},
        EquipmentCase{0x87F3, "LPT1: LPT2:         ", "COM1: COM2: COM3:", "Absent     ", "No", "Present    ",
                      "80 X 25 MonoChrome.", "     Floppy Drives: 4", "No"},
        // seven serial ports; floppy count bits without the floppy bit
        EquipmentCase{0xCEC0, "LPT1: LPT2: LPT3:   ", "NONE!", "Absent     ", "YES!", "Absent     ",
                      "Sorry:  Do Not Know!", "     Floppy Drives: No Drives Installed!!!", "No"}));

// The minor version is printed as a plain number without a leading zero: 4 and 1 give "4.1", while
// 3 and 30 give "3.30". Model bytes FE and FB share one card text, and FD, FF and F8 fall through
// to the alien text.
TEST(SystemInformation, ModelByteAndDosValues) {
  struct Case {
    uint8_t model;
    const char* card;
    uint8_t major, minor;
    const char* version;
  } cases[] = {
      {0xFC, "Model A2286D, 80286 Based.", 3, 30, "3.30"},
      {0xFE, "Model A2088D OR A1060 SideCar, 8088 Based.", 5, 0, "5.0"},
      {0xFB, "Model A2088D OR A1060 SideCar, 8088 Based.", 4, 1, "4.1"},
      {0xFD, "* Alien BridgeBoard AAAHHHHH! *", 3, 10, "3.10"},
      {0xFF, "* Alien BridgeBoard AAAHHHHH! *", 10, 5, "10.5"},
      {0xF8, "* Alien BridgeBoard AAAHHHHH! *", 3, 30, "3.30"},
  };
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  // One machine serves all cases, so each case must set all three values before its run; otherwise
  // it would inherit those of the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    pcside::machine().modelByte = c.model;
    pcside::machine().dosMajor = c.major;
    pcside::machine().dosMinor = c.minor;
    RunShell(m, "F", "C:\\");
    EXPECT_EQ(WindowRow(3), std::string("  BridgeBoard Type: ") + c.card);
    // The version is compared over the full 39 columns, up to where the second item starts, so the
    // expected text is padded to that width first.
    EXPECT_EQ(WindowText(1, 8, 39), [&] {
      std::string s = std::string("       DOS Version: ") + c.version;
      s.resize(39, ' ');
      return s;
    }());
  }
}

// The two runs use opposite settings, so the test fails if both items are taken from the same flag
// or if the flags are swapped.
TEST(SystemInformation, VerifyAndBreakFlagsIndependently) {
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  pcside::machine().verifyFlag = 1;
  pcside::machine().breakFlag = 0;
  RunShell(m, "F", "C:\\");
  EXPECT_EQ(WindowRow(7), TwoItems("     Verify Status: Verified", "      CTRL-BREAK: NOT Performed."));
  pcside::machine().verifyFlag = 0;
  pcside::machine().breakFlag = 1;
  RunShell(m, "F", "C:\\");
  EXPECT_EQ(WindowRow(7), TwoItems("     Verify Status: NOT Verified", "      CTRL-BREAK: Performed."));
}

// Other keys are swallowed without a sound, as the bell count of 2 shows. Lower and upper case n
// and RETURN all take the default answer, no, and return to the file list.
TEST(SystemInformation, TheQuestionTakesOnlyYNAndReturn) {
  struct Case {
    const char* keys;
    bool stillAsking;
  } cases[] = {
      {"F<Esc>", true}, {"Fx1<F1><Alt-Y>", true}, {"Fn", false}, {"FN", false}, {"F<Enter>", false},
  };
  DemoLikeMachine dm;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    auto run = RunShell(dm.m, c.keys, "C:\\");
    EXPECT_EQ(run.exitCode, 124);
    EXPECT_EQ(run.bells, 2u) << "only the screen's own two beeps";
    if (c.stillAsking) {
      EXPECT_EQ(WindowRow(15), kQuestion);
      EXPECT_EQ(WindowRow(1), kTitle);
    } else {
      EXPECT_EQ(StatusText(), "System Information Done.");
      EXPECT_EQ(ListCell(1), Cell("BIG.DAT"));
      EXPECT_EQ(ListCell(2), Cell("VARNOKSW.CFG"));
      // The folder has only two entries, so row 15 is blank once the list has replaced the
      // question.
      EXPECT_EQ(WindowRow(15), "");
    }
  }
}

TEST(DriveTest, TestsEachDriveInTurn) {
  DemoLikeMachine dm;
  // The first y answers the question and the next three accept drives A:, B: and C:. The keys then
  // run out at the RETURN wait.
  auto run = RunShell(dm.m, "Fyyyy", "C:\\");
  EXPECT_EQ(run.exitCode, 124);  // waiting for RETURN
  const std::string expected[15] = {
      kTitle,
      kRule,
      "[A:]   Current Directory: A:\\DISKS",
      "         Disk Drive Size: 360K",
      "   Free Disk Drive Space: 359K",  // one 1 K cluster holds DISKS
      "",
      "[B:]   Current Directory: B:\\",  // no drive B: what DOS gives for it
      "         Disk Drive Size: 0K",
      "   Free Disk Drive Space: 0K",
      "",
      "[C:]   Current Directory: C:\\",
      "         Disk Drive Size: 20MB",
      "   Free Disk Drive Space: 900K",
      "",
      kWaitForReturn,
  };
  for (int row = 1; row <= 15; ++row) EXPECT_EQ(WindowRow(row), expected[row - 1]) << "window row " << row;

  // The third bell comes from x; the first two are the screen's own. RETURN then ends the wait,
  // which shows that the wrong key did not.
  run = RunShell(dm.m, "Fyyyyx<Enter>", "C:\\");
  EXPECT_EQ(run.bells, 3u) << "a wrong key at the RETURN wait beeps";
  EXPECT_EQ(StatusText(), "System Information Done.");
  EXPECT_EQ(ListCell(1), Cell("BIG.DAT"));
}

// At a drive's question y or RETURN runs the test, while n, x, Esc and F1 all skip the drive. In
// the first case n skips A:, x skips B: and RETURN tests C:, whose block follows after a blank
// row. In the second, RETURN finds A: not ready and the other two keys skip B: and C:.
TEST(DriveTest, SkippedDrivesKeepTheirQuestion) {
  TestMachine m{{Drive('A', "floppy", "", "", false), Drive('C', "fixed")}};
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  struct Case {
    const char* keys;
    const char* rows[7];  // window rows 3 to 9
  } cases[] = {
      {"Fynx<Enter>",
       {"Check Drive A: [Y/n]?", "Check Drive B: [Y/n]?", "", "[C:]   Current Directory: C:\\", "         Disk Drive Size: ",
        "   Free Disk Drive Space: ", ""}},
      {"Fy<Enter><Esc><F1>",
       {"[A:]   Drive NOT Ready.", "Check Drive B: [Y/n]?", "Check Drive C: [Y/n]?", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RunShell(m, c.keys, "C:\\");
    for (int row = 3; row <= 9; ++row) {
      const std::string want = c.rows[row - 3];
      // The host disk's size varies: compare the labels only.
      EXPECT_EQ(WindowRow(row).substr(0, want.size()), want) << "window row " << row;
      // An empty prefix matches any row, so a row expected to be blank needs this separate
      // comparison.
      if (want.empty()) {
        EXPECT_EQ(WindowRow(row), "") << "window row " << row;
      }
    }
    EXPECT_EQ(WindowRow(15), kWaitForReturn);
  }
}

// Both units round down and the change comes above 1024 K: 1048576 + 1023 bytes is still 1024
// whole K, but 1025 K becomes 1MB, and so does 2047 K. The last size exceeds 32 bits, so its
// product is computed in uint64_t from the first factor on.
TEST(DriveTest, SizesInKUpTo1024AndInMBAbove) {
  struct Case {
    uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0K"},
      {1023, "0K"},
      {921600, "900K"},
      {1024 * 1024, "1024K"},
      {1024 * 1024 + 1023, "1024K"},
      {1025 * 1024, "1MB"},
      {2047 * 1024, "1MB"},
      {20971520, "20MB"},
      {uint64_t{40000} * 1024 * 1024, "40000MB"},
  };
  for (const Case& c : cases) EXPECT_EQ(varnok::DriveSizeText(c.bytes), c.text) << c.bytes;
}

}  // namespace
