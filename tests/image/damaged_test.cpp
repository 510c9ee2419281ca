// Damaged images, one fault each, made from a sound disk: every service
// answers with the DOS error for a bad disk (or a bad path), never a crash
// or a read outside the image, and CHKDSK says what it found.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "image_test_support.h"
#include "outside/disk/disk_check.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/image/mounted.h"
#include "support/host_files.h"

namespace {

using namespace imagetest;
namespace dos = pcside::dos;

// The sound disk: 360K, FILE.TXT of three clusters (2, 3, 4), SUB\ (cluster 5)
// holding IN.TXT (cluster 6). Offsets on a 360K disk: FAT at 512, root at
// 2560 (the first entries: FILE.TXT, SUB), data at 6144, 1024-byte clusters.
constexpr size_t kFat = 512, kRoot = 2560, kData = 6144, kCluster = 1024;

void setFat12(std::string& img, uint32_t cluster, uint32_t value) {
  for (size_t copy = 0; copy < 2; ++copy) {
    size_t at = kFat + copy * 1024 + cluster * 3 / 2;
    uint8_t lo = img[at], hi = img[at + 1];
    if (cluster & 1) {
      lo = static_cast<uint8_t>((lo & 0x0F) | (value << 4));
      hi = static_cast<uint8_t>(value >> 4);
    } else {
      lo = static_cast<uint8_t>(value);
      hi = static_cast<uint8_t>((hi & 0xF0) | (value >> 8));
    }
    img[at] = static_cast<char>(lo);
    img[at + 1] = static_cast<char>(hi);
  }
}

void put16(std::string& img, size_t at, uint16_t v) {
  img[at] = static_cast<char>(v);
  img[at + 1] = static_cast<char>(v >> 8);
}

// The bytes of the sound disk, made by the real tools.
std::string soundDisk(const Scratch& scratch) {
  std::string sound = scratch.path("sound.img");
  mkfs(sound, 360);
  writeHostFile(scratch.path("file.txt"), std::string(2500, 'f'));
  writeHostFile(scratch.path("in.txt"), "in");
  int status = 0;
  mtools("mcopy", sound, shellWord(scratch.path("file.txt")) + " ::FILE.TXT", &status);
  mtools("mmd", sound, "::SUB", &status);
  mtools("mcopy", sound, shellWord(scratch.path("in.txt")) + " ::SUB/IN.TXT", &status);
  EXPECT_EQ(status, 0);
  return testsupport::readHostFile(sound);
}

struct Fault {
  const char* what;
  std::function<void(std::string&)> damage;
  int listRoot;   // findFirst A:\*.*
  int readFile;   // reading A:\FILE.TXT (open, then read)
  int listSub;    // findFirst A:\SUB\*.*
};

TEST(DamagedImages, GiveDosErrorsAndNoCrash) {
  const Fault faults[] = {
      {"no jump at the start of the boot sector", [](std::string& i) { i[0] = 0; }, 31, 31, 31},
      {"a sector size of zero", [](std::string& i) { put16(i, 11, 0); }, 31, 31, 31},
      {"more sectors than the image has", [](std::string& i) { put16(i, 19, 60000); }, 31, 31, 31},
      {"a FAT too small for the clusters", [](std::string& i) { put16(i, 22, 1); }, 31, 31, 31},
      {"no root directory entries", [](std::string& i) { put16(i, 17, 0); }, 31, 31, 31},
      {"an image cut short", [](std::string& i) { i.resize(100 * 1024); }, 31, 31, 31},
      {"a chain that leaves the data area", [](std::string& i) { setFat12(i, 3, 0xFE0); }, 0, 30, 0},
      {"a chain that loops", [](std::string& i) { setFat12(i, 4, 2); }, 0, 30, 0},
      {"a chain that runs into a free cluster", [](std::string& i) { setFat12(i, 3, 0); }, 0, 30, 0},
      {"a file's first cluster beyond the disk", [](std::string& i) { put16(i, kRoot + 26, 0xFF0); }, 0, 30, 0},
      {"a folder whose chain loops", [](std::string& i) { setFat12(i, 5, 5); }, 0, 0, 31},
      {"a folder that holds itself",
       [](std::string& i) { put16(i, kData + 3 * kCluster + 32 * 2 + 26, 5); i[kData + 3 * kCluster + 32 * 2 + 11] = 0x10; },
       0, 0, 0},
  };
  Scratch scratch;
  const std::string soundBytes = soundDisk(scratch);

  std::string image = scratch.path("damaged.img");
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    std::string bytes = soundBytes;
    f.damage(bytes);
    writeHostFile(image, bytes);
    auto machine = machineOn(image);
    dos::SearchRecord r{};
    EXPECT_EQ(dos::findFirst("A:\\*.*", 0x16, r), f.listRoot);
    dos::Handle h = -1;
    int read = dos::openFile("A:\\FILE.TXT", dos::kOpenRead, h);
    if (read == 0) {
      char buffer[4096];
      size_t done = 0;
      read = dos::readFile(h, buffer, sizeof buffer, done);
      EXPECT_LE(done, sizeof buffer);
      dos::closeFile(h);
    }
    EXPECT_EQ(read, f.readFile);
    EXPECT_EQ(dos::findFirst("A:\\SUB\\*.*", 0x16, r), f.listSub);
    // Writes on a damaged disk fail or succeed, but never reach outside it.
    h = -1;
    if (dos::createFile("A:\\NEW.TXT", 0, h) == 0) {
      size_t done = 0;
      dos::writeFile(h, bytes.data(), 5000, done);
      dos::closeFile(h);
    }
    dos::deleteFile("A:\\FILE.TXT");
    dos::DiskSpace space{};
    if (dos::diskSpace(1, space) == 0) {
      EXPECT_LE(space.freeBytes, space.totalBytes);
    }
    EXPECT_LE(testsupport::readHostFile(image).size(), bytes.size());
  }
}

