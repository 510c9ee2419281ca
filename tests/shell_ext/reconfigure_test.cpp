// The F5 re-configuration screen: its cells, the walk through the fourteen
// values, editing, and Save (the file's bytes), Use and Cancel; a save that
// cannot write keeps the old file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "pcside/dos/dos.h"
#include "shell/configuration.h"
#include "shell/reconfigure.h"
#include "shell/shell_fixture.h"
#include "shell/state.h"
#include "shell_boxes/boxes_fixture.h"
#include "shell_ext/ext_fixture.h"
#include "support/test_machine.h"

namespace {

using exttest::ExtMachine;
using exttest::RootFiles;
using exttest::Row;
using exttest::Status;
using shelltest::RunShell;

const std::string kComments =
    "* This is the configuration file for VARNOK V1.4.  Do NOT   *\r\n"
    "* edit this file with an ASCII-Text editor.  To change this *\r\n"
    "* file run VARNOK V1.4 and select F5.                       *\r\n";

std::string Repeat(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

// RETURN through every value: the working copy unchanged.
const std::string kThrough = Repeat("<Enter>", 14);

std::string FileText(const std::vector<std::string>& values) {
  std::string text = kComments;
  for (const std::string& v : values) text += v + "\r\n";
  return text;
}


TEST(ConfigurationScreen, FirstValueCellForCell) {
  ExtMachine m;
  RunShell(m, "<F5><dump:first.txt>");
  testsupport::Dump d = testsupport::readDump(m.folder() + "/first.txt");
  ASSERT_TRUE(d.valid);
  // The list frame stays; the list area holds the screen.
  EXPECT_EQ(d.text(1, 1, 1), "┌");
  EXPECT_EQ(d.text(1, 2, 80), "│" + std::string(18, ' ') + "VARNOK V1.35    Re-Configuration Utility V2.0" +
                                  std::string(15, ' ') + "│");
  // The rule character takes several bytes in UTF-8, so it is added as a string; the fill
  // constructor repeats a single char.
  std::string rule;
  for (int i = 0; i < 78; ++i) rule += "─";
  EXPECT_EQ(d.text(1, 3, 80), "│" + rule + "│");
  // Rows 7 and 8 hold the label and the entry line and are checked below; the other rows down to
  // 16 must be cleared of list entries.
  for (int row : {4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16})
    EXPECT_EQ(d.text(2, row, 78), std::string(78, ' ')) << row;
  EXPECT_EQ(d.text(2, 7, 78), "      Current Default File Spec:  *.*" + std::string(41, ' '));
  // The bracket is in column 35, the field in 36 to 47: twelve cells, enough for a DOS name of 8
  // characters, a dot and 3 more.
  EXPECT_EQ(d.text(2, 8, 78), "            Enter NEW File Spec: [*.*_________]" + std::string(31, ' '));
  EXPECT_EQ(d.attribute(35, 8), 0x07);
  for (int column = 36; column <= 47; ++column) EXPECT_EQ(d.attribute(column, 8), 0x0E) << column;
  EXPECT_EQ(d.attribute(48, 8), 0x07);
  EXPECT_EQ(d.attribute(6, 7), 0x07);
  EXPECT_EQ(d.cursorColumn, 36);
  EXPECT_EQ(d.cursorRow, 8);
  EXPECT_EQ(d.text(1, 25, 36), "Setting Up VARNOK V1.4              ");
  EXPECT_EQ(d.text(38, 25, 13), "VARNOK V1.4sw");
  EXPECT_EQ(d.text(2, 19, 4), "FILE") << "the menu panel stays";
}

// Every dump is taken before the RETURN that keeps the value and moves on, so dump i shows value
// i. All labels and entry texts are 30 characters wide from column 6, which puts each value and
// each field at column 36.
TEST(ConfigurationScreen, WalksThroughEveryValueWithItsLabelAndField) {
  std::vector<std::string> values = {"*.DOC",          "66",
                                     "C:\\COMMAND.COM", "C:\\J\\JLINK.EXE",
                                     "C:\\J\\AWRITE.EXE", "C:\\J\\AREAD.EXE",
                                     "C:\\J\\ATIME.EXE", "C:\\J\\AMOUSE.EXE",
                                     "C:\\DOS\\FORMAT.COM", "C:\\DOS\\DISKCOPY.COM",
                                     "C:\\DOS\\CHKDSK.COM", "C:\\DOS\\EDLIN.COM",
                                     "C:\\ARC\\UNARC.EXE", "C:\\ARC\\UNZIP.EXE"};
  ExtMachine m(values);
  std::string keys = "<F5>";
  for (int i = 0; i < 14; ++i) keys += "<dump:value" + std::to_string(i) + ".txt><Enter>";
  RunShell(m, keys);

  const std::string path = "  Enter NEW path & filename: [";
  const std::string parameters = "Enter NEW path & parameters: [";
  struct Expected {
    std::string label, entry;
    // The number of cells between the brackets, which is also the most a value can hold.
    int width;
  };
  const std::vector<Expected> expected = {
      {"  Current Default File Spec:  ", "        Enter NEW File Spec: [", 12},
      {"Lines Per Page For Printing:  ", "       Enter NEW Lines/Page: [", 3},
      {"Current COMMAND.COM path is:  ", path, 40},
      {"      Current JLINK path is:  ", path, 40},
      {"     Current AWRITE path is:  ", path, 40},
      {"      Current AREAD path is:  ", path, 40},
      {"      Current ATIME path is:  ", path, 40},
      {"     Current AMOUSE path is:  ", path, 40},
      {"     Current FORMAT path is:  ", path, 40},
      {"   Current DISKCOPY path is:  ", path, 40},
      {" Current CHECK DISK path is:  ", path, 40},
      {"Current Text Editor path is:  ", path, 40},
      {"      UnARC path/parameters:  ", parameters, 40},
      {"      UNZIP path/parameters:  ", parameters, 40},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    testsupport::Dump d = testsupport::readDump(m.folder() + "/value" + std::to_string(i) + ".txt");
    ASSERT_TRUE(d.valid) << i;
    std::string label = expected[i].label + values[i];
    // The extra cell must be blank, so nothing of the value before may stay: 66 drawn over *.DOC
    // without clearing would read 66DOC.
    EXPECT_EQ(d.text(6, 7, static_cast<int>(label.size()) + 1), label + " ") << i;
    // The value has to fit the field, because width minus size is unsigned and would wrap round
    // for a longer one. 66 in 3 cells gives 66_.
    std::string field = values[i] + std::string(expected[i].width - values[i].size(), '_');
    std::string entry = expected[i].entry + field + "]";
    EXPECT_EQ(d.text(6, 8, static_cast<int>(entry.size()) + 1), entry + " ") << i;
    // The last field cell and the bracket after it: columns 38 and 39 for lines per page, 75 and
    // 76 for a path.
    EXPECT_EQ(d.attribute(36 + expected[i].width - 1, 8), 0x0E) << i;
    EXPECT_EQ(d.attribute(36 + expected[i].width, 8), 0x07) << i;
    EXPECT_EQ(d.text(2, 9, 78), std::string(78, ' ')) << "row 8 of the list is blank: " << i;
  }
}

// F9 and Del come as 0 and a scan code. If that code counted as a letter, F9 would cancel and Del
// would save; one beep each shows that the pair is taken as one key.
TEST(ConfigurationScreen, FinalChoiceAndWrongKeys) {
  ExtMachine m;
  shelltest::ShellRun run = RunShell(m, "<F5>" + kThrough + "<dump:choice.txt>x<F9><Del>1");
  testsupport::Dump d = testsupport::readDump(m.folder() + "/choice.txt");
  ASSERT_TRUE(d.valid);
  EXPECT_EQ(d.text(2, 7, 78), "    Press [S]ave to save the data you entered to disk." + std::string(24, ' '));
  EXPECT_EQ(d.text(2, 8, 78), "    Press [U]se to accept the changes but NOT save them." + std::string(22, ' '));
  EXPECT_EQ(d.text(2, 9, 78), "    Press [C]ancel to cancel the changes." + std::string(37, ' '));
  EXPECT_EQ(d.text(2, 11, 78), std::string(26, ' ') + "Press Your Selection [S/C/U]" + std::string(24, ' '));
  EXPECT_EQ(d.cursorStart, 32) << "the cursor is hidden";
  // x, F9 (scan code 43h, "C"), Del (53h, "S") and 1 only beep.
  EXPECT_EQ(run.bells, 4u);
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(Row(11, 28, 28), "Press Your Selection [S/C/U]");
  EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), FileText(exttest::ConfigValues()));
}

