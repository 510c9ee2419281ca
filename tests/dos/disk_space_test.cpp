// Free and total space: host file systems as DOS's free-space service can
// report them, and sized drives whose used figure follows our own changes.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "dos_test_support.h"
#include "pcside/dos/disk_usage.h"
#include "pcside/dos/dos.h"
#include "pcside/machine.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;

constexpr uint64_t kMiB = 1024 * 1024;
constexpr uint64_t kGiB = 1024 * kMiB;

TEST(HostSpace, ClustersGrowToThirtyTwoKAndTheirCountStopsAt65535) {
  struct Case {
    uint64_t total, free, block;
    uint16_t sectorsPerCluster;
    uint64_t totalClusters, freeClusters;
  } cases[] = {
      {100 * kMiB, 50 * kMiB, 4096, 8, 25600, 12800},          // small enough for the host's block
      {1 * kGiB, 300 * kMiB, 4096, 64, 32768, 9600},           // 16 KiB would make 65,536 clusters
      {75 * kGiB, 25 * kGiB, 4096, 64, 65535, 65535},          // a large disk: just under 2 GiB
      {3 * kGiB, 1 * kGiB, 4096, 64, 65535, 32768},            // more room than shown, free as it is
      {200 * kMiB, 100 * kMiB, 65536, 64, 6400, 3200},         // blocks past 32 KiB: 32 KiB clusters
      {10 * kMiB, 5 * kMiB, 1000, 8, 2560, 1280},              // an odd block size: 4 KiB
  };
  for (const Case& c : cases) {
    dos::ReportedSpace r = dos::reportedHostSpace(c.total, c.free, c.block);
    SCOPED_TRACE(std::to_string(c.total) + " bytes in blocks of " + std::to_string(c.block));
    EXPECT_EQ(r.geometry.bytesPerSector, 512);
    EXPECT_EQ(r.geometry.sectorsPerCluster, c.sectorsPerCluster);
    EXPECT_EQ(r.totalClusters, c.totalClusters);
    EXPECT_EQ(r.freeClusters, c.freeClusters);
  }
}

TEST(HostSpace, AnUnsizedDriveReportsWhatItsCountsHold) {
  testsupport::TestMachine m;
  dos::DiskSpace s{};
  ASSERT_EQ(dos::diskSpace(3, s), 0);
  EXPECT_LE(s.totalClusters, 65535u);
  EXPECT_LE(uint64_t{s.sectorsPerCluster} * s.bytesPerSector, 32768u);
  EXPECT_EQ(uint64_t{s.freeClusters} * s.sectorsPerCluster * s.bytesPerSector, s.freeBytes);
  struct statvfs fs {};
  ASSERT_EQ(statvfs(m.drive('C').c_str(), &fs), 0);
  if (uint64_t{fs.f_bavail} * fs.f_frsize < 2 * kGiB) GTEST_SKIP() << "the test folder's file system is small";
  EXPECT_EQ(s.totalBytes, 65535u * 32768u);
  EXPECT_EQ(s.freeBytes, 65535u * 32768u);
}

uint64_t freeBytes(int drive) {
  dos::DiskSpace s{};
  EXPECT_EQ(dos::diskSpace(drive, s), 0);
  return s.freeBytes;
}

void writeDos(const std::string& path, size_t bytes) {
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile(path, 0, h), 0) << path;
  std::string data(bytes, 'd');
  size_t done = 0;
  ASSERT_EQ(dos::writeFile(h, data.data(), data.size(), done), 0);
  ASSERT_EQ(done, bytes);
  dos::closeFile(h);
}

// The sized drive's walk as if it were that long ago.
void ageWalk(int driveIndex, int64_t seconds) {
  pcside::machine().driveUsage[driveIndex].walkedAtNs -= seconds * 1'000'000'000;
}

