// Images made by the real tools (mkfs.fat, mcopy, mmd, mattrib) read the way
// the tools wrote them: names, attributes, dates, sizes, contents, the
// label and the free space.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "image_test_support.h"
#include "pcside/dos/dos.h"

namespace {

using namespace imagetest;
namespace dos = pcside::dos;

// Images are built with the host tools and then read through the DOS calls on a machine whose
// drive A: is the image, so that two independent readers of FAT must agree. listing walks a
// directory search, names joins its result into one string to compare, and mdirFree takes the free
// space from mtools' own report. Each test lets the tools finish writing before it calls
// machineOn. The parameterized test runs over image sizes in kilobytes; the last one puts the file
// system behind a partition table.
struct Listed {
  std::string name;
  int attribute;
  uint32_t size;
  uint16_t date, time;
};

// The record carries the state of the search from findFirst to findNext, so one record serves the
// whole walk. A nonzero result ends it: no match gives an empty vector.
std::vector<Listed> listing(const std::string& pattern, uint8_t mask) {
  std::vector<Listed> out;
  dos::SearchRecord r{};
  for (int e = dos::findFirst(pattern, mask, r); e == 0; e = dos::findNext(r))
    out.push_back({r.name, r.attribute, r.size, r.date, r.time});
  return out;
}

// The names stay in the order the search returns them, so the expected strings check the directory
// order too.
std::string names(const std::string& pattern, uint8_t mask) {
  std::string s;
  for (const Listed& l : listing(pattern, mask)) s += (s.empty() ? "" : " ") + l.name;
  return s;
}

uint64_t mdirFree(const std::string& image) {
  std::string out = mtools("mdir", image, "-a ::");
  size_t at = out.find("bytes free");
  EXPECT_NE(at, std::string::npos) << out;
  // mdir groups the digits with blanks, so "1 457 664 bytes free" has to give 1457664. Only the
  // text between the start of that line and the words is searched for digits.
  size_t start = out.rfind('\n', at);
  std::string digits;
  for (size_t i = start + 1; i < at; ++i)
    if (isdigit(static_cast<unsigned char>(out[i]))) digits += out[i];
  return std::stoull(digits);
}

class ToolImages : public ::testing::TestWithParam<int> {};

TEST_P(ToolImages, ReadAsTheToolsWroteThem) {
  Scratch scratch;
  std::string image = scratch.path("disk.img");
  mkfs(image, GetParam(), "-n DATADISK");
  std::string big;
  // 70000 bytes need more than 16 bits of file size. The pattern repeats every 23 bytes, which
  // divides no cluster size, so neighbouring clusters differ: byte 0 is A, byte 512 is G.
  for (int i = 0; i < 70000; ++i) big += static_cast<char>('A' + i % 23);
  writeHostFile(scratch.path("alpha.txt"), "alpha\r\n");
  writeHostFile(scratch.path("big.bin"), big);
  writeHostFile(scratch.path("Long File Name.txt"), "long");
  writeHostFile(scratch.path("inner.dat"), "inside");
  // FAT keeps times in steps of two seconds, so the seconds must be even to come back unchanged.
  // mcopy -m carries this time over.
  ASSERT_EQ(run("touch -d '2001-02-03 04:05:06' " + shellWord(scratch.path("alpha.txt"))), 0);
  int status = 0;
  mtools("mcopy -m", image, shellWord(scratch.path("alpha.txt")) + " " + shellWord(scratch.path("big.bin")) + " " +
                                  shellWord(scratch.path("Long File Name.txt")) + " ::", &status);
  ASSERT_EQ(status, 0);
  mtools("mmd", image, "::SUB", &status);
  mtools("mcopy -m", image, shellWord(scratch.path("inner.dat")) + " ::SUB/INNER.DAT", &status);
  mtools("mattrib", image, "+h ::ALPHA.TXT", &status);
  mtools("mattrib", image, "+r +s ::SUB/INNER.DAT", &status);
  ASSERT_EQ(status, 0);
  uint64_t toolFree = mdirFree(image);

  auto machine = machineOn(image);
  // A mask of 0 leaves out the hidden ALPHA.TXT and the folder SUB; the wider mask below adds them
  // to the ordinary files.
  EXPECT_EQ(names("A:\\*.*", 0), "BIG.BIN LONGFI~1.TXT");
  EXPECT_EQ(names("A:\\*.*", dos::kHidden | dos::kSystem | dos::kDirectory), "ALPHA.TXT BIG.BIN LONGFI~1.TXT SUB");
  // 8 is the volume label attribute; alone it finds the label and no files.
  EXPECT_EQ(names("A:\\*.*", 8), "DATADISK");
  // 0x16 is hidden, system and directory (2 + 4 + 16); INNER.DAT is a system file and would be
  // missed without it.
  EXPECT_EQ(names("A:\\SUB\\*.*", 0x16), ". .. INNER.DAT");
  auto all = listing("A:\\*.*", 0x16);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].attribute, dos::kHidden | dos::kArchive);
  EXPECT_EQ(all[0].size, 7u);
  EXPECT_EQ(all[0].date, dos::packDate(2001, 2, 3));
  EXPECT_EQ(all[0].time, dos::packTime(4, 5, 6));
  EXPECT_EQ(all[1].size, big.size());
  EXPECT_EQ(all[3].attribute, dos::kDirectory);
  uint8_t attributes = 0;
  EXPECT_EQ(dos::getAttributes("A:\\SUB\\INNER.DAT", attributes), 0);
  EXPECT_EQ(attributes, dos::kReadOnly | dos::kSystem | dos::kArchive);

  EXPECT_EQ(readDos("A:\\ALPHA.TXT"), "alpha\r\n");
  EXPECT_EQ(readDos("A:\\BIG.BIN"), big);
  EXPECT_EQ(readDos("A:\\LONGFI~1.TXT"), "long");
  ASSERT_EQ(dos::changeDirectory("A:\\SUB"), 0);
  // Without a backslash after the colon, the path starts from the current directory just set.
  EXPECT_EQ(readDos("A:INNER.DAT"), "inside");
  EXPECT_EQ(readDos("A:..\\ALPHA.TXT"), "alpha\r\n");

  std::string label;
  EXPECT_EQ(dos::volumeLabel(1, label), 0);
  EXPECT_EQ(label, "DATADISK");
  dos::DiskSpace space{};
  ASSERT_EQ(dos::diskSpace(1, space), 0);
  EXPECT_EQ(space.freeBytes, toolFree);
}