// Pattern *.TXT over REPORT.TXT, lines per page 12 and the editor
// C:\DOS\EDIT.COM typed over the old values.
const std::string kEdits = Repeat("<Del>", 10) + "*.TXT<Enter>" + Repeat("<Del>", 2) + "12<Enter>" +
                           Repeat("<Enter>", 9) + Repeat("<Del>", 16) + "C:\\DOS\\EDIT.COM<Enter>" +
                           Repeat("<Enter>", 2);

// kEdits counts its keys for these old values: 10 Del clear REPORT.TXT, 2 clear 55 and 16 clear
// C:\DOS\EDLIN.COM. The nine RETURNs between keep values 3 to 11 and the last two keep the archive
// tools, so the keys end at the final choice. Tests that use it therefore start from REPORT.TXT.
TEST(ConfigurationScreen, SaveWritesTheFileAndUsesTheValues) {
  ExtMachine m(exttest::ConfigValues("REPORT.TXT"));
  m.writeFile('C', "REPORT.TXT", "r");
  // ZED.TXT matches the new pattern but not the old one, so its place in the list tells whether
  // the folder was read again.
  m.writeFile('C', "ZED.TXT", "z");
  RunShell(m, "<F5>" + kEdits + "S");
  EXPECT_EQ(Status(), "Changes Used and Saved!");
  const std::string expected =
      "* This is the configuration file for VARNOK V1.4.  Do NOT   *\r\n"
      "* edit this file with an ASCII-Text editor.  To change this *\r\n"
      "* file run VARNOK V1.4 and select F5.                       *\r\n"
      "*.TXT\r\n12\r\nC:\\COMMAND.COM\r\nC:\\JANUS\\JLINK.EXE\r\nC:\\JANUS\\AWRITE.EXE\r\nC:\\JANUS\\AREAD.EXE\r\n"
      "C:\\JANUS\\ATIME.EXE\r\nC:\\JANUS\\AMOUSE.EXE\r\nC:\\DOS\\FORMAT.COM\r\nC:\\DOS\\DISKCOPY.COM\r\n"
      "C:\\DOS\\CHKDSK.COM\r\nC:\\DOS\\EDIT.COM\r\nC:\\ARC\\UNARC.EXE\r\nC:\\ARC\\UNZIP.EXE\r\n";
  EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), expected);
  // COMMAND.COM is the recorder put in the root by ExtMachine; the other tools are in folders,
  // which RootFiles leaves out.
  EXPECT_EQ(RootFiles(m), (std::vector<std::string>{"COMMAND.COM", "REPORT.TXT", "VARNOKSW.CFG", "ZED.TXT"}))
      << "no scratch file is left";
  // The list is redrawn from the table already read: still one entry.
  EXPECT_EQ(shelltest::ListCell(1), shelltest::Cell("REPORT.TXT"));
  EXPECT_EQ(shelltest::ListCell(2), shelltest::Cell(""));
  EXPECT_EQ(Row(3, 2, 78), "") << "the rule is gone";
}

