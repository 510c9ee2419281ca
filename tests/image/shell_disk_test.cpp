// The shell's Initialize, Verify and disk Copy through the launcher on the
// demo machine's image drives: the tools' dialogue on the PC screen, and
// disks the real tools find sound afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "image_test_support.h"
#include "support/host_files.h"

namespace {

using namespace imagetest;
namespace fs = std::filesystem;

class DemoMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = scratch.path("machine");
    std::string out;
    ASSERT_EQ(run(shellWord(testsupport::binFolder() + "/pcside") + " init " + shellWord(folder), &out), 0) << out;
  }
  // Runs the shell with the keys; the screen as the dump key left it.
  testsupport::Dump shell(const std::string& keys) {
    std::string dump = scratch.path("screen.txt");
    fs::remove(dump);
    auto r = testsupport::runHeadless(folder, "C:\\VARNOK\\VARNOKSW.EXE", keys + "<dump:" + dump + "><Enter><Esc>y",
                                      "", "C:\\VARNOK");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return testsupport::readDump(dump);
  }
  Scratch scratch;
  std::string folder;
};

// The rows of a screen from `first` on, trailing blanks dropped.
std::string rows(const testsupport::Dump& d, int first, int last) {
  std::string text;
  for (int row = first; row <= last; ++row) {
    std::string line = d.text(1, row, 80);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

TEST_F(DemoMachine, InitializeFormatsTheImageAndNamesIt) {
  auto screen = shell("ZBY<Enter>MYDISK<Enter>N");
  ASSERT_TRUE(screen.valid);
  EXPECT_EQ(rows(screen, 3, 16),
            "DOS Prompt Command: C:\\DOS\\FORMAT.EXE B: /V\n"
            "\n"
            "Loading...\n"
            "Insert new diskette for drive B:\n"
            "and strike ENTER when ready\n"
            "\n"
            "Format complete\n"
            "\n"
            "Volume label (11 characters, ENTER for none)? MYDISK\n"
            "\n"
            "      730112 bytes total disk space\n"
            "      730112 bytes available on disk\n"
            "\n"
            "Format another (Y/N)?N\n");
  EXPECT_EQ(screen.text(20, 23, 41), "║        Initialization Complete.       ║");
  std::string image = folder + "/b.img";
  EXPECT_EQ(fsckProblems(image), "");
  EXPECT_NE(mtools("mlabel -s", image, "::").find("MYDISK"), std::string::npos);
}

// A drive letter the machine does not have: every disk tool refuses it with
// the line the command interpreter gives, exit 1, and touches nothing.
TEST_F(DemoMachine, EveryDiskToolRefusesADriveTheMachineLacks) {
  for (const char* tool : {"C:\\DOS\\FORMAT.EXE", "C:\\DOS\\CHKDSK.EXE", "C:\\DOS\\LABEL.EXE"}) {
    auto r = testsupport::runHeadless(folder, tool, "", "Q:", "C:\\");
    EXPECT_EQ(r.exitCode, 1) << tool << r.output;
    ASSERT_TRUE(r.screen.valid) << tool;
    std::string text = "\n" + rows(r.screen, 1, 25);  // a row of its own, the first one too
    EXPECT_NE(text.find("\nInvalid drive\n"), std::string::npos) << tool << text;
  }
}

TEST_F(DemoMachine, VerifyReportsTheDiskAndTheMemory) {
  auto screen = shell("VA");
  ASSERT_TRUE(screen.valid);
  std::string text = rows(screen, 1, 25);
  for (const char* line : {"MSDOS Command: A>C:\\DOS\\CHKDSK.EXE A:\n", "\nVolume DEMO DISK   created ",
                           "\n      362496 bytes total disk space\n", "\n        3072 bytes in 3 user files\n",
                           "\n      359424 bytes available on disk\n", "\n      655360 bytes total memory\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  EXPECT_NE(text.find("Check Disk Complete."), std::string::npos) << text;
}

TEST_F(DemoMachine, CopyRefusesDifferentFormatsAndCopiesTheSameOne) {
  auto refused = shell("YAB<Enter><Enter>N");
  ASSERT_TRUE(refused.valid);
  std::string text = rows(refused, 1, 25);
  EXPECT_NE(text.find("Drive types or diskette types\nnot compatible\n\nCopy process ended\n"), std::string::npos)
      << text;
  // B: as a 360K diskette too: now the copy is the disk, byte for byte.
  fs::remove(folder + "/b.img");
  std::string out;
  ASSERT_EQ(run(shellWord(testsupport::binFolder() + "/pcside") + " image new " + shellWord(folder + "/b.img") + " 360K", &out),
            0)
      << out;
  auto copied = shell("YAB<Enter><Enter>N");
  text = rows(copied, 1, 25);
  EXPECT_NE(text.find("Insert SOURCE diskette in drive A:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Insert TARGET diskette in drive B:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Copying 40 tracks\n9 Sectors/Track, 2 Side(s)\n"), std::string::npos) << text;
  EXPECT_EQ(testsupport::readHostFile(folder + "/b.img"), testsupport::readHostFile(folder + "/a.img"));
  EXPECT_EQ(mtools("mtype", folder + "/b.img", "::LETTER.TXT"), "Dear reader,\r\n\r\nthis letter was kept on a floppy disk.\r\n");
}

}  // namespace
