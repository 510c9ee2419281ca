// DIR: the listing, line for line, as readers of its redirected output take
// it apart by columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "command/command_fixture.h"
#include "pcside/dos/dos.h"

namespace {

using commandtest::DosLines;
using commandtest::RunLine;
using commandtest::ScreenLine;
using testsupport::screenAttribute;

// Each test gets a fresh machine with the same dated files on C:, which is the current drive, and
// a blank screen in attribute 0x07. The expected listings depend on every name, size and time set
// here.
class Dir : public ::testing::Test {
 protected:
  commandtest::CommandMachine m;

  void SetUp() override {
    m.writeFile('C', "README.TXT", std::string(512, 'r'));
    m.writeFile('C', "NOTES", "7 bytes");
    // Needs a short name in the listing: the blanks turn into underscores, the name is cut to
    // LONG_F~1 and the extension to TEX.
    m.writeFile('C', "Long file name.text", "long");
    m.writeFile('C', ".profile", "a host dot file is hidden");
    m.writeFile('C', "IO.SYS", "system");
    m.writeFile('C', "GAMES/CHESS.EXE", std::string(40000, 'c'));
    std::filesystem::create_directories(m.drive('C') + "/GAMES/SAVE");
    // The system attribute keeps IO.SYS out of the listings, though it still takes up room on the
    // disk.
    ASSERT_EQ(pcside::dos::setAttributes("C:\\IO.SYS", pcside::dos::kSystem), 0);
    // Times are set only after everything is made, because creating an entry gives its folder a
    // new time. The empty path further down is the root of C: itself, whose time shows as the
    // \"..\" of GAMES.
    m.setTime('C', "README.TXT", 1987, 3, 17, 13, 5);
    m.setTime('C', "NOTES", 1992, 9, 21, 9, 30);
    m.setTime('C', "Long file name.text", 2001, 11, 2, 0, 45);
    m.setTime('C', "GAMES/CHESS.EXE", 2003, 12, 31, 12, 0);
    m.setTime('C', "GAMES/SAVE", 2010, 6, 5, 23, 59);
    m.setTime('C', "GAMES", 1990, 1, 1, 0, 0);
    m.setTime('C', "", 1995, 5, 5, 10, 10);
    // Drives count from 0 for A:, so 2 is C:.
    pcside::dos::selectDrive(2);
    commandtest::PrepareScreen(0x07);
  }