// The first dump comes before SPACE, the second after it, and E runs the program last, so one run
// shows the values in use while the file keeps its old bytes.
TEST(ConfigurationScreen, UseChangesTheShellButNotTheFile) {
  ExtMachine m(exttest::ConfigValues("REPORT.TXT"));
  m.writeFile('C', "REPORT.TXT", "r");
  m.writeFile('C', "ZED.TXT", "z");
  const std::string before = m.readFile('C', "VARNOKSW.CFG");
  RunShell(m, "<F5>" + kEdits + "U<dump:used.txt> <dump:reread.txt>E");
  EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), before);
  testsupport::Dump used = testsupport::readDump(m.folder() + "/used.txt");
  ASSERT_TRUE(used.valid);
  EXPECT_EQ(used.text(1, 25, 36), "Program Updated, NOT Saved.         ");
  EXPECT_EQ(used.text(2, 2, 15), "REPORT.TXT     ") << "the new pattern waits for the next re-read";
  // Slots are 15 columns wide, so the second one starts at column 17.
  EXPECT_EQ(used.text(17, 2, 15), std::string(15, ' '));
  // SPACE re-read the list with *.TXT; E started the new editor.
  testsupport::Dump reread = testsupport::readDump(m.folder() + "/reread.txt");
  ASSERT_TRUE(reread.valid);
  EXPECT_EQ(reread.text(17, 2, 15), "ZED.TXT        ");
  std::vector<exttest::ProgramRun> runs = m.runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].program, "EDIT");
  EXPECT_EQ(runs[0].tail, " REPORT.TXT");
}

