// Files and devices by handle.
#include <gtest/gtest.h>

#include <filesystem>

#include "dos_test_support.h"
#include "pcside/video.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

// Collects what is left from the handle's current position until a read fails or returns no bytes,
// so the handle ends up at the end of the file. A failed read looks the same as the end here;
// callers see just a shorter string.
std::string readAll(dos::Handle h) {
  std::string out;
  char buffer[7];
  size_t done = 0;
  while (dos::readFile(h, buffer, sizeof buffer, done) == 0 && done > 0) out.append(buffer, done);
  return out;
}

// One handle goes through the whole cycle, so each step depends on the position the step before
// left behind; readAll, for one, moves it from 7 to the end at 12.
TEST(Files, WriteSeekReadAndTruncate) {
  testsupport::TestMachine m;
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile("C:\\DATA.BIN", 0, h), 0);
  size_t done = 0;
  ASSERT_EQ(dos::writeFile(h, "hello, world", 12, done), 0);
  EXPECT_EQ(done, 12u);
  uint64_t pos = 0;
  ASSERT_EQ(dos::seekFile(h, 7, 0, pos), 0);
  EXPECT_EQ(pos, 7u);
  EXPECT_EQ(readAll(h), "world");
  // Origin 2 counts from the end of the file: 12 - 7 gives 5, which is where the empty write then
  // cuts the text to "hello".
  ASSERT_EQ(dos::seekFile(h, -7, 2, pos), 0);
  EXPECT_EQ(pos, 5u);
  ASSERT_EQ(dos::writeFile(h, "", 0, done), 0);  // writing nothing ends the file here
  EXPECT_EQ(done, 0u);
  dos::closeFile(h);
  EXPECT_EQ(m.readFile('C', "DATA.BIN"), "hello");
  ASSERT_EQ(dos::openFile("C:\\DATA.BIN", dos::kOpenRead, h), 0);
  EXPECT_EQ(dos::writeFile(h, "x", 1, done), 5);  // opened for reading only
  dos::closeFile(h);
  ASSERT_EQ(dos::openFile("C:\\DATA.BIN", dos::kOpenWrite, h), 0);
  char c;
  // Access is checked in both directions: a handle opened for writing refuses a read with the same
  // error 5 that the read-only handle gives for a write.
  EXPECT_EQ(dos::readFile(h, &c, 1, done), 5);
  dos::closeFile(h);
}

// The read-only attribute governs later opens by name, not the handle that created the file, so
// the first write must succeed although the file is already marked.
TEST(Files, CreatedReadOnlyStillWritesThroughItsHandle) {
  testsupport::TestMachine m;
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile("C:\\RO.TXT", dos::kReadOnly | dos::kHidden, h), 0);
  size_t done = 0;
  EXPECT_EQ(dos::writeFile(h, "kept", 4, done), 0);
  EXPECT_EQ(done, 4u);
  dos::closeFile(h);
  uint8_t a = 0;
  ASSERT_EQ(dos::getAttributes("C:\\RO.TXT", a), 0);
  // The archive bit was not asked for at creation; it is there in addition to the two requested
  // bits.
  EXPECT_EQ(a, dos::kReadOnly | dos::kHidden | dos::kArchive);
  EXPECT_EQ(m.readFile('C', "RO.TXT"), "kept");
  // Creating over an existing read-only file is refused, so its contents cannot be emptied this
  // way.
  EXPECT_EQ(dos::createFile("C:\\RO.TXT", 0, h), 5);
}

