// A floppy image as an Amiga volume of the machine: AREAD, AWRITE and the
// list writer work on it as on a folder, unadf reads what they wrote, and a
// damaged or missing disk is reported on the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "janus/janus_fixture.h"
#include "outside/amiga/adf/image_volume.h"
#include "outside/amiga/amiga_path.h"
#include "outside/amiga/list_writer.h"
#include "outside/janus/utilities.h"
#include "pcside/dos/dos.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace fs = std::filesystem;
using janustest::RunUtility;
using janustest::ScreenLine;
using testsupport::screenRow;

// A machine whose DF1: is an image file instead of a host folder, with a freshly formatted disk
// for each test. RAM: is there because the list writer puts its list on it.
class FloppyVolume : public ::testing::Test {
 protected:
  // The configuration names the image before it exists. SetUp makes it afterwards in the machine's
  // folder, whose path is known only once the machine is built.
  FloppyVolume() : m({{'C', "fixed"}}, "[amiga]\nRAM = ram\nDF1 = disks/work.adf\n") {}

  void SetUp() override {
    fs::create_directories(m.folder() + "/ram");
    fs::create_directories(m.folder() + "/disks");
    // An empty string means success here, as with the other amiga calls in these tests; otherwise
    // the string is the error message.
    ASSERT_EQ(amiga::adf::createImageFile(image(), false, false, "Work"), "");
    pcside::dos::selectDrive(2);
    pcside::dos::changeDirectory("C:\\");
    janustest::PrepareScreen(0x07);
  }

  std::string image() const { return m.folder() + "/disks/work.adf"; }

  // Writes a file to C: and gives it a fixed date, 31 December 1999 14:15, so that the listings
  // can be compared as whole lines. The date is set after the content, since writing would renew
  // it.
  void dated(const std::string& name, const std::string& content) {
    m.writeFile('C', name, content);
    pcside::dos::Handle h = -1;
    ASSERT_EQ(pcside::dos::openFile("C:\\" + name, pcside::dos::kOpenReadWrite, h), 0);
    // The packed DOS forms: hours from bit 11 and minutes from bit 5; years since 1980 from bit 9,
    // months from bit 5 and the day below. 1999 is stored as 19.
    ASSERT_EQ(pcside::dos::setFileTime(h, (14 << 11) | (15 << 5), ((1999 - 1980) << 9) | (12 << 5) | 31), 0);
    pcside::dos::closeFile(h);
  }

  testsupport::TestMachine m;
};