TEST(SizedSpace, OurOwnChangesAdjustTheFigureAndHostChangesShowAtTheNextLook) {
  // A: a 360K floppy, clusters of 1024 bytes.
  testsupport::TestMachine m({dostest::drive('A', "floppy", "", "360K"), dostest::drive('C')});
  m.writeFile('A', "DEEP/OLD.TXT", "x");
  const uint64_t empty = 368640;
  EXPECT_EQ(freeBytes(1), empty - 2 * 1024);
  struct Step {
    const char* what;
    std::function<void()> act;
    uint64_t used;  // clusters in use after it
  } steps[] = {
      {"a new file of 3000 bytes", [] { writeDos("A:\\NEW.DAT", 3000); }, 2 + 3},
      {"a new folder", [] { ASSERT_EQ(dos::makeDirectory("A:\\SUB"), 0); }, 2 + 3 + 1},
      {"a file in it", [] { writeDos("A:\\SUB\\IN.DAT", 1025); }, 2 + 3 + 1 + 2},
      {"the file truncated and rewritten", [] { writeDos("A:\\NEW.DAT", 10); }, 2 + 1 + 1 + 2},
      {"a rename", [] { ASSERT_EQ(dos::renameFile("A:\\NEW.DAT", "A:\\SUB\\MOVED.DAT"), 0); }, 2 + 1 + 1 + 2},
      {"a delete", [] { ASSERT_EQ(dos::deleteFile("A:\\SUB\\IN.DAT"), 0); }, 2 + 1 + 1},
      {"a file emptied", [] { writeDos("A:\\SUB\\MOVED.DAT", 0); }, 2 + 1},
      {"the folder emptied and removed",
       [] {
         ASSERT_EQ(dos::deleteFile("A:\\SUB\\MOVED.DAT"), 0);
         ASSERT_EQ(dos::removeDirectory("A:\\SUB"), 0);
       },
       2},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(freeBytes(1), empty - step.used * 1024) << step.what;
    ageWalk(0, 10);  // a walk now finds the same figure
    EXPECT_EQ(freeBytes(1), empty - step.used * 1024) << step.what << ", walked again";
  }

  // A file the host grows deep down is counted at the next walk, not before.
  m.writeFile('A', "DEEP/OLD.TXT", std::string(5000, 'h'));
  EXPECT_EQ(freeBytes(1), empty - 2 * 1024);
  ageWalk(0, 10);
  EXPECT_EQ(freeBytes(1), empty - 6 * 1024);
  // One made in the root shows at once.
  m.writeFile('A', "HOST.TXT", "h");
  EXPECT_EQ(freeBytes(1), empty - 7 * 1024);
}

// The walk a figure needs can begin ahead of it (the shell's first screen):
// the figure is still what a walk when asked finds, whatever changed the
// drive after the walk began.
TEST(SizedSpace, AWalkBegunAheadGivesWhatAWalkWhenAskedWouldFind) {
  testsupport::TestMachine m({dostest::drive('A', "floppy", "", "360K"), dostest::drive('C')});
  m.writeFile('A', "DEEP/OLD.TXT", "x");
  m.writeFile('A', "DEEP/GONE.TXT", std::string(3000, 'g'));
  dostest::writeScript(m.drive('C') + "/WRITER.EXE", "head -c 2000 /dev/zero > '" + m.drive('A') + "/DEEP/CHILD.DAT'\n");
  const uint64_t empty = 368640;
  struct Step {
    const char* meanwhile;
    std::function<void()> act;
    uint64_t used;  // clusters in use after it
  } steps[] = {
      {"nothing", [] {}, 2 + 3},
      {"a file of ours deleted deep down", [] { ASSERT_EQ(dos::deleteFile("A:\\DEEP\\GONE.TXT"), 0); }, 2},
      {"a file a child writes deep down",
       [] {
         int code = -1;
         ASSERT_EQ(dos::exec("C:\\WRITER.EXE", "", code), 0);
         ASSERT_EQ(code, 0);
       },
       2 + 2},
      {"a file the host adds in the root", [&m] { m.writeFile('A', "HOST.TXT", "h"); }, 2 + 2 + 1},
  };
  for (const Step& step : steps) {
    ageWalk(0, 10);
    dos::prepareDiskSpace(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the walk of a floppy is over by then
    step.act();
    EXPECT_EQ(freeBytes(1), empty - step.used * 1024) << "meanwhile: " << step.meanwhile;
  }
}

TEST(SizedSpace, AProgramsWritesCountForThoseThatComeAfter) {
  testsupport::TestMachine m({dostest::drive('A', "floppy", "", "360K"), dostest::drive('C')});
  writeDos("A:\\ONE.DAT", 200 * 1024);
  // The second file may take only what is left, to the cluster.
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile("A:\\TWO.DAT", 0, h), 0);
  std::string block(400 * 1024, 'b');
  size_t done = 0;
  ASSERT_EQ(dos::writeFile(h, block.data(), block.size(), done), 0);
  EXPECT_EQ(done, 368640u - 200 * 1024);
  dos::closeFile(h);
  EXPECT_EQ(freeBytes(1), 0u);
}

}  // namespace
