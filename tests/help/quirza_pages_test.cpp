// Every help page of QUIRZA, opened by its key: the title centred on window
// row 1, the rule, the number of lines, the fixed lines where they belong,
// the label layout, and a window that has not scrolled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/cmdhelp/quirza.h"
#include "help_screen.h"

namespace {

using helptest::blankRow;
using helptest::placed;
using helptest::windowRow;
using helptest::windowText;

// The text has no leading blanks here; the column gives its place. The whole 78-column row is
// compared, so stray characters before or after the text fail as well.
struct FixedLine {
  int row;      // window row
  int column;   // window column of the line's first character
  std::string text;
};

// What one help page must look like. The numbers depend on one another: the lines start on window
// row 3, the labels end in the colon column, and the help text follows the HOTKEY line.
struct PageCase {
  // A single key, written as in a key script: a plain character, a blank for the space bar, or a
  // name such as <F2>. The test adds the key that ends the program.
  std::string keys;    // key script that opens the page
  std::string title;
  // For the titles below this is 41 minus half the title's length, rounded down. "FILE:  Copy
  // Help" has 16 characters and starts in column 33; "FILE: Delete Help" has 17 and starts there
  // too.
  int titleColumn;     // window column of the title's first character
  // Counts the rows below the title and the rule, so the last line stands on row 2 + lineCount.
  // The largest value in the table, 12, ends on row 14 and leaves row 15 blank.
  int lineCount;
  // The row after HOTKEY. It is 5 when PURPOSE takes one row, 6 when it takes two and 7 when it
  // takes three.
  int helpRow;         // window row of the "HELP:" label
  // Labels are right-aligned on this column. With 9, AMIGADOS starts in column 1, PURPOSE in 2,
  // HOTKEY in 3 and HELP in 5. The two pages with 8, J and F, start PURPOSE in column 1.
  int colon;           // window column of the labels' colon
  std::vector<FixedLine> fixed;
  // Set for the pages whose text shows the four arrow characters. Entries that leave it out get
  // false, and the test then requires that the arrows are absent.
  bool namesCursorKeys = false;
};

// GoogleTest prints a failing parameter with this, so the report names the key and the title. It
// must be in the same namespace as PageCase to be found.
std::ostream& operator<<(std::ostream& os, const PageCase& c) { return os << c.keys << " " << c.title; }

// The table is built at the first call and then kept, so the reference returned stays valid. A new
// page needs just a new entry, as the parameterized test below runs over the whole table.
const std::vector<PageCase>& pageCases() {
  static const std::vector<PageCase> cases = {
      {"C", "FILE:  Copy Help", 33, 8, 5, 9, {
           {3, 2, "PURPOSE:  Allows the user to copy a file."},
           {4, 3, "HOTKEY:  C"},
           {9, 4, "MSDOS:  COPY <filename> <filename> \"RETURN\""},
           {10, 1, "AMIGADOS:  COPY <filename> <filename> \"RETURN\""}}, true},
      {"B", "FILE:  BackUp Help", 32, 8, 6, 9, {
           {3, 2, "PURPOSE:  Creates a copy of the selected file.  The copy has a \".BAK\""},
           {4, 12, "file extension."},
           {5, 3, "HOTKEY:  B"},
           {9, 4, "MSDOS:  COPY <filename.ext> <filename.BAK> \"RETURN\""},
           {10, 1, "AMIGADOS:  COPY <filename> <filename.BACKUP>  \"RETURN\""}}},
      {"M", "FILE:  Move Help", 33, 12, 5, 9, {
           {3, 2, "PURPOSE:  This command will move a file that you point to."},
           {4, 3, "HOTKEY:  M"},
           {13, 4, "MSDOS:  COPY <filename1> <filename2> \"RETURN\" DEL <filename1> \"RETURN\""},
           {14, 1, "AMIGADOS:  RENAME <filename1> <drive:subdirectory/filename2> \"RETURN\""}}, true},
      {"N", "FILE:  ReName Help", 32, 10, 5, 9, {
           {3, 2, "PURPOSE:  Allows the user to change the name of an already existing file."},
           {4, 3, "HOTKEY:  N"},
           {10, 4, "MSDOS:  REN <Existing Filename> <New Filename> \"RETURN\""},
           {11, 1, "AMIGADOS:  ReName <Existing Filename> <New Filename> \"RETURN\""},
           {12, 4, "ALIAS:  ALIAS REN RENAME [] []"}}},
      {"L", "FILE: Delete Help", 33, 9, 5, 9, {
           {3, 2, "PURPOSE:  This command deletes or Kills a file that already exists on disk."},
           {4, 3, "HOTKEY:  L"},
           {9, 4, "MSDOS:  DEL <Drive:><Filename> \"RETURN\""},
           {10, 1, "AMIGADOS:  DELETE <Drive:><Filename>|<Filename>|... \"RETURN\""},
           {11, 4, "ALIAS:  ALIAS DEL DELETE []"}}},
      {"A", "FILE:  Attribute Help", 31, 9, 5, 9, {
           {3, 2, "PURPOSE:  Provides a simple method for the user to set file attributes"},
           {4, 3, "HOTKEY:  A"},
           {10, 4, "MSDOS:  ATTRIB <+-r> <+-a> <Drive:><SubDirectory><Filename> \"RETURN\""},
           {11, 1, "AMIGADOS:  PROTECT <Filename> <Protect bits +=on, -=off> \"RETURN\""}}},
      {"P", "FILE:  Print Help", 33, 12, 5, 9, {
           {3, 2, "PURPOSE:  Lets the user Print an ASCII-Text file to the printer."},
           {4, 3, "HOTKEY:  P"},
           {12, 4, "MSDOS:  PRINT <filename> \"RETURN\""},
           {13, 1, "AMIGADOS:  TYPE  <filename> PRT: \"RETURN\""},
           {14, 4, "ALIAS:  PRINT RUN > NIL: TYPE [] PRT:  for background printing."}}},
      {"D", "FILE:  Read Help", 33, 10, 5, 9, {
           {3, 2, "PURPOSE:  Lets you view an ASCII-Text file on screen."},
           {4, 3, "HOTKEY:  D"},
           {10, 4, "MSDOS:  TYPE <ASCII-Text filename> | MORE \"RETURN\""},
           {11, 1, "AMIGADOS:  MORE <ASCII-Text filename> \"RETURN\"   OR"},
           {12, 12, "TYPE <ASCII-Text filename> \"RETURN\""}}},
      {"E", "FILE:  Edit Help", 33, 12, 5, 9, {
           {3, 2, "PURPOSE:  This command allows the user to edit an ASCII-Text file."},
           {4, 3, "HOTKEY:  E"},
           {12, 4, "MSDOS:  EDLIN <Filename> \"RETURN\""},
           {13, 1, "AMIGADOS:  ED <Filename> \"RETURN\""},
           {14, 4, "ALIAS:  ALIAS EDLIN ED []"}}},
      {"X", "FILE:  EXecute Help", 32, 12, 5, 9, {
           {3, 2, "PURPOSE:  Provides an easy way to run a second program from within VARNOK."},
           {4, 3, "HOTKEY:  X"},
           {13, 4, "MSDOS:  <Filename to execute> <Parameter list> \"RETURN\""},
           {14, 1, "AMIGADOS:  <Filename to execute> <Paramater list> \"RETURN\""}}},
      {"H", "FILE:  HexView Help", 32, 9, 5, 9, {
           {3, 2, "PURPOSE:  Display a file in HEX form."},
           {4, 3, "HOTKEY:  H"},
           {9, 4, "MSDOS:  none"},
           {10, 1, "AMIGADOS:  TYPE <filename> HEX \"RETURN\""},
           {11, 4, "ALIAS:  HEX TYPE [] HEX"}}, true},
      {"G", "DIRECTORY:  Change Directory Help", 25, 8, 5, 9, {
           {3, 2, "PURPOSE:  This command lets you change the current directory"},
           {4, 3, "HOTKEY:  G or RETURN"},
           {9, 4, "MSDOS:  CD <Drive:><SubDirectory> \"RETURN\""},
           {10, 1, "AMIGADOS:  CD <Drive:><SubDirectory> \"RETURN\""}}},
      {"K", "DIRECTORY: Make Directory Help", 26, 11, 5, 9, {
           {3, 2, "PURPOSE:  This command allows the user to Create a new directory."},
           {4, 3, "HOTKEY:  K"},
           {11, 4, "MSDOS:  MD <Drive:><SubDirectory> \"RETURN\""},
           {12, 1, "AMIGADOS:  MakeDir <Drive:><SubDirectory> \"RETURN\""},
           {13, 4, "ALIAS:  ALIAS MD MAKEDIR []"}}},
      {"O", "DIRECTORY:  RemOve Help", 30, 10, 5, 9, {
           {3, 2, "PURPOSE:  Lets the user remove an already existing, but empty, directory."},
           {4, 3, "HOTKEY:  O"},
           {10, 4, "MSDOS:  RMDIR or RD <Existing Directory Name> \"RETURN\""},
           {11, 1, "AMIGADOS:  Delete <Directory Name> <<ALL>> \"RETURN\""},
           {12, 4, "ALIAS:  ALIAS RD DELETE []"}}},
      {"-", "Directory Control Help:", 30, 8, 5, 9, {
           {3, 2, "PURPOSE:  Provides quicker path/directory control."},
           {4, 3, "HOTKEY:  -, =, and \\"}}},
      {"V", "DISK:  Verify Help", 32, 10, 5, 9, {
           {3, 2, "PURPOSE:  Permits the user to verify the media of a diskette."},
           {4, 3, "HOTKEY:  V"},
           {10, 4, "MSDOS:  CHKDSK <Drive:> \"RETURN\""},
           {11, 1, "AMIGADOS:  INFO   <Drive:> \"RETURN\""},
           {12, 4, "ALIAS:  ALIAS CHKDSK INFO []"}}},
      {"Y", "DISK: Copy Help", 34, 11, 5, 9, {
           {3, 2, "PURPOSE:  Allows the user to duplicate a diskette."},
           {4, 3, "HOTKEY:  Y"},
           {12, 4, "MSDOS:  DISKCOPY <SOURCE Drive:> <TARGET Drive:>"},
           {13, 1, "AMIGADOS:  DiskCopy <SOURCE Drive:> <TARGET Drive:> <<NoVerify>> \"RETURN\""}}},
      {"Z", "DISK:  Initialize Help", 30, 12, 5, 9, {
           {3, 2, "PURPOSE:  Allows the user to initialize a diskette."},
           {4, 3, "HOTKEY:  Z"},
           {12, 4, "MSDOS:  FORMAT <Drive:> <</V/S>> \"RETURN\""},
           {13, 1, "AMIGADOS:  Format Drive <Drive:> Name <VolumeName> <<QUICK>> \"RETURN\""},
           {14, 4, "ALIAS:  ALIAS FORMAT SYS:SYSTEM/FORMAT DRIVE [] NAME []"}}},
      {"J", "JANUS:  JLink Help", 32, 12, 5, 8, {
           {3, 1, "PURPOSE:  This option controls the JANUS JLINK application."},
           {4, 2, "HOTKEY:  J"},
           {13, 2, "SYNTAX:  JLINK <<IBMDriveLetter:> \"SPACE\" <AmigaDrive:><AmigaPath/>"},
           {14, 11, "<AmigaFileName> </C|/R|/U> \"RETURN\""}}},
      {"R", "JANUS:  ARead Help", 32, 12, 7, 9, {
           {3, 2, "PURPOSE:  Provides easy access to the ARead program supplied by"},
           {4, 12, "Commodore-Amiga (TM).  Lets you transfer files from the"},
           {5, 12, "Amiga to the BridgeBoard/SideCar device."},
           {6, 3, "HOTKEY:  R"},
           {14, 3, "SYNTAX:  ARead <AMIGA path:filename> <IBM path:filename> <</B>>"}}},
      {"W", "JANUS:  AWrite Help", 32, 12, 7, 9, {
           {3, 2, "PURPOSE:  Provides easy access to the AWrite program supplied by"},
           {4, 12, "Commodore-Amiga (TM).  Lets you transfer files from the"},
           {5, 12, "BridgeBoard/SideCar device to the Amiga."},
           {6, 3, "HOTKEY:  W"},
           {14, 3, "SYNTAX:  AWrite <IBM path:filename> <AMIGA path:filename> <</B>>"}}, true},
      {"T", "JANUS:  ATime Help", 32, 11, 7, 9, {
           {3, 2, "PURPOSE:  Provides easy access to the ATIME program supplied by"},
           {4, 12, "Commodore-Amiga (TM).  Sets the BridgeBoard/SideCar time"},
           {5, 12, "and date, according to the Amiga battery clock/calendar."},
           {6, 3, "HOTKEY:  T"},
           {9, 4, "MSDOS:  SetClock -R \"RETURN\""},
           {10, 12, "This command is provided by Commodore with their"},
           {11, 12, "IBM PC/XT/AT compatibles."},
           {12, 12, "(COLT, PC20, PC40, PC60, Select Edition, and Select Edition 286)"},
           {13, 1, "AMIGADOS:  SetClock LOAD \"RETURN\""}}},
      {"U", "JANUS:  AMouse Help", 32, 9, 7, 9, {
           {3, 2, "PURPOSE:  Provides easy access to the AMouse program supplied by"},
           {4, 12, "Commodore-Amiga (TM).  Lets the Amiga mouse emulate an IBM"},
           {5, 12, "mouse in an IBM window.   USE Left-Amiga-P To Swap Ports!"},
           {6, 3, "HOTKEY:  U"}}},
      {" ", "SYSTEM:  Refresh file list", 28, 7, 6, 9, {
           {3, 2, "PURPOSE:  Re-reads the diskettes directory to manually update the directory"},
           {4, 12, "display window."},
           {5, 3, "HOTKEY:  \"SPACE BAR\""}}},
      {"F", "SYSTEM:  Info Help", 32, 10, 5, 8, {
           {3, 1, "PURPOSE:  Display technical specifications for BridgeBoard/SideCar device."},
           {4, 2, "HOTKEY:  F"}}},
      {"S", "DISK:  DosShell Help", 31, 7, 5, 9, {
           {3, 2, "PURPOSE:  Provides the user access to MSDOS without leaving VARNOK."},
           {4, 3, "HOTKEY:  S"},
           {8, 4, "MSDOS:  None."},
           {9, 1, "AMIGADOS:  NewShell \"RETURN\""}}},
      {"<F2>", "SYSTEM: BridgeBoard Help", 29, 3, 5, 9, {
           {3, 2, "PURPOSE:  Provides some basic help for Janus users."},
           {4, 3, "HOTKEY:  F2"}}},
      {"<F3>", "SYSTEM:  KeyBoard Help", 30, 4, 5, 9, {
           {3, 2, "PURPOSE:  Provides a quick reminder of all the available keyboard commands."},
           {4, 3, "HOTKEY:  F3"}}},
      {"<F4>", "Relabel Disk Volume", 32, 6, 5, 9, {
           {3, 2, "PURPOSE:  Allow th euser to change the volume label of a diskette."},
           {4, 3, "HOTKEY:  F4"},
           {6, 4, "MSDOS:  LABEL <Drive:> \"RETURN\" <11 Characters> \"RETURN\""},
           {7, 1, "AMIGADOS:  RELABEL <Drive:> <30 Characters> \"RETURN\""},
           {8, 4, "ALIAS:  LABEL RELABEL [] []"}}},
      {"<F6>", "FILE DISPLAY HELP:", 32, 5, 5, 9, {
           {3, 2, "PURPOSE:  Alter the files displayed."},
           {4, 3, "HOTKEY:  F6, F7 and F8"}}},
      {"<Del>", "SYSTEM:  Blank Help", 32, 7, 5, 9, {
           {3, 2, "PURPOSE:  Blanks the screen to prevent \"Screen Burn\"."},
           {4, 3, "HOTKEY:  DEL"}}},
      {"Q", "PROGRAM:  Quit Help", 32, 8, 5, 9, {
           {3, 2, "PURPOSE:  Lets the user exit, or Quit the program and return to MSDOS."},
           {4, 3, "HOTKEY:  Q or ESC"},
           {9, 4, "MSDOS:  None."},
           {10, 1, "AMIGADOS:  ENDCLI \"RETURN\""}}},
      {"<Alt-A>", "ALT-DRIVE SELECTION HELP:", 29, 10, 5, 9, {
           {3, 2, "PURPOSE:  Provides a quick, easy method for changing drive paths."},
           {4, 3, "HOTKEY:  ALT-A, ALT-B and ALT-C, ALT-D, ALT-E, ALT-F, ALT-G, ALT-H"},
           {10, 4, "MSDOS:  <Drive:> \"RETURN\""},
           {11, 1, "AMIGADOS:  CD <Drive:> \"RETURN\""},
           {12, 4, "ALIAS:  ALIAS <Drive> CD <Drive:>"}}},
      {"<F5>", "SYSTEM: Configure Help", 30, 11, 5, 9, {
           {3, 2, "PURPOSE:  Lets the user specify the defaults used by VARNOK."},
           {4, 3, "HOTKEY:  F5"}}},
      {"<F9>", "SYSTEM:  UnArc Help", 32, 6, 5, 9, {
           {3, 2, "PURPOSE:  Permits the user to UnARC or UnZIP an archive file."},
           {4, 3, "HOTKEY:  F9"}}, true},
      {"<F10>", "SYSTEM: File Specification Pattern Help", 22, 12, 6, 9, {
           {3, 2, "PURPOSE:  Lets the user specify a pattern that files must conform to if they"},
           {4, 12, "are to be displayed in the display window."},
           {5, 3, "HOTKEY:  F10"},
           {12, 4, "MSDOS:  DIR <File specification> <</W>><</P>> \"RETURN\""},
           {13, 1, "AMIGADOS:  LIST <File specification> <<DIRS>> <<FILES>> <<BLOCK>>"},
           {14, 12, "<<NOHEAD>> <<DATES>> <<NODATES>> <<QUICK>> \"RETURN\""}}},
  };
  return cases;
}

// The fixture holds nothing of its own; the test makes its machine itself, so one page starts
// without anything left from another.
class QuirzaPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(QuirzaPage, ShowsTitleRuleAndLinesInPlace) {
  const PageCase& page = GetParam();
  testsupport::TestMachine m;
  // F1 ends the program and leaves the page on the screen, which is what the checks below read. An
  // exit code of 0 shows that the program ended itself; it did not run out of keys.
  ASSERT_EQ(0, helptest::run(m, page.keys + "<F1>", help::QuirzaMain));