TEST(ConfigurationScreen, UsedLinesPerPageReachPrinting) {
  ExtMachine m(exttest::ConfigValues("REPORT.TXT"));
  std::string text;
  // 13 lines are one more than the new 12 per page and give 2 pages; with the old 55 they would
  // give 1.
  for (int i = 0; i < 13; ++i) text += "x\r\n";
  m.writeFile('C', "REPORT.TXT", text);
  RunShell(m, "<F5>" + kEdits + "UPnnn<Enter>");
  EXPECT_EQ(Status(), "Printed  13 Line(s); 2 Page(s).");
}

TEST(ConfigurationScreen, CancelDropsTheChanges) {
  ExtMachine m(exttest::ConfigValues("REPORT.TXT"));
  m.writeFile('C', "REPORT.TXT", "r");
  const std::string before = m.readFile('C', "VARNOKSW.CFG");
  // A small c cancels as well. E then has to start EDLIN, which shows that the typed editor did
  // not stay in memory.
  RunShell(m, "<F5>" + kEdits + "c<dump:canceled.txt>E");
  testsupport::Dump d = testsupport::readDump(m.folder() + "/canceled.txt");
  ASSERT_TRUE(d.valid);
  EXPECT_EQ(d.text(1, 25, 36), "Changes Canceled.                   ");
  EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), before);
  ASSERT_EQ(m.runs().size(), 1u);
  EXPECT_EQ(m.runs()[0].program, "EDLIN");
}

TEST(ConfigurationScreen, AnEmptiedFieldKeepsTheOldValue) {
  ExtMachine m;
  // RETURN on the emptied pattern and Esc on the emptied lines per page both go on to the next
  // value; with the 12 RETURNs that makes fourteen steps before S.
  RunShell(m, "<F5><Del><Del><Del><Enter><Del><Del><Esc>" + Repeat("<Enter>", 12) + "S");
  EXPECT_EQ(Status(), "Changes Used and Saved!");
  EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), FileText(exttest::ConfigValues()));
}

// The path has 50 characters. Its label line shows the 44 that fit from column 36 to 79, while the
// field takes 40, so RETURN alone already shortens the saved value.
TEST(ConfigurationScreen, LongValuesAreCutAndLowerCaseIsShownUpperCase) {
  const std::string longPath = "c:\\a\\very\\long\\path\\to\\the\\command\\interpreter.com";  // 50 characters
  std::vector<std::string> values = exttest::ConfigValues("*.*", "ab");
  values[2] = longPath;
  values[11] = "c:\\dos\\edlin.com";
  ExtMachine m(values);
  // Two RETURNs bring up value 2, nine more value 11, and the last three end the walk at S.
  RunShell(m, "<F5><Enter><Enter><dump:long.txt>" + Repeat("<Enter>", 9) + "<dump:lower.txt>" + Repeat("<Enter>", 3) + "S");
  testsupport::Dump longDump = testsupport::readDump(m.folder() + "/long.txt");
  ASSERT_TRUE(longDump.valid);
  EXPECT_EQ(longDump.text(36, 7, 44), "C:\\A\\VERY\\LONG\\PATH\\TO\\THE\\COMMAND\\INTERPRET") << "the text runs on in the window";
  EXPECT_EQ(longDump.text(36, 8, 41), "C:\\A\\VERY\\LONG\\PATH\\TO\\THE\\COMMAND\\INTER]");
  testsupport::Dump lower = testsupport::readDump(m.folder() + "/lower.txt");
  ASSERT_TRUE(lower.valid);
  EXPECT_EQ(lower.text(6, 7, 46), "Current Text Editor path is:  C:\\DOS\\EDLIN.COM");
  std::vector<std::string> saved = values;
  saved[2] = "C:\\A\\VERY\\LONG\\PATH\\TO\\THE\\COMMAND\\INTER";
  saved[11] = "C:\\DOS\\EDLIN.COM";
  EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), FileText(saved)) << "lines per page keep their case";
}

