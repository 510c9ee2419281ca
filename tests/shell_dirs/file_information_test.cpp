// The file information screen: RETURN on a file entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dirs_fixture.h"
#include "pcside/dos/dos.h"
#include "shell/shell_fixture.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
using dirstest::WindowAttributes;
using dirstest::WindowRow;
using shelltest::Cell;
using shelltest::HighlightedSlots;
using shelltest::ListCell;
using shelltest::RunShell;
using shelltest::StandardConfig;
using shelltest::StatusText;
using testsupport::TestMachine;

const std::string kTitle = std::string(18, ' ') + "VARNOK V1.4   Display File Information V2.0:";
const std::string kWaitForReturn = std::string(22, ' ') + "Please Press \"RETURN\" To Continue...";

// Text placed at a 1-based column of a row built so far.
std::string Place(std::string row, int column, const std::string& text) {
  // Pads the row up to the column, but would also cut a row that already reaches past it. The name
  // row is 9 + 11 + 12 = 32 characters long, so it gets 7 blanks before the date text at column
  // 40.
  row.resize(static_cast<size_t>(column - 1), ' ');
  return row + text;
}

struct FileCase {
  const char* name;        // sorts before VARNOKSW.CFG: the first entry of C:\.
  uint64_t size;
  uint8_t attributes;
  int year, month, day, hour, minute;
  const char* nameField;   // 12 columns
  const char* sizeField;
  const char* date;
  const char* time;
  const char* flags[4];    // Read-Only, Hidden, System, Archive
};

class FileInformation : public ::testing::TestWithParam<FileCase> {};

TEST_P(FileInformation, ShowsNameSizeDateTimeAndAttributes) {
  const FileCase& c = GetParam();
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  m.writeFile('C', c.name, "");
  // Sets the length without writing contents, so the case of 123456789 bytes needs no buffer of
  // that size.
  std::filesystem::resize_file(m.drive('C') + "/" + c.name, c.size);
  const std::string dosName = std::string("C:\\") + c.name;
  dos::Handle handle = -1;
  ASSERT_EQ(dos::openFile(dosName, dos::kOpenReadWrite, handle), 0);
  // The 58 seconds must not show up anywhere, since the screen gives hours and minutes only.
  ASSERT_EQ(dos::setFileTime(handle, dos::packTime(c.hour, c.minute, 58), dos::packDate(c.year, c.month, c.day)), 0);
  dos::closeFile(handle);
  // The attributes come last: a file that is already read-only would refuse the read-write open
  // needed for setting its time.
  ASSERT_EQ(dos::setAttributes(dosName, c.attributes), 0);

  // The root has no "." or ".." entries, so the file is in slot 1, where the bar starts.
  auto run = RunShell(m, "<Enter>", "C:\\");
  EXPECT_EQ(run.exitCode, 124);  // waiting for RETURN
  EXPECT_EQ(run.bells, 0u);
  // Written as WindowRow returns the rows, with trailing blanks removed, hence the empty strings
  // for blank rows.
  const std::string expected[15] = {
      kTitle,
      std::string(78, '\xC4'),
      "",
      Place(Place("", 10, std::string("File Name: ") + c.nameField), 40, std::string("Last Modified On Date: ") + c.date),
      "",
      Place(Place("", 10, std::string("File Size: ") + c.sizeField + " (Bytes)"), 40,
            std::string("Last Modified At Time: ") + c.time),
      "",
      Place("", 10, "File Attributes:"),
      "",
      Place("", 12, std::string("Read-Only: ") + c.flags[0]),
      Place("", 12, std::string("   Hidden: ") + c.flags[1]),
      Place("", 12, std::string("   System: ") + c.flags[2]),
      Place("", 12, std::string("  Archive: ") + c.flags[3]),
      "",
      kWaitForReturn,
  };
  for (int row = 1; row <= 15; ++row) {
    EXPECT_EQ(WindowRow(row), expected[row - 1]) << "window row " << row;
    EXPECT_EQ(WindowAttributes(1, row, 2), "0707") << "window row " << row;
  }
}

// Names are right-aligned in 12 columns and sizes in 8; nine digits are shown in full and push
// "(Bytes)" one cell to the right. Month, day and year have no leading zeros, so 2003 ends in "3"
// and 2000 in "0". Hours and minutes are filled with a blank, which makes 9:05 appear as " 9: 5".
INSTANTIATE_TEST_SUITE_P(
    Info, FileInformation,
    ::testing::Values(
        FileCase{"NOTES.TXT", 1234, dos::kArchive, 1991, 3, 7, 9, 5, "   NOTES.TXT", "    1234", "3-7-91", " 9: 5",
                 {"NO", "NO", "NO", "YES"}},
        FileCase{"SECRET.SYS", 5, dos::kHidden | dos::kReadOnly | dos::kSystem, 2003, 11, 23, 23, 59, "  SECRET.SYS",
                 "       5", "11-23-3", "23:59", {"YES", "YES", "YES", "NO"}},
        FileCase{"READ.ME", 12345678, dos::kReadOnly | dos::kArchive, 2000, 12, 31, 12, 30, "     READ.ME", "12345678",
                 "12-31-0", "12:30", {"YES", "NO", "NO", "YES"}},
        FileCase{"A.B", 0, 0, 1980, 1, 1, 0, 0, "         A.B", "       0", "1-1-80", " 0: 0", {"NO", "NO", "NO", "NO"}},
        FileCase{"LARGE.BIN", 123456789, dos::kArchive, 1999, 10, 2, 10, 0, "   LARGE.BIN", "123456789", "10-2-99",
                 "10: 0", {"NO", "NO", "NO", "YES"}}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return "Case" + std::to_string(info.index); });

TEST(FileInformation, ReturnGivesTheListBack) {
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  m.writeFile('C', "NOTES.TXT", "n");
  // The bar goes to slot 2 before the screen is opened, so the check of the highlight below shows
  // that the position survives. The last RETURN closes the screen without a beep.
  auto run = RunShell(m, "<Right><Enter>x<F1><Enter>", "C:\\");
  EXPECT_EQ(run.bells, 3u) << "the RETURN wait beeps at x and at both codes of F1";
  EXPECT_EQ(StatusText(), "File Information Done.");
  EXPECT_EQ(ListCell(1), Cell("NOTES.TXT"));
  EXPECT_EQ(ListCell(2), Cell("VARNOKSW.CFG"));
  EXPECT_EQ(HighlightedSlots(), std::vector<int>{2});
}

TEST(FileInformation, ReturnOnASubDirectoryChangesIntoIt) {
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  m.writeFile('C', "DOCS/README.TXT", "r");
  RunShell(m, "<Enter>", "C:\\");
  // The bar starts on DOCS, which sorts before VARNOKSW.CFG. Inside it "." and ".." take the first
  // two slots.
  EXPECT_EQ(ListCell(3), Cell("README.TXT"));
  EXPECT_EQ(StatusText(), "1-3 OF 3 Pattern:\"*.*\"");
  // Only 14 cells are read, which ends the comparison after the third letter of "DOCS"; the shell
  // itself does not shorten the name here.
  EXPECT_EQ(testsupport::screenText(2, 18, 14), "DR: C DIR: DOC");
}

}  // namespace