  // Title and rule where the page put them: the window has not scrolled.
  EXPECT_EQ(placed(page.titleColumn, page.title), windowRow(1));
  // The rule runs across the window's full 78 columns, so a row that is one character short fails
  // too.
  EXPECT_EQ(helptest::rule(), windowRow(2));
  // Screen row 1 lies above the window, so the frame must still be there whatever the page wrote.
  EXPECT_EQ("\xDA", testsupport::screenText(1, 1, 1));
  EXPECT_EQ(std::string(78, '\xC4'), testsupport::screenText(2, 1, 78));

  // The two loops together fix the line count exactly. With 8 lines, rows 3 to 10 must hold text
  // and rows 11 to 15 must be blank, so both a missing and an extra line are noticed.
  for (int row = 3; row < 3 + page.lineCount; ++row) EXPECT_FALSE(blankRow(row)) << "window row " << row;
  for (int row = 3 + page.lineCount; row <= 15; ++row) EXPECT_TRUE(blankRow(row)) << "window row " << row;

  for (const FixedLine& line : page.fixed)
    EXPECT_EQ(placed(line.column, line.text), windowRow(line.row)) << "window row " << line.row;

  // HELP label with its text two blanks after the colon.
  EXPECT_EQ("HELP:  ", windowText(page.colon - 4, page.helpRow, 7));
  // With the colon in column 9, HELP starts in column 5, columns 10 and 11 are blank and the text
  // begins in column 12. A blank here would mean that the text starts too far right.
  EXPECT_NE(' ', windowText(page.colon + 3, page.helpRow, 1)[0]);