struct FailureCase {
  std::string name;
  bool readOnlyFile, writeProtectedDrive;
};

TEST(ConfigurationScreen, ASaveThatCannotWriteKeepsTheOldFile) {
  for (const FailureCase& c : {FailureCase{"read-only file", true, false}, FailureCase{"write-protected drive", false, true}}) {
    testsupport::DriveSpec driveC = shelltest::Drive('C', "fixed");
    driveC.readOnly = c.writeProtectedDrive;
    // The drive list is given, so it replaces the default one and has to include C: itself.
    ExtMachine m(exttest::ConfigValues("REPORT.TXT"), true, "", {shelltest::Drive('A', "floppy"), driveC});
    m.writeFile('C', "REPORT.TXT", "r");
    const std::string before = m.readFile('C', "VARNOKSW.CFG");
    // Must follow the constructor, which writes the file.
    if (c.readOnlyFile) chmod((m.drive('C') + "/VARNOKSW.CFG").c_str(), 0444);
    RunShell(m, "<F5>" + kEdits + "S<dump:failed.txt>E");
    testsupport::Dump d = testsupport::readDump(m.folder() + "/failed.txt");
    ASSERT_TRUE(d.valid) << c.name;
    EXPECT_EQ(d.text(1, 25, 36), "Changes Used, NOT Saved! ERROR!     ") << c.name;
    EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), before) << c.name;
    std::vector<std::string> files = RootFiles(m);
    // In the read-only case E makes the runlog helper write RUNLOG.TXT in the root, which has
    // nothing to do with the save.
    files.erase(std::remove(files.begin(), files.end(), "RUNLOG.TXT"), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"COMMAND.COM", "REPORT.TXT", "VARNOKSW.CFG"})) << c.name;
    // The changes are in use all the same: E starts the new editor.
    if (!c.writeProtectedDrive) {
      // On the protected drive the recorder has no place for its log, so the editor can only be
      // checked on the other one.
      ASSERT_EQ(m.runs().size(), 1u) << c.name;
      EXPECT_EQ(m.runs()[0].program, "EDIT") << c.name;
    }
    chmod((m.drive('C') + "/VARNOKSW.CFG").c_str(), 0644);
  }
}

// The file has to go after it was read and before it is saved, so the test calls the shell's
// functions itself and deletes the file between them.
TEST(ConfigurationScreen, SaveWhenTheFileHasGoneChangesNothing) {
  ExtMachine m;
  boxestest::BoxRun run = boxestest::RunOnMainScreen(m, "<Del><Del><Del>*.NEW<Enter>" + Repeat("<Enter>", 13) + "S", [] {
    // Drives count from 0 here, so 2 is C:.
    pcside::dos::selectDrive(2);
    pcside::dos::changeDirectory("C:\\");
    varnok::ReadConfiguration();
    pcside::dos::deleteFile("VARNOKSW.CFG");
    varnok::ConfigurationScreen();
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Status(), "VARNOKSW.CFG NOT FOUND!!! ERROR!");
  // Unlike a failed write, where the changes stay in use, this save drops *.NEW.
  EXPECT_EQ(varnok::Configuration.FilePattern, "*.*");
  EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/VARNOKSW.CFG"));
  EXPECT_EQ(RootFiles(m), std::vector<std::string>{"COMMAND.COM"});
}

}  // namespace