TEST(Devices, AreInEveryFolderWithAnyExtension) {
  testsupport::TestMachine m({dostest::drive('A', "floppy", "", "", true), dostest::drive('C')}, "[printer]\nfile = lpt1.out\n");
  fs::create_directories(m.drive('C') + "/SUB");
  dos::Handle h = -1;
  size_t done = 0;
  // The drive test of a transfer program: X:\NUL opened for writing, even
  // on a write-protected drive.
  ASSERT_EQ(dos::openFile("A:\\NUL", dos::kOpenWrite, h), 0);
  EXPECT_TRUE(dos::isDevice(h));
  EXPECT_EQ(dos::writeFile(h, "gone", 4, done), 0);
  EXPECT_EQ(done, 4u);
  dos::closeFile(h);
  ASSERT_EQ(dos::openFile("C:\\SUB\\nul.txt", dos::kOpenRead, h), 0);
  char b;
  // Reading NUL succeeds with a count of zero, which is how the end of a file is reported, so a
  // read loop stops at once.
  EXPECT_EQ(dos::readFile(h, &b, 1, done), 0);
  EXPECT_EQ(done, 0u);
  dos::closeFile(h);
  // The folder in front of a device name must still exist: a missing one gives error 3. That is
  // what makes X:\NUL usable as a test for a drive or folder.
  EXPECT_EQ(dos::openFile("C:\\NODIR\\NUL", dos::kOpenWrite, h), 3);
  // Both spellings are looked for because host names may be case-sensitive, and a device name must
  // leave no file behind in either form.
  EXPECT_FALSE(fs::exists(m.drive('C') + "/SUB/nul.txt"));
  EXPECT_FALSE(fs::exists(m.drive('C') + "/SUB/NUL.TXT"));

  // LPT1 and PRN go to the printer, raw.
  ASSERT_EQ(dos::openFile("LPT1", dos::kOpenWrite, h), 0);
  EXPECT_EQ(dos::setRawMode(h), 0);
  // The tab, the 0x1A byte and the line end must all reach the printer file unchanged, hence the
  // count of 6.
  ASSERT_EQ(dos::writeFile(h, "A\tB\x1a\r\n", 6, done), 0);
  dos::closeFile(h);
  ASSERT_EQ(dos::createFile("C:\\SUB\\PRN.DOC", 0, h), 0);
  ASSERT_EQ(dos::writeFile(h, "\f", 1, done), 0);
  dos::closeFile(h);
  // The form feed follows the first six bytes: creating PRN.DOC neither starts the printer file
  // over nor makes a file in SUB's place.
  EXPECT_EQ(testsupport::readHostFile(m.folder() + "/lpt1.out"), "A\tB\x1a\r\n\f");
  EXPECT_EQ(dos::setRawMode(1), 0);
  ASSERT_EQ(dos::createFile("C:\\FILE.TXT", 0, h), 0);
  EXPECT_EQ(dos::setRawMode(h), 1);  // not a device
  EXPECT_FALSE(dos::isDevice(h));
  dos::closeFile(h);

  // CON and the standard output write at the cursor of the screen.
  pcside::video::setCursor(0, 3);
  ASSERT_EQ(dos::writeFile(1, "out ", 4, done), 0);
  ASSERT_EQ(dos::openFile("C:\\SUB\\CON.XYZ", dos::kOpenWrite, h), 0);
  ASSERT_EQ(dos::writeFile(h, "con", 3, done), 0);
  dos::closeFile(h);
  EXPECT_EQ(testsupport::screenText(1, 4, 7), "out con");
}

TEST(Devices, ConsoleInputIsALineOfKeys) {
  testsupport::TestMachine m;
  m.keys("ab<Bksp>c<Enter>");
  char buffer[16];
  size_t done = 0;
  ASSERT_EQ(dos::readFile(0, buffer, sizeof buffer, done), 0);
  // Backspace takes back the b before the program sees the line, and Enter arrives as two bytes,
  // so four bytes are returned and not the full buffer.
  EXPECT_EQ(std::string(buffer, done), "ac\r\n");
}