TEST_F(FloppyVolume, FilesGoOntoTheDiskAndBackAndUnadfReadsThemWithTheirDosDates) {
  dated("REPORT.TXT", "line one\r\nline two\r\n");
  // The length is given because the text contains zero bytes, at which a plain literal would end.
  // The CR LF and the 0x1A are bytes that a text transfer would change or stop at, so the content
  // survives only with /B.
  const std::string binary("FORM\0\0\r\n\x1a\xff", 10);
  dated("LOGO.IFF", binary);
  amiga::AmigaPath root;
  ASSERT_EQ(amiga::resolvePath("DF1:", amiga::PathRule::MustExist, root), "");
  ASSERT_EQ(root.handle->makeDirectory({"Pics"}), "");

  ASSERT_EQ(RunUtility(janus::awrite, " REPORT.TXT DF1:Report.txt"), 0) << screenRow(1);
  // The source has 20 bytes; its two CRs are dropped on the way, which leaves 18.
  EXPECT_EQ(ScreenLine(1), "AWRITE: C:\\REPORT.TXT -> DF1:Report.txt (18 bytes, text)");
  // Typed in lower case, the volume and the folder still match DF1: and Pics, and the listings
  // below show the folder's name as it was made.
  ASSERT_EQ(RunUtility(janus::awrite, " LOGO.IFF df1:pics/Logo.iff /B"), 0) << screenRow(2);
  ASSERT_EQ(RunUtility(janus::aread, " DF1:REPORT.TXT C:\\BACK.TXT"), 0) << screenRow(3);
  EXPECT_EQ(m.readFile('C', "BACK.TXT"), "line one\r\nline two\r\n");
  ASSERT_EQ(RunUtility(janus::aread, " DF1:Pics/logo.iff C:\\BACK.IFF /B"), 0) << screenRow(4);
  EXPECT_EQ(m.readFile('C', "BACK.IFF"), binary);

  ASSERT_EQ(amiga::writeDirectoryList("DF1:"), "");
  EXPECT_EQ(testsupport::readHostFile(m.folder() + "/ram/PCDLIST.BBD"),
            "DF1:\r\n"
            "       18 12/31/99 14:15    /Report.txt\r\n"
            "       10 12/31/99 14:15    /Pics/Logo.iff\r\n");

  std::string listing;
  // Needs the unadf program on the host. It reads the image independently of the code under test.
  ASSERT_EQ(testsupport::runCommand("unadf -lr '" + image() + "'", &listing), 0) << listing;
  EXPECT_NE(listing.find("     18  1999/12/31  14:15:00  Report.txt\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("     10  1999/12/31  14:15:00  Pics/Logo.iff\n"), std::string::npos) << listing;
  std::string bytes;
  ASSERT_EQ(testsupport::runCommand("unadf -p '" + image() + "' Pics/Logo.iff", &bytes), 0);
  // Looks for the content within the output, so anything else unadf prints does not matter.
  EXPECT_NE(bytes.find(binary), std::string::npos);
}

TEST_F(FloppyVolume, ADamagedOrMissingDiskIsReportedAsTheAmigaWould) {
  m.writeFile('C', "A.TXT", "a");
  ASSERT_EQ(RunUtility(janus::awrite, " A.TXT DF1:a.txt"), 0) << screenRow(1);
  // Taken after AWRITE has put a.txt on the disk, so the cases fail because of the damage and not
  // because the file is missing.
  std::string good = testsupport::readHostFile(image());
  // The first case overwrites the "DOS" mark at the start of the image. The second changes one
  // byte at 880 * 512 + 20, in the checksum of the root block, which lies in sector 880 of a
  // double-density disk.
  struct Case {
    std::string bytes;  // "" : no image file at all
    const char* line;
  } cases[] = {
      {"BAD" + good.substr(3), "AREAD: Not a DOS disk in DF1:"},
      {good.substr(0, 880 * 512 + 20) + "\x01" + good.substr(880 * 512 + 21), "AREAD: Read/write error on DF1:"},
      {"", "AREAD: Amiga volume DF1: is not available (no disk in the drive)"},
  };
  // AWRITE used row 1 and the screen is not cleared between cases, so the messages follow each
  // other from row 2.
  int row = 2;
  for (const Case& c : cases) {
    fs::remove(image());
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before AREAD opens it.
    if (!c.bytes.empty()) std::ofstream(image(), std::ios::binary) << c.bytes;
    EXPECT_NE(RunUtility(janus::aread, " DF1:a.txt C:\\B.TXT"), 0);
    EXPECT_EQ(ScreenLine(row++), c.line);
  }
  // The last case left no image behind. The list writer returns the same text without a program
  // name in front.
  EXPECT_EQ(amiga::writeDirectoryList("DF1:"), "Amiga volume DF1: is not available (no disk in the drive)");
}

TEST_F(FloppyVolume, AJLinkDriveIsRefusedOnADiskImageBeforeAnythingIsMade) {
  std::string before = testsupport::readHostFile(image());
  EXPECT_NE(RunUtility(janus::jlink, " F: DF1:JL /C"), 0);
  EXPECT_EQ(ScreenLine(1), "JLINK: DF1:JL: a JLink drive needs a host folder, not a disk image");
  EXPECT_EQ(testsupport::readHostFile(image()), before);
}

}  // namespace
