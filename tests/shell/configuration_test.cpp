// VARNOKSW.CFG at start-up: the fatal end without it, and how each line
// becomes a value.
#include <gtest/gtest.h>

#include <string>

#include "pcside/video.h"
#include "shell/shell_fixture.h"
#include "shell/state.h"

namespace {

using shelltest::ConfigText;
using shelltest::RunShell;
using shelltest::StandardConfig;
using shelltest::StatusText;
using testsupport::screenRow;
using testsupport::screenText;
using testsupport::TestMachine;

TEST(Configuration, MissingFileEndsWithFramedMessage) {
  TestMachine m;
  m.writeFile('C', "VARNOK/VARNOKSW.CFG", StandardConfig());  // not in the current directory
  auto run = RunShell(m, "", "C:\\");
  EXPECT_EQ(run.exitCode, 1);
  // The frame fills the 80-column row exactly: a corner, 78 line characters and a corner. The
  // bytes are box-drawing characters of the PC character set, so they are written as hex escapes.
  EXPECT_EQ(screenRow(1), "\xDA" + std::string(78, '\xC4') + "\xBF");
  EXPECT_EQ(screenRow(2), "\xB3      VARNOKSW.CFG Configuration File Was Not Found   [GURU Meditation!]      \xB3");
  EXPECT_EQ(screenRow(3), "\xC0" + std::string(78, '\xC4') + "\xD9");
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(screenRow(row), std::string(80, ' ')) << row;
  // The video cursor counts from 0, hence the added 1. Row 4 stays blank between the frame and the
  // cursor.
  EXPECT_EQ(pcside::video::cursorColumn() + 1, 1);
  EXPECT_EQ(pcside::video::cursorRow() + 1, 5);
}

TEST(Configuration, DirectoryOfThatNameCountsAsMissing) {
  TestMachine m;
  // Writing a file below VARNOKSW.CFG makes that name a directory, so the name exists but cannot
  // be read as a configuration.
  m.writeFile('C', "VARNOKSW.CFG/INSIDE", "");
  auto run = RunShell(m, "", "C:\\");
  EXPECT_EQ(run.exitCode, 1);
  // The arguments are column, row and length: after the frame's edge and six blanks, the name
  // starts at column 8 of row 2.
  EXPECT_EQ(screenText(8, 2, 12), "VARNOKSW.CFG");
}

TEST(Configuration, OnlyCommentLinesGiveEmptyValues) {
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", ConfigText({}));
  auto run = RunShell(m, "");
  EXPECT_EQ(run.exitCode, 124);  // running, waiting for a key
  for (std::string* value : varnok::ConfigurationInFileOrder()) EXPECT_EQ(*value, "");
  // The empty text of line five is no number, so the default of 55 applies, while the text itself
  // stays empty.
  EXPECT_EQ(varnok::LinesPerPage, 55);
  EXPECT_EQ(StatusText(), "1-1 OF 1 Pattern:\"\"");
}

TEST(Configuration, MissingLinesAtTheEndAreEmpty) {
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", ConfigText({"*.*", "66", "C:\\COMMAND.COM"}));
  RunShell(m, "");
  EXPECT_EQ(varnok::Configuration.FilePattern, "*.*");
  EXPECT_EQ(varnok::LinesPerPage, 66);
  EXPECT_EQ(varnok::Configuration.CommandComPath, "C:\\COMMAND.COM");
  EXPECT_EQ(varnok::Configuration.JLinkPath, "");
  EXPECT_EQ(varnok::Configuration.UnZipCommand, "");
}

TEST(Configuration, LinesPerPageFromLineFive) {
  // Text that is not wholly a number gives 55. Leading blanks, a sign and hex after a dollar sign
  // are accepted ($3C is 3 * 16 + 12 = 60), but a trailing blank or the letter O in "6O" spoils
  // the number. The range is that of a signed 16-bit integer: 32767 is kept, 32768 falls back to
  // 55. Negative values pass unchanged.
  struct Case {
    const char* text;
    int linesPerPage;
  } cases[] = {
      {"60", 60},   {"60 ", 55},  {"$3C", 60}, {"$3c", 60},  {"-5", -5},    {"abc", 55},
      {"", 55},     {"  60", 60}, {"+7", 7},   {"6O", 55},   {"$", 55},     {"-", 55},
      {"32767", 32767}, {"32768", 55}, {"-32768", -32768}, {"99999999999", 55},
  };
  TestMachine m;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    m.writeFile('C', "VARNOKSW.CFG", StandardConfig("*.*", c.text));
    RunShell(m, "");
    EXPECT_EQ(varnok::LinesPerPage, c.linesPerPage);
    EXPECT_EQ(varnok::Configuration.LinesPerPageText, c.text);  // kept as written
  }
}