TEST(DiskSpace, ASizedDriveIsThatSize) {
  testsupport::TestMachine m({dostest::drive('A', "floppy", "", "360K"), dostest::drive('C', "fixed", "", "20M")});
  dos::DiskSpace s{};
  // Drives are numbered from 1 for A, so C is 3 further down; 0 stands for the current drive.
  ASSERT_EQ(dos::diskSpace(1, s), 0);
  EXPECT_EQ(s.totalBytes, 368640u);
  EXPECT_EQ(s.freeBytes, 368640u);
  EXPECT_EQ(s.bytesPerSector, 512);
  EXPECT_EQ(s.sectorsPerCluster, 2);
  // 368640 / (512 * 2) = 360 clusters of 1024 bytes.
  EXPECT_EQ(s.totalClusters, 360u);
  m.writeFile('A', "ONE.TXT", std::string(1000, 'x'));  // takes one 1024-byte cluster
  m.writeFile('A', "DIR/TWO.TXT", std::string(1025, 'x'));  // a folder cluster and two more
  ASSERT_EQ(dos::diskSpace(1, s), 0);
  // 1000 bytes take one cluster, DIR one, and 1025 bytes two, as the last byte spills over: 360 -
  // 4 = 356 free.
  EXPECT_EQ(s.freeBytes, 368640u - 4 * 1024);
  EXPECT_EQ(s.freeClusters, 356u);
  // A link takes no room: neither the file nor the folder it names is counted again.
  fs::create_symlink(m.drive('A') + "/DIR/TWO.TXT", m.drive('A') + "/LINK.TXT");
  fs::create_directory_symlink(m.drive('A') + "/DIR", m.drive('A') + "/LINKDIR");
  ASSERT_EQ(dos::diskSpace(1, s), 0);
  EXPECT_EQ(s.freeBytes, 368640u - 4 * 1024);
  ASSERT_EQ(dos::diskSpace(3, s), 0);
  EXPECT_EQ(s.totalBytes, 20u * 1024 * 1024);
  EXPECT_EQ(s.sectorsPerCluster, 4);
  // With 4 sectors of 512 bytes a cluster holds 2048 bytes, and 20971520 / 2048 = 10240.
  EXPECT_EQ(s.totalClusters, 10240u);
}

TEST(DiskSpace, AFullSizedDriveGivesAShortCountAndNeverLessThanNothing) {
  testsupport::TestMachine m({dostest::drive('A', "floppy", "", "360K"), dostest::drive('C')});
  m.writeFile('A', "OLD.TXT", std::string(100, 'x'));
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile("A:\\BIG.DAT", 0, h), 0);
  std::string block(400 * 1024, 'b');
  size_t done = 0;
  ASSERT_EQ(dos::writeFile(h, block.data(), block.size(), done), 0);
  // The 100 bytes of OLD.TXT occupy a whole 1024-byte cluster, so 367616 of the 409600 bytes fit.
  // A full disk is reported by the short count, with a return value of 0.
  EXPECT_EQ(done, 368640u - 1024);
  ASSERT_EQ(dos::writeFile(h, "x", 1, done), 0);
  EXPECT_EQ(done, 0u);
  dos::closeFile(h);
  m.writeFile('A', "HOST.DAT", std::string(50000, 'h'));  // the host does not know the limit
  dos::DiskSpace s{};
  ASSERT_EQ(dos::diskSpace(1, s), 0);
  // The files now need more room than the drive's size, so a plain subtraction would go below
  // zero; the free figures must stop at 0.
  EXPECT_EQ(s.freeBytes, 0u);
  EXPECT_EQ(s.freeClusters, 0u);
}

TEST(DiskSpace, AnUnsizedDriveReportsTheHostFileSystem) {
  testsupport::TestMachine m;
  dos::DiskSpace s{};
  ASSERT_EQ(dos::diskSpace(0, s), 0);
  EXPECT_GT(s.totalBytes, 0u);
  EXPECT_LE(s.freeBytes, s.totalBytes);
  // The total must be exactly the product of the three counts. The first factor is widened so the
  // product is worked out in 64 bits, since a host disk can exceed what 32 bits hold.
  EXPECT_EQ(uint64_t{s.totalClusters} * s.sectorsPerCluster * s.bytesPerSector, s.totalBytes);
}

}  // namespace