  // Every line: a label whose colon stands in the page's colon column, or a
  // continuation whose text starts no further left than the labels' text.
  for (int row = 3; row < 3 + page.lineCount; ++row) {
    // The string counts from 0 while the table's columns count from 1, so window column n is
    // line[n - 1] from here on.
    std::string line = windowRow(row);
    EXPECT_EQ(' ', line[77]) << "longer than 77 characters on window row " << row;
    // A blank row gives npos, which is large enough to pass the continuation check below. The loop
    // over the non-blank rows above has already reported such a row.
    size_t first = line.find_first_not_of(' ');
    // For a colon in column 9 this is index 11, which is window column 12.
    size_t textColumn = static_cast<size_t>(page.colon + 2);  // 0-based index of the text
    // The character in the colon column alone decides between the two cases. A label that is out
    // of line by one column therefore lands in the other branch and fails there, because it starts
    // left of the text column.
    if (line[static_cast<size_t>(page.colon - 1)] == ':') {
      EXPECT_EQ("  ", line.substr(static_cast<size_t>(page.colon), 2)) << "window row " << row;
      EXPECT_NE(' ', line[textColumn]) << "window row " << row;
      // Runs from the label's first letter to the one before the colon: for HOTKEY with the colon
      // in column 9, indexes 2 to 7. A digit, a small letter or a blank inside the label fails.
      for (size_t i = first; i + 1 < static_cast<size_t>(page.colon); ++i)
        EXPECT_TRUE(line[i] >= 'A' && line[i] <= 'Z') << "label on window row " << row;
    } else {
      // At least, not exactly: sub-items are indented further than the text column.
      // SubItemsAreIndentedUnderTheirEntry pins down the exact place of some of them.
      EXPECT_GE(first, textColumn) << "continuation on window row " << row;
    }
  }

