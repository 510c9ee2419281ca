// RAM:PCDLIST.BBD, the Amiga-side list of every file below one directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "janus/janus_fixture.h"
#include "outside/amiga/list_writer.h"
#include "support/host_files.h"

namespace {

using janustest::SetModificationTime;

// DH0: holds a small tree with one fixed date, so whole lists can be compared. It also has entries
// that must not appear: an empty folder, two links and a name with a colon.
class ListWriter : public ::testing::Test {
 protected:
  janustest::JanusMachine m;

  void SetUp() override {
    file("a.txt", "hello");
    file("Zed", "");
    // Seven digits, to show in the list that sizes are aligned on the right.
    file("b.c", std::string(1234567, 'x'));
    file("Src/y.c", "yy");
    file("Src/x.c", "x");
    file("Src/Deep/z.h", "zzz");
    mkdir(m.amigaHost("dh0", "Empty").c_str(), 0777);  // a folder without files has no lines
    // Neither a link out of the volume nor a link back up the tree is walked.
    symlink("/etc", m.amigaHost("dh0", "etc").c_str());
    // Following this link would lead from Src back to the root of the volume and around again
    // without end.
    symlink("..", m.amigaHost("dh0", "Src/Up").c_str());
    // A host name that no Amiga path can carry is left out.
    file("odd:name", "o");
  }

  // Sets the date after the content, since writing the file would renew it. The folders on the way
  // are made as needed.
  void file(const std::string& path, const std::string& content) {
    m.writeAmiga("dh0", path, content);
    SetModificationTime(m.amigaHost("dh0", path), testsupport::localTime(2023, 4, 5, 6, 7));
  }
};

// The files of a directory come before those of its subfolders, sorted without regard to case: Zed
// follows b.c, though its capital letter would put it first in byte order.
TEST_F(ListWriter, ListsEveryFileBelowTheDirectoryOneDirectoryAfterTheOther) {
  ASSERT_EQ(amiga::writeDirectoryList("dh0:"), "");
  EXPECT_EQ(m.readAmiga("ram", "PCDLIST.BBD"),
            "DH0:\r\n"
            "        5 04/05/23 06:07    /a.txt\r\n"
            "  1234567 04/05/23 06:07    /b.c\r\n"
            "        0 04/05/23 06:07    /Zed\r\n"
            "        1 04/05/23 06:07    /Src/x.c\r\n"
            "        2 04/05/23 06:07    /Src/y.c\r\n"
            "        3 04/05/23 06:07    /Src/Deep/z.h\r\n");
}

TEST_F(ListWriter, ASubDirectoryGivesPathsBelowItAndItsNameAsTheHostHasIt) {
  // Typed as src, the folder is headed Src in the list, and the paths start below it.
  ASSERT_EQ(amiga::writeDirectoryList("DH0:src"), "");
  EXPECT_EQ(m.readAmiga("ram", "PCDLIST.BBD"),
            "DH0:Src\r\n"
            "        1 04/05/23 06:07    /x.c\r\n"
            "        2 04/05/23 06:07    /y.c\r\n"
            "        3 04/05/23 06:07    /Deep/z.h\r\n");
}

TEST_F(ListWriter, TheListFileItselfIsNotListed) {
  // An old list is already there when RAM: is walked, so leaving it out is really tested.
  m.writeAmiga("ram", "PCDLIST.BBD", "old");
  m.writeAmiga("ram", "t.txt", "tt");
  SetModificationTime(m.amigaHost("ram", "t.txt"), testsupport::localTime(1999, 12, 31, 23, 59));
  ASSERT_EQ(amiga::writeDirectoryList("RAM:"), "");
  EXPECT_EQ(m.readAmiga("ram", "PCDLIST.BBD"),
            "RAM:\r\n"
            "        2 12/31/99 23:59    /t.txt\r\n");
}

TEST_F(ListWriter, RefusalsLeaveTheOldListAsItWas) {
  m.writeAmiga("ram", "PCDLIST.BBD", "old");
  EXPECT_EQ(amiga::writeDirectoryList("DH0:a.txt"), "Not a directory: DH0:a.txt");
  EXPECT_EQ(amiga::writeDirectoryList("DH0:Nowhere"), "Object not found: DH0:Nowhere");
  // A slash with no name before it means the parent directory on the Amiga, and the root of a
  // volume has none.
  EXPECT_EQ(amiga::writeDirectoryList("DH0:/"), "Amiga path leaves its volume: DH0:/");
  EXPECT_EQ(amiga::writeDirectoryList("DH0:etc"), "Amiga path leaves its volume: DH0:etc");
  // Holds only if the directory is checked before the list file is opened for writing.
  EXPECT_EQ(m.readAmiga("ram", "PCDLIST.BBD"), "old");
}

TEST_F(ListWriter, FoldersFollowEachOtherInNameOrderWhateverTheirCase) {
  // Made in reverse order, so the host's own order is unlikely to be the right one.
  for (const char* folder : {"Zeta", "mid", "Beta", "alpha"}) file(std::string("Tree/") + folder + "/f", "1");
  // Plain byte order would give Beta, Zeta, alpha, mid.
  ASSERT_EQ(amiga::writeDirectoryList("DH0:Tree"), "");
  EXPECT_EQ(m.readAmiga("ram", "PCDLIST.BBD"),
            "DH0:Tree\r\n"
            "        1 04/05/23 06:07    /alpha/f\r\n"
            "        1 04/05/23 06:07    /Beta/f\r\n"
            "        1 04/05/23 06:07    /mid/f\r\n"
            "        1 04/05/23 06:07    /Zeta/f\r\n");
}

// The size is set to the right in nine columns and the date starts in column 11. A size of ten
// digits takes the blank between them, so the date stays in its place and no digit is lost.
TEST(ListLine, SizesKeepABlankBeforeTheDateUpToNineDigits) {
  std::tm when{};
  // Years count from 1900 and months from 0, so this is 5 April 2023.
  when.tm_year = 123;
  when.tm_mon = 3;
  when.tm_mday = 5;
  when.tm_hour = 6;
  when.tm_min = 7;
  // Lets mktime work out whether summer time applies, so the hour stays 6 in whatever time zone
  // the test runs.
  when.tm_isdst = -1;
  std::time_t t = std::mktime(&when);
  struct Case {
    uint64_t size;
    const char* line;
  } cases[] = {
      {0, "        0 04/05/23 06:07    /f"},
      {999999999, "999999999 04/05/23 06:07    /f"},
      {1234567890, "123456789004/05/23 06:07    /f"},
  };
  for (const Case& c : cases) EXPECT_EQ(amiga::listLine(c.size, t, "/f"), c.line) << c.size;
}

TEST(ListWriterWithoutRam, SaysThatRamIsMissing) {
  testsupport::TestMachine m({{'C', "fixed"}}, "[amiga]\nDH0 = dh0\n");
  // DH0: is made usable, so the missing RAM: is the only reason left to refuse.
  mkdir((m.folder() + "/dh0").c_str(), 0777);
  EXPECT_EQ(amiga::writeDirectoryList("DH0:"), "No such Amiga volume RAM:");
}

}  // namespace