// The diskette formats, and hard-disk images with FAT12 and FAT16.
INSTANTIATE_TEST_SUITE_P(Sizes, ToolImages, ::testing::Values(360, 720, 1200, 1440, 2880, 4096, 10240, 32768));

TEST(ToolImages, OneFatPartitionBehindAPartitionTable) {
  Scratch scratch;
  std::string image = scratch.path("hd.img");
  // A partition table with one FAT16 partition from sector 63, as FDISK made them.
  constexpr uint32_t kStart = 63, kSectors = 20480;
  std::string mbr(512, '\0');
  uint8_t entry[16] = {0x80, 1, 1, 0, 0x06, 0xFE, 0xFF, 0xFF};
  // The table holds its numbers low byte first: 63 becomes 3F 00 00 00, and 20480 becomes 00 50 00
  // 00.
  for (int i = 0; i < 4; ++i) entry[8 + i] = static_cast<uint8_t>(kStart >> (8 * i));
  for (int i = 0; i < 4; ++i) entry[12 + i] = static_cast<uint8_t>(kSectors >> (8 * i));
  mbr.replace(446, 16, reinterpret_cast<const char*>(entry), 16);
  mbr[510] = '\x55';
  mbr[511] = '\xAA';
  writeHostFile(image, mbr);
  ASSERT_EQ(truncate(image.c_str(), (kStart + kSectors) * 512), 0);
  std::string out;
  // The offset counts sectors and the size counts kilobytes: 10240 of them are the 20480 sectors
  // of the partition.
  ASSERT_EQ(run("/sbin/mkfs.fat --offset=63 -n PARTED " + shellWord(image) + " 10240", &out), 0) << out;
  writeHostFile(scratch.path("f.txt"), "in a partition");
  int status = 0;
  // mtools wants the offset in bytes: 63 * 512 = 32256.
  mtools("mcopy", image + "@@32256", shellWord(scratch.path("f.txt")) + " ::F.TXT", &status);
  ASSERT_EQ(status, 0);

  auto machine = machineOn(image);
  EXPECT_EQ(readDos("A:\\F.TXT"), "in a partition");
  writeDos("A:\\NEW.TXT", "written by us");
  EXPECT_EQ(mtools("mtype", image + "@@32256", "::NEW.TXT"), "written by us");
  std::string label;
  EXPECT_EQ(dos::volumeLabel(1, label), 0);
  EXPECT_EQ(label, "PARTED");
}

}  // namespace
