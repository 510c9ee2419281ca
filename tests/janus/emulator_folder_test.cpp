// An Amiga emulator's folder as a volume: its .uaem sidecars give each
// file's protection, date and comment, are never files of their own, and
// follow the files the Janus utilities and the volume write, rename and
// delete; names the host cannot store are kept escaped as %xx.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "janus/janus_fixture.h"
#include "outside/amiga/amiga_path.h"
#include "outside/amiga/list_writer.h"
#include "outside/janus/utilities.h"
#include "pcside/dos/dos.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace fs = std::filesystem;
using janustest::RunUtility;
using testsupport::screenRow;

// A machine whose DH0 is an emulator's folder. The host times set in SetUp differ from the dates
// in the sidecars, so a test can tell which of the two was used.
class EmulatorFolder : public ::testing::Test {
 protected:
  // The mode goes into the machine's settings while m is being built, so a derived fixture has to
  // choose it through this constructor.
  explicit EmulatorFolder(const std::string& mode = "uaem")
      : m({{'C', "fixed"}}, "[amiga]\nRAM = ram\nDH0 = dh0\nDH0.sidecars = " + mode + "\n") {}

  void SetUp() override {
    // The directory list is written to the RAM volume as PCDLIST.BBD, so its folder must exist
    // before a test asks for one.
    fs::create_directories(host("ram"));
    fs::create_directories(host("dh0/Sub"));
    fs::create_directories(host("dh0/Bare"));
    // As the emulator leaves them: files with and without sidecars, names
    // with escaped characters, a sidecar for a folder.
    file("readme.txt", "Read me.\n", testsupport::localTime(2001, 1, 1, 1, 1));
    // The eight flags come first, then date, time and comment. A letter grants its right and a
    // dash in its place withholds it.
    file("readme.txt.uaem", "----rwed 2019-02-22 22:36:14.24 A comment\n", 0);
    file("plain.txt", "plain", testsupport::localTime(2022, 3, 4, 5, 6));
    // %5c stands for a backslash, and %3f below for a question mark. %41 would be a plain A, which
    // needs no escape, so 100%41.txt keeps its name as it is.
    file("Foo%5cBar", "back slash", testsupport::localTime(2001, 1, 1, 1, 1));
    file("Foo%5cBar.uaem", "----rwed 2020-06-07 08:09:10.00 \n", 0);
    file("What%3f", "question", testsupport::localTime(2022, 3, 4, 5, 6));
    file("100%41.txt", "a percent sign that escapes nothing", testsupport::localTime(2022, 3, 4, 5, 6));
    file("Sub.uaem", "----rwed 2020-01-01 00:00:00.00 \n", 0);
    file("Sub/deep.txt", "deep", testsupport::localTime(2001, 1, 1, 1, 1));
    file("Sub/deep.txt.uaem", "----rwed 2018-05-06 07:08:09.00 \n", 0);
    // Bare holds no sidecar at all, unlike the root and Sub; the tests of new files depend on this
    // difference.
    file("Bare/one.txt", "1", testsupport::localTime(2022, 3, 4, 5, 6));
    file("Locked", "locked", testsupport::localTime(2022, 3, 4, 5, 6));
    // Neither w nor d is set, so both writing and deleting must be refused.
    file("Locked.uaem", "----r-e- 2022-03-04 05:06:00.00 \n", 0);
    pcside::dos::selectDrive(2);
    pcside::dos::changeDirectory("C:\\");
    janustest::PrepareScreen(0x07);
  }