  // DIR's standard output, redirected to a file on another drive.
  std::string listing(const std::string& arguments) {
    // The list goes to D: so that it neither appears in a listing of C: nor changes the free bytes
    // there.
    EXPECT_EQ(RunLine("DIR " + arguments + " > D:\\LIST.TXT"), 0) << arguments;
    return m.readFile('D', "LIST.TXT");
  }
};

const std::string kRootHeader = DosLines({"", " Volume in drive C is WORKDISK", " Directory of  C:\\", ""});
const std::string kGamesHeader = DosLines({"", " Volume in drive C is WORKDISK", " Directory of  C:\\GAMES", ""});
const std::string kGames = DosLines({
    ".            <DIR>      1-01-90  12:00a",
    "..           <DIR>      5-05-95  10:10a",
    "CHESS    EXE    40000  12-31-03  12:00p",
    "SAVE         <DIR>      6-05-10  11:59p",
});

// Folders count as files in the total, and so do \".\" and \"..\" below the root. The free bytes
// fit units of 2048: 20 MB are 20971520, less 20916224 leaves 55296, or 27 units. CHESS.EXE with
// its 40000 bytes takes 20, the five other files one each, hidden ones included, and the two
// folders one each. A new file in SetUp therefore changes the last line of every listing of C:.
TEST_F(Dir, ListsFoldersAndPatternsLineForLine) {
  struct Case {
    const char* arguments;
    std::string expected;
  } cases[] = {
      {"C:\\", kRootHeader + DosLines({
                                 "GAMES        <DIR>      1-01-90  12:00a",
                                 "LONG_F~1 TEX        4  11-02-01  12:45a",
                                 "NOTES               7   9-21-92   9:30a",
                                 "README   TXT      512   3-17-87   1:05p",
                                 "        4 File(s)  20916224 bytes free",
                             })},
      {"C:\\GAMES\\", kGamesHeader + kGames + DosLines({"        4 File(s)  20916224 bytes free"})},
      {"C:\\GAMES", kGamesHeader + kGames + DosLines({"        4 File(s)  20916224 bytes free"})},
      {"games\\*.exe", kGamesHeader + DosLines({
                                         "CHESS    EXE    40000  12-31-03  12:00p",
                                         "        1 File(s)  20916224 bytes free",
                                     })},
      {"*.TXT", kRootHeader + DosLines({
                                  "README   TXT      512   3-17-87   1:05p",
                                  "        1 File(s)  20916224 bytes free",
                              })},
      // A name without an extension stands for all its extensions.
      {"README", kRootHeader + DosLines({
                                   "README   TXT      512   3-17-87   1:05p",
                                   "        1 File(s)  20916224 bytes free",
                               })},
      {"C:\\GAMES\\SAVE", DosLines({"", " Volume in drive C is WORKDISK", " Directory of  C:\\GAMES\\SAVE", "",
                                    ".            <DIR>      6-05-10  11:59p",
                                    "..           <DIR>      1-01-90  12:00a",
                                    "        2 File(s)  20916224 bytes free"})},
      {"/W C:\\GAMES", kGamesHeader + DosLines({
                                          ".               ..              CHESS    EXE    SAVE",
                                          "        4 File(s)  20916224 bytes free",
                                      })},
  };
  for (const Case& c : cases) EXPECT_EQ(listing(c.arguments), c.expected) << "DIR " << c.arguments;
}

// Kilobytes are rounded up: 100000000 / 1024 is 97656.25 and shows as 97657K, and 4294967295 shows
// as 4194304K. With the K the figure still ends in the column where the eight digits of 99999999
// end, so readers that cut by columns keep working.
TEST_F(Dir, ASizeOfMoreThanEightDigitsIsGivenInKilobytesInItsColumns) {
  struct Case {
    const char* name;
    off_t bytes;
    const char* line;
  } cases[] = {
      {"EIGHT.BIN", 99999999, "EIGHT    BIN 99999999   3-17-87   1:05p"},
      {"NINE.BIN", 100000000, "NINE     BIN   97657K   3-17-87   1:05p"},
      {"MOST.BIN", 4294967295, "MOST     BIN 4194304K   3-17-87   1:05p"},
  };
  for (const Case& c : cases) {
    m.writeFile('C', std::string("BIG/") + c.name, "");
    std::filesystem::resize_file(m.drive('C') + "/BIG/" + c.name, static_cast<uintmax_t>(c.bytes));  // sparse
    // Comes after the resize, which would set the time to now.
    m.setTime('C', std::string("BIG/") + c.name, 1987, 3, 17, 13, 5);
  }
  for (const Case& c : cases) {
    std::string list = listing(std::string("C:\\BIG\\") + c.name);
    // Looks for the entry's line alone; the total line is left out of the comparison.
    EXPECT_NE(list.find(DosLines({c.line})), std::string::npos) << list;
  }
}

TEST_F(Dir, TheCurrentDirectoryAndAFileInTheListedFolder) {
  ASSERT_EQ(pcside::dos::changeDirectory("C:\\GAMES"), 0);
  std::string list = listing("");
  EXPECT_EQ(list.substr(0, kGamesHeader.size()), kGamesHeader);
  // Output redirected into the listed folder lists the new file itself, empty.
  ASSERT_EQ(RunLine("DIR >$$~~DIR$ C:\\GAMES\\"), 0);
  // The four entries of GAMES and the output file make five. Its size is 0 because the listing is
  // still being written, and its date is that of the test run, so the match stops before it. The
  // leading CR LF pins the name to the start of a line.
  std::string own = m.readFile('C', "GAMES/$$~~DIR$");
  EXPECT_NE(own.find("\r\n$$~~DIR$            0  "), std::string::npos) << own;
  EXPECT_NE(own.find("        5 File(s)"), std::string::npos) << own;
}

TEST_F(Dir, AnEmptyDiskSaysFileNotFoundOnTheScreenAndStillEndsItsListing) {
  // 360K are 368640 bytes, all free. The message goes to the screen while the redirected listing
  // keeps its header and total, and listing() also checks that the exit code is 0.
  EXPECT_EQ(listing("A:"), DosLines({"", " Volume in drive A has no label", " Directory of  A:\\", "",
                                     "        0 File(s)    368640 bytes free"}));
  EXPECT_EQ(ScreenLine(1), "File not found");
  // The normal attribute, not the 0x0C of failures: an empty disk is no error.
  EXPECT_EQ(screenAttribute(1, 1), 0x07);
}

TEST_F(Dir, OnTheScreenTheListingFollowsTheCursor) {
  // Starting at row 3, the header's empty first line takes that row, the volume row 4 and the
  // folder row 5; after a blank row the four entries fill rows 7 to 10 and the total lands on 11.
  commandtest::PrepareScreen(0x1F, 3);
  ASSERT_EQ(RunLine("dir c:\\games"), 0);
  EXPECT_EQ(ScreenLine(3), "");
  EXPECT_EQ(ScreenLine(4), " Volume in drive C is WORKDISK");
  EXPECT_EQ(ScreenLine(5), " Directory of  C:\\GAMES");
  EXPECT_EQ(ScreenLine(7), ".            <DIR>      1-01-90  12:00a");
  EXPECT_EQ(ScreenLine(11), "        4 File(s)  20916224 bytes free");
  // The output keeps the colours the screen already had.
  EXPECT_EQ(screenAttribute(1, 7), 0x1F);
}

TEST_F(Dir, ErrorsShowInTheFailureColourAndListNothing) {
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"Q:", "Invalid drive"},
      {"B:", "Not ready error reading drive B"},
      {"C:\\NOSUCH\\", "Path not found"},
      {"/X", "Invalid switch - /X"},
      {"A: C:", "Too many parameters - C:"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the message is on row 1 and can't be left over from the case
    // before.
    commandtest::PrepareScreen(0x07);
    EXPECT_EQ(RunLine(std::string("DIR ") + c.arguments + " > D:\\LIST.TXT"), 1) << c.arguments;
    EXPECT_EQ(ScreenLine(1), c.message) << c.arguments;
    EXPECT_EQ(screenAttribute(1, 1), 0x0C) << c.arguments;
    // Not even the header may be written before the error is found.
    EXPECT_EQ(m.readFile('D', "LIST.TXT"), "") << c.arguments;
  }
}

