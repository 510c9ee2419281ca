// The cluster size a drive of a configured size reports, at the sizes where
// formatted disks change it: the four floppy formats, and the fixed disk
// whose cluster count would pass what a 16-bit FAT can count.
#include <gtest/gtest.h>

#include <string>

#include "dos_test_support.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;

struct Geometry {
  const char* kind;
  std::string size;
  uint64_t bytes;
  int sectorsPerCluster;
};

TEST(DriveGeometry, EachFloppyFormatAndTheFixedDiskLimitsKeepTheirClusters) {
  const Geometry cases[] = {
      {"floppy", "360K", 368640, 2},
      {"floppy", "720K", 737280, 2},
      {"floppy", "737281", 737281, 1},  // one byte past the double-density formats
      {"floppy", "1200K", 1228800, 1},
      {"floppy", "1440K", 1474560, 1},
      {"ram", "64K", 65536, 1},
      {"fixed", "20M", 20971520, 4},
      // 65,525 clusters of four sectors still fit; one more cluster doubles them.
      {"fixed", std::to_string(65525ull * 2048), 65525ull * 2048, 4},
      {"fixed", std::to_string(65525ull * 2048 + 2048), 65525ull * 2048 + 2048, 8},
      {"fixed", "1G", 1ull << 30, 64},  // 65,536 clusters of 16K would be too many
  };
  for (const Geometry& c : cases) {
    testsupport::TestMachine m({dostest::drive('A', c.kind, "", c.size), dostest::drive('C')});
    dos::DiskSpace s{};
    ASSERT_EQ(dos::diskSpace(1, s), 0) << c.size;
    EXPECT_EQ(s.totalBytes, c.bytes) << c.size;
    EXPECT_EQ(s.bytesPerSector, 512) << c.size;
    EXPECT_EQ(s.sectorsPerCluster, c.sectorsPerCluster) << c.kind << " " << c.size;
    EXPECT_EQ(s.totalClusters, c.bytes / (512u * c.sectorsPerCluster)) << c.size;
    EXPECT_EQ(s.freeClusters, s.totalClusters) << c.size;
    // A file of one byte takes one whole cluster.
    m.writeFile('A', "ONE.TXT", "1");
    ASSERT_EQ(dos::diskSpace(1, s), 0);
    EXPECT_EQ(s.freeBytes, c.bytes - 512u * c.sectorsPerCluster) << c.size;
  }
}

}  // namespace
