// How the utilities end: a failure is written in a colour the screen did
// not have and ends with a non-zero exit code; success output keeps the
// screen's colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "janus/janus_fixture.h"
#include "outside/janus/utilities.h"
#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "support/test_machine.h"

namespace {

using janustest::RunUtility;
using janustest::ScreenLine;
using testsupport::screenAttributes;

// One run that must fail: the body of the utility, the command tail it gets, and the full text
// expected from the top-left corner of the screen. A tail with parameters starts with the blank
// that separates them from the program name.
struct Failure {
  void (*body)(const std::string&);
  const char* tail;
  const char* message;
};

class FailingUtilities : public ::testing::Test {
 protected:
  janustest::JanusMachine m;
  void SetUp() override {
    // Drives count from A: as 0 here, so 2 selects C:.
    pcside::dos::selectDrive(2);
    pcside::dos::changeDirectory("C:\\");
    m.writeAmiga("dh0", "notes.txt", "n\n");
    // The file is empty and never read. Writing it makes the folder Work as its parent, which the
    // "is a directory" cases need.
    m.writeAmiga("dh0", "Work/x", "");
  }
};

TEST_F(FailingUtilities, SayWhatWentWrongInTheFailureColour) {
  // The cases share one machine and go from the command line inwards: bad usage first, then names
  // that do not resolve on either side. JLINK's /C takes 1 to 32768, so 0, 40000 and a word all
  // end in the same message.
  const Failure cases[] = {
      {janus::aread, "", "AREAD: Usage: AREAD <Amiga path:filename> <IBM path:filename> [/B]"},
      {janus::aread, " DH0:notes.txt", "AREAD: Usage: AREAD <Amiga path:filename> <IBM path:filename> [/B]"},
      {janus::aread, " DH0:notes.txt C:\\N.TXT /A",
       "AREAD: Unknown option /A. Usage: AREAD <Amiga path:filename> <IBM path:filename> [/B]"},
      {janus::aread, " DH9:notes.txt C:\\N.TXT", "AREAD: No such Amiga volume DH9:"},
      {janus::aread, " DH0:gone.txt C:\\N.TXT", "AREAD: Object not found: DH0:gone.txt"},
      {janus::aread, " DH0:Work C:\\N.TXT", "AREAD: DH0:Work is a directory"},
      {janus::aread, " DH0:notes.txt Q:\\N.TXT", "AREAD: Q:\\N.TXT: No such drive"},
      {janus::aread, " DH0:notes.txt C:\\NODIR\\N.TXT", "AREAD: C:\\NODIR\\N.TXT: Path not found"},
      {janus::awrite, " C:\\NONE.TXT DH0:none.txt", "AWRITE: C:\\NONE.TXT: File not found"},
      {janus::awrite, " C:\\VARNOKSW.CFG DH0:Work", "AWRITE: DH0:Work is a directory"},
      {janus::awrite, " C:\\VARNOKSW.CFG DH0:/up.txt", "AWRITE: Amiga path leaves its volume: DH0:/up.txt"},
      {janus::jlink, " H: DH0:JL", "JLINK: The JLink drive must be D:, E:, F: or G:"},
      {janus::jlink, " F: DH0:JL /C:0", "JLINK: The size must be 1 to 32768 kilobytes (/C:KB)"},
      {janus::jlink, " F: DH0:JL /C:40000", "JLINK: The size must be 1 to 32768 kilobytes (/C:KB)"},
      {janus::jlink, " F: DH0:JL /C:big", "JLINK: The size must be 1 to 32768 kilobytes (/C:KB)"},
      {janus::jlink, " F: DH0:JL /C /R", "JLINK: Give only one of /C, /R and /U. Usage: JLINK [D:|E:|F:|G: "
                                          "[AmigaDrive:path/file] [/C[:KB]|/R|/U]]"},
      {janus::jlink, " F: DH0:notes.txt", "JLINK: DH0:notes.txt is not a JLink drive file"},
      {janus::jlink, " F: /U", "JLINK: F: is not a JLink drive"},
      {janus::atime, " now", "ATIME: Usage: ATIME (no parameters)"},
      {janus::amouse, " /2", "AMOUSE: Usage: AMOUSE (no parameters)"},
  };
  // AWRITE needs a source that exists, or the two cases that test its Amiga path would stop at
  // "File not found" like the NONE.TXT case.
  m.writeFile('C', "VARNOKSW.CFG", "cfg");
  for (const Failure& c : cases) {
    // A new screen for each case brings the message back to row 1, and 0x1E (yellow on blue)
    // differs from the expected 0x0C in both foreground and background.
    janustest::PrepareScreen(0x1E);
    EXPECT_NE(RunUtility(c.body, c.tail), 0) << c.tail;
    // The length chooses the comparison below. Up to 80 characters are read from row 1 alone; for
    // a longer message row 1 is taken untrimmed, because a blank at column 80 belongs to the text,
    // and row 2 is added to it.
    std::string message = c.message;
    // The message wraps onto the next row past 80 columns.
    EXPECT_EQ(message.size() > 80 ? testsupport::screenRow(1) + ScreenLine(2) : ScreenLine(1), message) << c.tail;
    // The arguments are column, row and number of cells, and the result has two hex digits for
    // each cell.
    EXPECT_EQ(screenAttributes(1, 1, 3), "0C0C0C") << c.tail;
  }
}

TEST_F(FailingUtilities, LaterOutputKeepsTheScreenColourAgain) {
  janustest::PrepareScreen(0x1E);
  EXPECT_EQ(RunUtility(janus::aread, " DH9:x C:\\X"), 1);
  // Written by the test itself after the utility has ended, without preparing the screen again, so
  // a failure colour left behind in the console would show up in this text.
  pcside::console::dosWrite("next");
  EXPECT_EQ(ScreenLine(2), "next");
  EXPECT_EQ(screenAttributes(1, 2, 4), "1E1E1E1E");
  EXPECT_EQ(screenAttributes(1, 3, 2), "1E1E") << "the line end scrolled nothing in red";
}

TEST_F(FailingUtilities, OnAScreenAlreadyInTheFailureColourAnotherOneIsUsed) {
  // 0x0C is the usual failure colour. A message in it would not stand out here, so 0x4F, white on
  // red, is expected instead.
  janustest::PrepareScreen(0x0C);
  EXPECT_NE(RunUtility(janus::aread, " DH9:x C:\\X"), 0);
  EXPECT_EQ(screenAttributes(1, 1, 2), "4F4F");
}

TEST_F(FailingUtilities, SuccessKeepsTheScreenColour) {
  janustest::PrepareScreen(0x1E);
  ASSERT_EQ(RunUtility(janus::aread, " DH0:notes.txt C:\\N.TXT"), 0);
  // The count is that of the DOS copy: notes.txt holds 2 bytes, and its line feed becomes CR LF,
  // which makes 3.
  EXPECT_EQ(ScreenLine(1), "AREAD: DH0:notes.txt -> C:\\N.TXT (3 bytes, text)");
  EXPECT_EQ(screenAttributes(1, 1, 3), "1E1E1E");
  // AREAD's line is still on the screen, so it is cleared to let AMOUSE start at row 1 too.
  janustest::PrepareScreen(0x1E);
  ASSERT_EQ(RunUtility(janus::amouse, ""), 0);
  EXPECT_EQ(ScreenLine(1), "AMOUSE: the Amiga mouse in port 2 now moves the PC pointer in the PC window.");
  EXPECT_EQ(ScreenLine(2), "        Left-Amiga-P swaps the mouse ports.");
  EXPECT_EQ(screenAttributes(1, 1, 3), "1E1E1E");
}

TEST(ATime, SetsThePcClockFromTheAmigaClock) {
  janustest::JanusMachine m;
  // Puts the PC clock years away from the host's, so that the date checks below can pass only if
  // ATIME really changed it.
  pcside::dos::setNow({1990, 6, 15, 8, 30, 0, 0});
  ASSERT_EQ(pcside::dos::now().year, 1990);
  janustest::PrepareScreen(0x07);
  // A tail of one blank counts as no parameters, unlike " now" in the failure cases.
  ASSERT_EQ(RunUtility(janus::atime, " "), 0);
  std::time_t host = std::time(nullptr);
  std::tm local{};
  localtime_r(&host, &local);
  pcside::dos::DateTime pc = pcside::dos::now();
  // tm_year counts from 1900 and tm_mon from 0, while the DOS date holds the full year and months
  // from 1.
  EXPECT_EQ(pc.year, local.tm_year + 1900);
  EXPECT_EQ(pc.month, local.tm_mon + 1);
  EXPECT_EQ(pc.day, local.tm_mday);
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d ", pc.month, pc.day, pc.year);
  // 61 columns are the 50 of the fixed text and the 11 of the date with its blank. The time of day
  // after them is left out of the comparison, as it may have moved on since.
  EXPECT_EQ(ScreenLine(1).substr(0, 61), std::string("ATIME: PC date and time set from the Amiga clock: ") + date);
}

}  // namespace
