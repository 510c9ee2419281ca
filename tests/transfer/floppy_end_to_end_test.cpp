// SKELVOR through the launcher on a machine whose DF0: is a floppy image:
// files marked on the disk go to a DOS drive, a DOS file goes onto the
// disk, and the Debian peer unadf finds the disk right afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "outside/amiga/adf/image_volume.h"
#include "support/test_machine.h"
#include "transfer/transfer_fixture.h"

namespace {

std::string Binary() {
  std::string bytes = "FORM";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes + std::string(3000, 'p');
}

void PutOnDisk(amiga::Volume& disk, const std::string& name, const std::string& bytes) {
  std::unique_ptr<amiga::FileSink> sink;
  ASSERT_EQ(disk.openWrite({name}, sink), "");
  ASSERT_EQ(sink->write(bytes), "");
  ASSERT_EQ(sink->commit(0), "");
}

TEST(FloppyEndToEnd, MarkedFilesGoFromTheDiskToDosAndBack) {
  transfertest::TransferMachine m("DF0 = disk.adf\n");
  m.InstallPrograms();
  std::string image = m.folder() + "/disk.adf";
  ASSERT_EQ(amiga::adf::createImageFile(image, true, false, "Transfer"), "");
  {
    std::shared_ptr<amiga::Volume> disk;
    ASSERT_EQ(amiga::adf::openImageVolume("DF0", image, disk), "");
    PutOnDisk(*disk, "notes.txt", "Notes kept on a floppy.\n");
    PutOnDisk(*disk, "picture.bin", Binary());
  }
  m.writeFile('C', "DOCS/REPORT.TXT", "A DOS report.\r\n\x1a");
  std::string out;
  ASSERT_EQ(testsupport::runCommand(
                "'" + testsupport::binFolder() + "/pcside' amiga-list DF0: -m '" + m.folder() + "'", &out),
            0)
      << out;

  // Drive C:, the Amiga list, mark all, copy; then the DOS list, into DOCS,
  // mark REPORT.TXT and copy it onto the disk.
  const std::string keys = "4cS57" "2<Enter><Down><Enter>7<dump:" + m.folder() + "/shot><Esc>";
  testsupport::RunResult r = testsupport::runHeadless(m.folder(), "C:\\SKELVOR.EXE", keys, "", "C:\\");
  ASSERT_EQ(r.exitCode, 0) << r.output;

  EXPECT_EQ(m.readFile('C', "NOTES.TXT"), "Notes kept on a floppy.\n");
  EXPECT_EQ(m.readFile('C', "PICTURE.BIN"), Binary());
  testsupport::Dump shot = testsupport::readDump(m.folder() + "/shot");
  EXPECT_EQ(shot.text(1, 23, 63), "AWRITE: C:\\DOCS\\REPORT.TXT -> DF0:REPORT.TXT (16 bytes, binary)");

  std::string extracted;
  ASSERT_EQ(testsupport::runCommand("unadf -p '" + image + "' REPORT.TXT", &extracted), 0) << extracted;
  EXPECT_NE(extracted.find("A DOS report.\r\n\x1a"), std::string::npos) << extracted;
  std::string listing;
  ASSERT_EQ(testsupport::runCommand("unadf -lr '" + image + "'", &listing), 0) << listing;
  // Size, date and time, name: the disk holds the two files and the new one.
  struct Listed {
    size_t size;
    const char* name;
  } listed[] = {{24, "notes.txt"}, {Binary().size(), "picture.bin"}, {16, "REPORT.TXT"}};
  for (const Listed& l : listed) {
    size_t at = listing.find(std::string("  ") + l.name + "\n");
    ASSERT_NE(at, std::string::npos) << l.name << "\n" << listing;
    size_t start = listing.rfind('\n', at) + 1;
    EXPECT_EQ(std::stoul(listing.substr(start, 7)), l.size) << l.name;
  }
}

}  // namespace