  // Up, right, down and left arrow in code page 437, in this order and with a blank on both sides.
  // Another order or a missing blank does not count as a match.
  const std::string arrows = " \x18\x1A\x19\x1B ";
  // The rows are searched one by one, so the arrows have to stand together on a single row; a
  // group split over two rows is not found.
  bool hasArrows = false;
  for (int row = 3; row < 3 + page.lineCount; ++row)
    hasArrows = hasArrows || windowRow(row).find(arrows) != std::string::npos;
  // Compared in both directions: a page marked true must show the arrows, and an unmarked one must
  // not.
  EXPECT_EQ(page.namesCursorKeys, hasArrows);
}

// The tests are numbered by their place in the table, so an entry put in the middle changes the
// names of those after it.
INSTANTIATE_TEST_SUITE_P(EveryPage, QuirzaPage, ::testing::ValuesIn(pageCases()));

// Covers what the page test leaves open, since that one accepts a continuation line at the text
// column or anywhere to its right.
TEST(QuirzaPages, SubItemsAreIndentedUnderTheirEntry) {
  struct Case {
    std::string keys;
    int row;
    // Counts from 1. On the pages with the colon in column 9 the text column is 12, so 15 is three
    // further in; on F and J it is 11, so 19 is eight further in.
    int textColumn;
  };
  // The second line of a closing note or of a key entry starts right of the
  // text column, on the pages that have such sub-items.
  for (const Case& c : std::vector<Case>{{"X", 12, 15}, {"O", 9, 15}, {"-", 6, 15}, {"-", 8, 15},
                                         {"-", 10, 15}, {"F", 11, 19}, {"F", 12, 19}, {"J", 6, 19}}) {
    // A new machine for each case, so the row read below comes from this page and not from the one
    // before.
    testsupport::TestMachine m;
    ASSERT_EQ(0, helptest::run(m, c.keys + "<F1>", help::QuirzaMain));
    std::string line = windowRow(c.row);
    // The search counts from 0, hence the minus one: column 15 is index 14. Where the row turns
    // out blank the result is npos, which fails the comparison.
    EXPECT_EQ(static_cast<size_t>(c.textColumn - 1), line.find_first_not_of(' ')) << c.keys << " row " << c.row;
  }
}

TEST(QuirzaPages, DirectoryControlEntriesBeginWithTheirKey) {
  testsupport::TestMachine m;
  // Opens with "=" the page that the table opens with "-", so this also shows that the second key
  // leads to the same text.
  ASSERT_EQ(0, helptest::run(m, "=<F1>", help::QuirzaMain));
  // Column 12 is the text column, and row 5 is the HELP row itself, so the first entry stands
  // right behind the label. The entries are two rows apart because rows 6, 8 and 10 hold their
  // second lines.
  EXPECT_EQ("-:", windowText(12, 5, 2));
  EXPECT_EQ("=:", windowText(12, 7, 2));
  EXPECT_EQ("\\:", windowText(12, 9, 2));
}

}  // namespace