TEST(Configuration, ValuesAreUpperCasedExceptLineFive) {
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG",
              ConfigText({"*.txt", "abc", "c:\\command.com", "d:\\janus\\jlink.exe", "c:\\janus\\awrite.exe",
                          "c:\\janus\\aread.exe", "c:\\janus\\atime.exe", "c:\\janus\\amouse.exe",
                          "c:\\dos\\format.com", "c:\\dos\\diskcopy.com", "c:\\dos\\chkdsk.com",
                          "c:\\dos\\edlin.com", "c:\\arc\\pkxarc.exe", "c:\\arc\\pkunzip.exe"}));
  RunShell(m, "");
  const varnok::ConfigurationValues& c = varnok::Configuration;
  EXPECT_EQ(c.FilePattern, "*.TXT");
  EXPECT_EQ(c.LinesPerPageText, "abc");
  EXPECT_EQ(c.CommandComPath, "C:\\COMMAND.COM");
  EXPECT_EQ(c.JLinkPath, "D:\\JANUS\\JLINK.EXE");
  EXPECT_EQ(c.AWritePath, "C:\\JANUS\\AWRITE.EXE");
  EXPECT_EQ(c.AReadPath, "C:\\JANUS\\AREAD.EXE");
  EXPECT_EQ(c.ATimePath, "C:\\JANUS\\ATIME.EXE");
  EXPECT_EQ(c.AMousePath, "C:\\JANUS\\AMOUSE.EXE");
  EXPECT_EQ(c.FormatPath, "C:\\DOS\\FORMAT.COM");
  EXPECT_EQ(c.DiskCopyPath, "C:\\DOS\\DISKCOPY.COM");
  EXPECT_EQ(c.CheckDiskPath, "C:\\DOS\\CHKDSK.COM");
  EXPECT_EQ(c.TextEditorPath, "C:\\DOS\\EDLIN.COM");
  EXPECT_EQ(c.UnArcCommand, "C:\\ARC\\PKXARC.EXE");
  EXPECT_EQ(c.UnZipCommand, "C:\\ARC\\PKUNZIP.EXE");
  // The upper-cased pattern is the list's pattern.
  EXPECT_EQ(StatusText(), "1-1 OF 1 Pattern:\"*.TXT\"");
}

TEST(Configuration, LongLineKeeps255CharactersAndTheNextLineStaysInPlace) {
  TestMachine m;
  // The path has 3 + 297 = 300 characters. The first 255 are kept, which is the 3 of the drive
  // prefix and 252 letters; the other 45 must be dropped and not read as the next value, or
  // JLinkPath would hold them.
  const std::string longPath = "c:\\" + std::string(297, 'p');
  m.writeFile('C', "VARNOKSW.CFG", ConfigText({"*.*", "60", longPath, "c:\\janus\\jlink.exe"}));
  RunShell(m, "");
  EXPECT_EQ(varnok::Configuration.CommandComPath, "C:\\" + std::string(252, 'P'));
  EXPECT_EQ(varnok::Configuration.JLinkPath, "C:\\JANUS\\JLINK.EXE");
}

TEST(Configuration, CommentLinesAreSkippedWhateverTheyHold) {
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", "*.TXT\r\n\r\n60\r\n*.BAT\r\n42\r\n");
  RunShell(m, "");
  EXPECT_EQ(varnok::Configuration.FilePattern, "*.BAT");
  EXPECT_EQ(varnok::LinesPerPage, 42);
}

}  // namespace