  std::string host(const std::string& relative) const { return m.folder() + "/" + relative; }
  // Writes a file below dh0, making its parent folders first. A time of 0 leaves the modification
  // time the host gave it.
  void file(const std::string& relative, const std::string& content, std::time_t when) const {
    std::string path = host("dh0/" + relative);
    fs::create_directories(fs::path(path).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the time set next is not
    // overwritten by a late flush.
    std::ofstream(path, std::ios::binary) << content;
    if (when) janustest::SetModificationTime(path, when);
  }
  bool exists(const std::string& relative) const { return janustest::HostExists(host("dh0/" + relative)); }

  testsupport::TestMachine m;
};

// Files with a sidecar show its date: readme.txt is listed as 02/22/19 22:36, not with its host
// time in 2001. Files without one show the host's time. Sizes are those of the file alone, and the
// names sort without regard to case, the root's files before those in folders.
TEST_F(EmulatorFolder, TheListShowsEveryFileOnceWithTheSidecarsDatesAndTheNamesUnescaped) {
  ASSERT_EQ(amiga::writeDirectoryList("DH0:"), "");
  EXPECT_EQ(testsupport::readHostFile(host("ram/PCDLIST.BBD")),
            "DH0:\r\n"
            "       35 03/04/22 05:06    /100%41.txt\r\n"
            "       10 06/07/20 08:09    /Foo\\Bar\r\n"
            "        6 03/04/22 05:06    /Locked\r\n"
            "        5 03/04/22 05:06    /plain.txt\r\n"
            "        9 02/22/19 22:36    /readme.txt\r\n"
            "        8 03/04/22 05:06    /What?\r\n"
            "        1 03/04/22 05:06    /Bare/one.txt\r\n"
            "        4 05/06/18 07:08    /Sub/deep.txt\r\n");
}

TEST_F(EmulatorFolder, AReadFindsEscapedNamesAndGivesTheDosFileTheSidecarsDate) {
  // The typed name matches the unescaped one in any case, so foo\bar finds Foo%5cBar on the host.
  ASSERT_EQ(RunUtility(janus::aread, " DH0:foo\\bar C:\\FOOBAR.TXT /B"), 0) << screenRow(1);
  EXPECT_EQ(m.readFile('C', "FOOBAR.TXT"), "back slash");
  uint16_t time = 0, date = 0;
  pcside::dos::Handle h = -1;
  ASSERT_EQ(pcside::dos::openFile("C:\\FOOBAR.TXT", pcside::dos::kOpenRead, h), 0);
  ASSERT_EQ(pcside::dos::getFileTime(h, time, date), 0);
  pcside::dos::closeFile(h);
  // A DOS date packs the years since 1980 above four bits of month and five of day: 2020-06-07 is
  // 40, 6 and 7, or 20679.
  EXPECT_EQ(date, ((2020 - 1980) << 9) | (6 << 5) | 7);
  // DOS counts seconds in steps of two, so 08:09:10 is stored with 5 in the low bits.
  EXPECT_EQ(time, (8 << 11) | (9 << 5) | (10 / 2));
  // A sidecar is no file of the volume.
  EXPECT_NE(RunUtility(janus::aread, " DH0:readme.txt.uaem C:\\X.TXT"), 0);
  EXPECT_EQ(janustest::ScreenLine(2), "AREAD: Object not found: DH0:readme.txt.uaem");
  // Read protection in a sidecar holds.
  file("Hidden", "h", 0);
  // The dash in fifth place takes the r flag away and leaves the other three.
  file("Hidden.uaem", "-----wed 2022-03-04 05:06:00.00 \n", 0);
  EXPECT_NE(RunUtility(janus::aread, " DH0:Hidden C:\\H.TXT"), 0);
  EXPECT_EQ(janustest::ScreenLine(3), "AREAD: DH0:Hidden is protected from reading");
}

TEST_F(EmulatorFolder, AWriteGivesANewFileASidecarWhereTheFolderHasThem) {
  m.writeFile('C', "NEW.TXT", "new\r\n");
  // 09:30:00 on 29 February 2024, packed as DOS keeps it; the new sidecars must carry this same
  // moment.
  uint16_t time = (9 << 11) | (30 << 5), date = ((2024 - 1980) << 9) | (2 << 5) | 29;
  pcside::dos::Handle h = -1;
  ASSERT_EQ(pcside::dos::openFile("C:\\NEW.TXT", pcside::dos::kOpenReadWrite, h), 0);
  ASSERT_EQ(pcside::dos::setFileTime(h, time, date), 0);
  pcside::dos::closeFile(h);
  // The root has files with and without sidecars and still gives new ones a sidecar. Characters
  // the host name cannot hold are escaped one by one: ? as %3f, | as %7c and the quote as %22.
  struct Case {
    const char* target;
    const char* hostFile;
    bool sidecar;
  } cases[] = {
      {"DH0:new.txt", "new.txt", true},
      {"DH0:Tab?le|\"x\"", "Tab%3fle%7c%22x%22", true},
      {"DH0:Sub/new.txt", "Sub/new.txt", true},
      {"DH0:Bare/new.txt", "Bare/new.txt", false},  // its files have none
  };
  for (const Case& c : cases) {
    // Without /B the text is converted, so the DOS line end \r\n arrives as \n.
    ASSERT_EQ(RunUtility(janus::awrite, std::string(" NEW.TXT ") + c.target), 0) << screenRow(1);
    EXPECT_EQ(testsupport::readHostFile(host("dh0/") + c.hostFile), "new\n") << c.target;
    std::string sidecar = testsupport::readHostFile(host("dh0/") + c.hostFile + ".uaem");
    EXPECT_EQ(sidecar, c.sidecar ? "----rwed 2024-02-29 09:30:00.00 \n" : "") << c.target;
  }
  // The escaped name reads back as the name that was written.
  ASSERT_EQ(amiga::writeDirectoryList("DH0:"), "");
  EXPECT_NE(testsupport::readHostFile(host("ram/PCDLIST.BBD")).find("02/29/24 09:30    /Tab?le|\"x\"\r\n"), std::string::npos);
}

TEST_F(EmulatorFolder, AWriteOverAFileKeepsItsProtectionAndCommentAndRefusesAWriteProtectedOne) {
  m.writeFile('C', "NEW.TXT", "newer\r\n");
  ASSERT_EQ(RunUtility(janus::awrite, " NEW.TXT DH0:README.TXT"), 0) << screenRow(1);
  EXPECT_EQ(testsupport::readHostFile(host("dh0/readme.txt")), "newer\n");
  std::string sidecar = testsupport::readHostFile(host("dh0/readme.txt.uaem"));
  EXPECT_EQ(sidecar.substr(0, 9), "----rwed ");
  // The flags and a space take 9 characters and the date and time 22, so the comment starts at 31.
  EXPECT_EQ(sidecar.substr(31), " A comment\n");
  // The test does not fix the time of NEW.TXT, so it only checks that the old date is gone.
  EXPECT_NE(sidecar.substr(9, 10), "2019-02-22");
  EXPECT_NE(RunUtility(janus::awrite, " NEW.TXT DH0:Locked"), 0);
  EXPECT_EQ(janustest::ScreenLine(2), "AWRITE: DH0:Locked is protected from writing");
  EXPECT_EQ(testsupport::readHostFile(host("dh0/Locked")), "locked");
  // Nor can a file take a sidecar's name and overwrite it.
  EXPECT_NE(RunUtility(janus::awrite, " NEW.TXT DH0:Locked.uaem"), 0);
  EXPECT_EQ(janustest::ScreenLine(3), "AWRITE: DH0:Locked.uaem: names ending in .uaem are the emulator's own here");
  EXPECT_EQ(testsupport::readHostFile(host("dh0/Locked.uaem")), "----r-e- 2022-03-04 05:06:00.00 \n");
}

TEST_F(EmulatorFolder, RenameAndDeleteTakeTheSidecarAlong) {
  amiga::AmigaPath p;
  // Resolving one file is just the way to get the volume's handle, which stays in use after that
  // file has moved. Its calls take a path as a list of names from the volume's root.
  ASSERT_EQ(amiga::resolvePath("DH0:readme.txt", amiga::PathRule::MustExist, p), "");
  // The names are given unescaped; the volume stores Read?me as Read%3fme and renames the sidecar
  // to match, its text unchanged.
  ASSERT_EQ(p.handle->rename({"readme.txt"}, {"Sub", "Read?me"}), "");
  EXPECT_FALSE(exists("readme.txt"));
  EXPECT_FALSE(exists("readme.txt.uaem"));
  EXPECT_EQ(testsupport::readHostFile(host("dh0/Sub/Read%3fme")), "Read me.\n");
  EXPECT_EQ(testsupport::readHostFile(host("dh0/Sub/Read%3fme.uaem")), "----rwed 2019-02-22 22:36:14.24 A comment\n");
  ASSERT_EQ(p.handle->remove({"Sub", "Read?me"}), "");
  EXPECT_FALSE(exists("Sub/Read%3fme"));
  EXPECT_FALSE(exists("Sub/Read%3fme.uaem"));
  // A file without a sidecar is deleted just as well.
  ASSERT_EQ(p.handle->remove({"plain.txt"}), "");
  EXPECT_FALSE(exists("plain.txt"));
  EXPECT_EQ(p.handle->remove({"Locked"}), "DH0:Locked is protected from deletion");
  // The reserved ending is refused for a folder too, not only for files.
  EXPECT_EQ(p.handle->rename({"Sub"}, {"Locked.uaem"}), "DH0:Locked.uaem: names ending in .uaem are the emulator's own here");
  EXPECT_TRUE(exists("Locked"));
}

class EmulatorFolderAlways : public EmulatorFolder {
 protected:
  EmulatorFolderAlways() : EmulatorFolder("uaem always") {}
};

// Bare has no sidecars, so under plain "uaem" this same write would leave none.
TEST_F(EmulatorFolderAlways, EveryNewFileGetsASidecar) {
  m.writeFile('C', "NEW.TXT", "new\r\n");
  ASSERT_EQ(RunUtility(janus::awrite, " NEW.TXT DH0:Bare/new.txt"), 0) << screenRow(1);
  EXPECT_EQ(testsupport::readHostFile(host("dh0/Bare/new.txt.uaem")).substr(0, 9), "----rwed ");
}

// Here a.txt is listed with its host time, not the 2019 date in the file beside it. That file
// counts as an ordinary one of 33 bytes, and b%3f is not unescaped.
TEST(PlainFolder, SidecarsAndPercentNamesAreOrdinaryFilesWithoutTheSetting) {
  janustest::JanusMachine m;
  m.writeAmiga("dh0", "a.txt", "a");
  m.writeAmiga("dh0", "a.txt.uaem", "----rwed 2019-02-22 22:36:14.24 \n");
  m.writeAmiga("dh0", "b%3f", "b");
  janustest::SetModificationTime(m.amigaHost("dh0", "a.txt"), testsupport::localTime(2023, 4, 5, 6, 7));
  janustest::SetModificationTime(m.amigaHost("dh0", "a.txt.uaem"), testsupport::localTime(2023, 4, 5, 6, 7));
  janustest::SetModificationTime(m.amigaHost("dh0", "b%3f"), testsupport::localTime(2023, 4, 5, 6, 7));
  ASSERT_EQ(amiga::writeDirectoryList("DH0:"), "");
  EXPECT_EQ(m.readAmiga("ram", "PCDLIST.BBD"),
            "DH0:\r\n"
            "        1 04/05/23 06:07    /a.txt\r\n"
            "       33 04/05/23 06:07    /a.txt.uaem\r\n"
            "        1 04/05/23 06:07    /b%3f\r\n");
}

}  // namespace
