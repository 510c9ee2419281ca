// F3: the keyboard-help page in the list area, and the list back after it.
#include <gtest/gtest.h>

#include <string>

#include "shell/shell_fixture.h"
#include "support/test_machine.h"

namespace {

// One screen row of the help page; the three texts are compared with fixed columns, blanks
// included.
struct HelpLine {
  const char* left;    // from screen column 2
  const char* middle;  // from screen column 33
  const char* right;   // from screen column 57
};

// Entry i belongs on screen row 2 + i, so the order here is the order on screen and the last entry
// stands on row 15.
const HelpLine kExpected[14] = {
    {"F1-VARNOK help", "A-set file Attributes", "O-remOve a directory"},
    {"F2-Janus help", "B-Backup a file", "P-Print a file"},
    {"F3-This screen", "C-Copy a file", "Q-Quit VARNOK"},
    {"F5-Configure", "D-reaD a text file", "R-aRead  (JANUS)"},
    {"F6-show regular files only", "E-Edit a text file", "S-envoke a DOS Shell"},
    {"F7-show reg files & dirs", "F-system inFo", "T-aTime  (JANUS)"},
    {"F8-show all files & dirs", "G-chanGe dir", "U-amoUse (JANUS)"},
    {"F9-unarc an ARC or ZIP file", "H-Hexview a file", "V-Verify a diskette"},
    {"F10-set file display pattern", "I-set envIronment", "W-aWrite (JANUS)"},
    {"DEL-blank the screen", "J-Jlink (JANUS)", "X-eXecute a program"},
    {"\"-\"-go to parent directory", "K-maKe a directory", "Y-diskette copY"},
    {"\"=\"-go to previous directory", "L-deLete a file", "Z-initialiZe a disk"},
    {"\"\\\"-go to root directory", "M-Move a file", "SPACE BAR-refresh list"},
    {"ESC-Quit VARNOK", "N-reName a file", "ALT-(A-H)-change drive"},
};

// The text must not be longer than width, because the subtraction is unsigned. "F3-This screen"
// has 14 characters and gets 17 blanks in a width of 31.
std::string Padded(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

// GoogleTest builds a new fixture for each test, so the key script runs anew on its own machine
// and the tests do not depend on one another's dumps.
class KeyboardHelp : public ::testing::Test {
 protected:
  testsupport::TestMachine m;
  shelltest::ShellRun run;

  void SetUp() override {
    m.writeFile('C', "VARNOKSW.CFG", shelltest::StandardConfig());
    // A page holds 75 slots, so 90 files are enough to fill a second page. Its fourth entry is
    // number 75 + 4 = 79, the file the last test looks for.
    shelltest::MakeFiles(m, 'C', "", 90);
    // Second page, fourth entry of it selected; then the help, with ESC and
    // F1 tried before RETURN.
    run = shelltest::RunShell(m,
                              "<PgDn><Right><Right><Right><dump:before.txt><F3><dump:help.txt><Esc><F1>"
                              "<dump:still.txt><Enter><dump:back.txt>");
  }
  testsupport::Dump DumpOf(const std::string& name) { return testsupport::readDump(m.folder() + "/" + name); }
};

TEST_F(KeyboardHelp, FourteenLinesInThreeColumnsOfTheListArea) {
  testsupport::Dump d = DumpOf("help.txt");
  ASSERT_TRUE(d.valid);
  for (int i = 0; i < 14; ++i) {
    const int row = 2 + i;
    const std::string right = kExpected[i].right;
    // The three pieces cover 31 + 24 + 23 = 78 cells, columns 2 to 79. Comparing the padding too
    // shows that no text of the file list is left between the columns.
    EXPECT_EQ(d.text(2, row, 31), Padded(kExpected[i].left, 31)) << "row " << row;
    EXPECT_EQ(d.text(33, row, 24), Padded(kExpected[i].middle, 24)) << "row " << row;
    EXPECT_EQ(d.text(57, row, 23), Padded(right, 23)) << "row " << row;
    EXPECT_EQ(d.text(1, row, 1), "│") << "the list frame stays";
    EXPECT_EQ(d.text(80, row, 1), "│");
    for (int col = 2; col <= 79; ++col) ASSERT_EQ(d.attribute(col, row), 0x07) << col << "," << row;
  }
  // Row 16 is the last row of the list area. The prompt has 36 characters, and 22 + 36 + 20 blanks
  // and letters fill the 78 cells.
  EXPECT_EQ(d.text(2, 16, 78), std::string(22, ' ') + "Please Press \"RETURN\" To Continue..." + std::string(20, ' '));
  EXPECT_EQ(d.text(1, 25, 36), "Displaying KeyBoard HELP!           ");
  // The menu panel and the information line stay visible.
  EXPECT_EQ(d.text(2, 19, 15), "FILE: Copy Back");
  EXPECT_EQ(d.text(2, 18, 5), "DR: C");
}

TEST_F(KeyboardHelp, EscAndF1OnlyRing) {
  testsupport::Dump help = DumpOf("help.txt"), still = DumpOf("still.txt");
  ASSERT_TRUE(help.valid && still.valid);
  // The dump after the two wrong keys must equal the one before them in text and colours, so a
  // refused key may not redraw or write a message.
  EXPECT_EQ(still.lines, help.lines);
  EXPECT_EQ(still.attributes, help.attributes);
  EXPECT_EQ(run.bells, 3u) << "one bell for ESC, two for the two codes of F1";
}

TEST_F(KeyboardHelp, ReturnBringsBackTheSamePageAndSelection) {
  // The shell was waiting for another key when the script ended, so RETURN left the help page and
  // not the shell.
  EXPECT_EQ(run.exitCode, 124);
  testsupport::Dump before = DumpOf("before.txt"), back = DumpOf("back.txt");
  ASSERT_TRUE(before.valid && back.valid);
  // Row 25 is left out because the status line does change; its new message is checked at the end.
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(back.lines[row - 1], before.lines[row - 1]) << "row " << row;
    EXPECT_EQ(back.attributes[row - 1], before.attributes[row - 1]) << "row " << row;
  }
  // The bar is on the fourth cell of the second page: F0079.TXT.
  EXPECT_EQ(back.text(47, 2, 15), "F0079.TXT      ");
  // The fourth cell of a row starts at column 2 + 15 * 3 = 47, and 70 hex is the reverse colour of
  // the selection bar.
  EXPECT_EQ(back.attribute(47, 2), 0x70);
  EXPECT_EQ(back.text(1, 25, 36), "KeyBoard Help Terminated.           ");
}

}  // namespace
