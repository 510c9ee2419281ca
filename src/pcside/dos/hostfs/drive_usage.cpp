#include "pcside/dos/hostfs/drive_usage.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "pcside/dos/disk_usage.h"

namespace pcside::dos::hostfs {
namespace {

constexpr int64_t kRecheckNs = 5'000'000'000;

int64_t monotonicNs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

uint64_t rootHash(const Drive& drive, uint64_t clusterBytes) {
  uint64_t h = std::hash<std::string>{}(drive.rootReal) ^ (drive.slot->sizeBytes * 0x9E3779B97F4A7C15ull) ^ clusterBytes;
  return h ? h : 1;
}

// A host change in the root (the commonest) is seen at once, a deeper one
// at the next walk.
bool stampRoot(const Drive& drive, int64_t (&stamp)[4]) {
  struct stat st {};
  if (stat(drive.rootReal.c_str(), &st) != 0) return false;
  stamp[0] = st.st_mtim.tv_sec;
  stamp[1] = st.st_mtim.tv_nsec;
  stamp[2] = st.st_ctim.tv_sec;
  stamp[3] = st.st_ctim.tv_nsec;
  return true;
}

}  // namespace

uint64_t walkUsedBytes(const Drive& drive, uint64_t clusterBytes) {
  namespace fs = std::filesystem;
  uint64_t used = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(drive.rootReal, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // One lstat an entry gives its kind and its size (links count nothing).
    struct stat st {};
    if (lstat(it->path().c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) used += clusterBytes;
    else if (S_ISREG(st.st_mode)) used += roundUp(static_cast<uint64_t>(st.st_size), clusterBytes);
  }
  return used;
}

uint64_t usedBytes(const Drive& drive, uint64_t clusterBytes) {
  DriveUsage& usage = machine().driveUsage[drive.index];
  uint64_t hash = rootHash(drive, clusterBytes);
  int64_t now = monotonicNs();
  int64_t stamp[4] = {};
  bool stamped = stampRoot(drive, stamp);
  if (usage.rootHash != hash || now - usage.walkedAtNs >= kRecheckNs || !stamped ||
      !std::equal(stamp, stamp + 4, usage.rootStamp)) {
    usage.usedBytes = walkUsedBytes(drive, clusterBytes);
    usage.walkedAtNs = monotonicNs();
    usage.rootHash = hash;
    std::copy(stamp, stamp + 4, usage.rootStamp);
  }
  return usage.usedBytes;
}

void adjustUsedBytes(const Drive& drive, int64_t delta) {
  DriveUsage& usage = machine().driveUsage[drive.index];
  if (usage.rootHash == 0 || drive.slot->sizeBytes == 0) return;  // the first walk will count it
  if (delta < 0 && static_cast<uint64_t>(-delta) > usage.usedBytes) usage.usedBytes = 0;
  else usage.usedBytes += static_cast<uint64_t>(delta);
  stampRoot(drive, usage.rootStamp);
}

uint64_t countedBytes(const Drive& drive, uint64_t fileBytes) {
  return roundUp(fileBytes, sizedGeometry(*drive.slot).clusterBytes());
}

void releaseFile(const Drive& drive, uint64_t fileBytes) {
  if (drive.slot->sizeBytes > 0) adjustUsedBytes(drive, -static_cast<int64_t>(countedBytes(drive, fileBytes)));
}

}  // namespace pcside::dos::hostfs