struct Found {
  const char* what;
  std::function<void(std::string&)> damage;
  std::string messages;  // CHKDSK's lines before its figures
  uint32_t lostChains;
};

TEST(DamagedImages, CheckDiskFindsEachFaultAndFixesItForFsck) {
  const Found cases[] = {
      {"a lost chain of two clusters", [](std::string& i) { setFat12(i, 20, 21); setFat12(i, 21, 0xFFF); }, "", 1},
      {"a file longer than its chain", [](std::string& i) { setFat12(i, 3, 0xFFF); setFat12(i, 4, 0); },
       "A:\\FILE.TXT\n   Allocation error, size adjusted\n", 0},
      {"a file shorter than its chain", [](std::string& i) { put16(i, kRoot + 28, 100); },
       "A:\\FILE.TXT\n   Allocation error, size adjusted\n", 0},
      {"two files on one cluster", [](std::string& i) { put16(i, kData + 3 * kCluster + 64 + 26, 4); },
       "A:\\SUB\\IN.TXT\n   Is cross linked on allocation unit 4\n", 1},
      {"a chain that leaves the data area", [](std::string& i) { setFat12(i, 3, 0xFE0); },
       "A:\\FILE.TXT\n   Has invalid allocation unit, file truncated\nA:\\FILE.TXT\n   Allocation error, size adjusted\n", 1},
  };
  Scratch scratch;
  const std::string soundBytes = soundDisk(scratch);
  std::string image = scratch.path("damaged.img");
  for (const Found& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = soundBytes;
    c.damage(bytes);
    writeHostFile(image, bytes);
    auto machine = machineOn(image);
    pcside::dos::image::Volume* volume = nullptr;
    ASSERT_EQ(pcside::dos::image::mountedVolume(0, volume), 0);
    disk::CheckResult found = disk::checkVolume(*volume, 'A', false, false);
    std::string messages;
    for (const std::string& m : found.messages) messages += m + "\n";
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(found.lostChains, c.lostChains);
    EXPECT_EQ(testsupport::readHostFile(image), bytes);  // without /F nothing is written
    if (c.lostChains == 0 || c.messages.empty()) {
      disk::checkVolume(*volume, 'A', true, false);
      EXPECT_EQ(fsckProblems(image), "");
      EXPECT_TRUE(disk::checkVolume(*volume, 'A', false, false).messages.empty());
    }
  }
}

// CHKDSK /F keeping a lost chain: a FILE0000.CHK in the root holds its
// clusters, made at the machine's time as any new file is.
TEST(DamagedImages, ALostChainKeptBecomesAFileOfNow) {
  Scratch scratch;
  std::string bytes = soundDisk(scratch);
  setFat12(bytes, 20, 21);
  setFat12(bytes, 21, 0xFFF);
  std::string image = scratch.path("lost.img");
  writeHostFile(image, bytes);
  auto machine = machineOn(image);
  dos::setNow({2026, 12, 21, 21, 30, 0, 0});
  pcside::dos::image::Volume* volume = nullptr;
  ASSERT_EQ(pcside::dos::image::mountedVolume(0, volume), 0);
  EXPECT_EQ(disk::checkVolume(*volume, 'A', true, true).lostChains, 1u);
  EXPECT_EQ(fsckProblems(image), "");
  std::string listed = mtools("mdir", image, "-a ::");
  EXPECT_NE(listed.find("FILE0000 CHK      2048 2026-12-21  21:30"), std::string::npos) << listed;
}

}  // namespace