// The listing has 37 lines: 4 of header, 32 entries (30 files, \".\" and \"..\") and the total. A
// page holds 23, so there is one pause and one key is enough.
TEST_F(Dir, PauseWaitsForAKeyAfterEachPageAndCtrlCEndsTheListing) {
  for (int i = 0; i < 30; ++i) m.writeFile('C', "MANY/F" + std::to_string(10 + i) + ".DAT", "x");
  m.keys("x");
  ASSERT_EQ(RunLine("DIR /P C:\\MANY > D:\\LIST.TXT"), 0);
  std::string all = m.readFile('D', "LIST.TXT");
  // Lower than the other listings by 63488 bytes, which is 31 units of 2048: the 30 files and the
  // folder MANY.
  std::string last = "       32 File(s)  20852736 bytes free\r\n";
  ASSERT_GT(all.size(), last.size());
  EXPECT_EQ(all.substr(all.size() - last.size()), last);
  // The prompt shows on the screen although the output is redirected. An empty row 2 means that it
  // came only once.
  EXPECT_EQ(ScreenLine(1), "Strike a key when ready . . .");
  EXPECT_EQ(ScreenLine(2), "");

  commandtest::PrepareScreen(0x07);
  m.keys("<Ctrl-C>");
  EXPECT_EQ(RunLine("DIR /P C:\\MANY > D:\\LIST.TXT"), 1);
  std::string page = m.readFile('D', "LIST.TXT");
  // The first page was already in the file when Ctrl-C came; the remaining entries and the total
  // are missing.
  EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 23);
  EXPECT_EQ(ScreenLine(1), "Strike a key when ready . . . ^C");
}

}  // namespace
