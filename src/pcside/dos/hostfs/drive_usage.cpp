#include "pcside/dos/hostfs/drive_usage.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <system_error>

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
bool stampRoot(const std::string& rootReal, int64_t (&stamp)[4]) {
  struct stat st {};
  if (stat(rootReal.c_str(), &st) != 0) return false;
  stamp[0] = st.st_mtim.tv_sec;
  stamp[1] = st.st_mtim.tv_nsec;
  stamp[2] = st.st_ctim.tv_sec;
  stamp[3] = st.st_ctim.tv_nsec;
  return true;
}

// What is below the folder open on folderFd (closed here). Names are looked
// up in their folder and the kind comes from the listing, so only a file
// costs a call of its own (its size).
uint64_t walkFolder(int folderFd, uint64_t clusterBytes) {
  DIR* folder = fdopendir(folderFd);
  if (!folder) {
    close(folderFd);
    return 0;
  }
  uint64_t used = 0;
  while (const dirent* e = readdir(folder)) {
    const char* name = e->d_name;
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
    unsigned char type = e->d_type;
    struct stat st {};
    if (type == DT_REG || type == DT_UNKNOWN) {
      if (fstatat(dirfd(folder), name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_LNK;
    }
    if (type == DT_REG) {
      used += roundUp(static_cast<uint64_t>(st.st_size), clusterBytes);
    } else if (type == DT_DIR) {
      used += clusterBytes;
      const int sub = openat(dirfd(folder), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) used += walkFolder(sub, clusterBytes);  // an unreadable folder counts itself alone
    }
  }
  closedir(folder);
  return used;
}

uint64_t walkRoot(const std::string& rootReal, uint64_t clusterBytes) {
  const int root = open(rootReal.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return root < 0 ? 0 : walkFolder(root, clusterBytes);
}

// A walk of a drive begun ahead (this process only; the machine's figure
// is written by the thread that asks for it).
struct Walked {
  uint64_t used = 0;
  int64_t stamp[4] = {};
  bool stamped = false;
  int64_t walkedAtNs = 0;
};
struct WalkAhead {
  uint64_t hash = 0;
  std::future<Walked> walked;
};
WalkAhead g_ahead[kDriveCount];

// The walk begun ahead of this one, if it is for the same root and size.
std::optional<Walked> takeWalkAhead(const Drive& drive, uint64_t hash) {
  WalkAhead& ahead = g_ahead[drive.index];
  if (!ahead.walked.valid()) return std::nullopt;
  Walked walked = ahead.walked.get();
  if (ahead.hash != hash) return std::nullopt;
  return walked;
}

bool walkDue(const DriveUsage& usage, uint64_t hash, int64_t now) {
  return usage.rootHash != hash || now - usage.walkedAtNs >= kRecheckNs;
}

}  // namespace

uint64_t walkUsedBytes(const Drive& drive, uint64_t clusterBytes) { return walkRoot(drive.rootReal, clusterBytes); }

uint64_t usedBytes(const Drive& drive, uint64_t clusterBytes) {
  DriveUsage& usage = machine().driveUsage[drive.index];
  uint64_t hash = rootHash(drive, clusterBytes);
  std::optional<Walked> ahead = takeWalkAhead(drive, hash);
  int64_t now = monotonicNs();
  int64_t stamp[4] = {};
  bool stamped = stampRoot(drive.rootReal, stamp);
  if (walkDue(usage, hash, now) || !stamped || !std::equal(stamp, stamp + 4, usage.rootStamp)) {
    if (ahead && ahead->stamped && stamped && std::equal(stamp, stamp + 4, ahead->stamp)) {
      usage.usedBytes = ahead->used;
      usage.walkedAtNs = ahead->walkedAtNs;
    } else {
      usage.usedBytes = walkUsedBytes(drive, clusterBytes);
      usage.walkedAtNs = monotonicNs();
    }
    usage.rootHash = hash;
    std::copy(stamp, stamp + 4, usage.rootStamp);
  }
  return usage.usedBytes;
}

void walkAhead(const Drive& drive, uint64_t clusterBytes) {
  WalkAhead& ahead = g_ahead[drive.index];
  if (ahead.walked.valid() || drive.slot->sizeBytes == 0) return;
  uint64_t hash = rootHash(drive, clusterBytes);
  if (!walkDue(machine().driveUsage[drive.index], hash, monotonicNs())) return;
  // Signals stay with the main thread, whose handlers restore the terminal.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    ahead.walked = std::async(std::launch::async, [root = drive.rootReal, clusterBytes] {
      Walked w;
      w.stamped = stampRoot(root, w.stamp);
      w.used = walkRoot(root, clusterBytes);
      w.walkedAtNs = monotonicNs();
      return w;
    });
    ahead.hash = hash;
  } catch (const std::system_error&) {
    // No thread to be had: the figure is walked when asked for.
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void dropWalksAhead() {
  for (WalkAhead& ahead : g_ahead)
    if (ahead.walked.valid()) ahead.walked.get();
}

void adjustUsedBytes(const Drive& drive, int64_t delta) {
  // A walk begun before this change may or may not have counted it.
  if (g_ahead[drive.index].walked.valid()) g_ahead[drive.index].walked.get();
  DriveUsage& usage = machine().driveUsage[drive.index];
  if (usage.rootHash == 0 || drive.slot->sizeBytes == 0) return;  // the first walk will count it
  if (delta < 0 && static_cast<uint64_t>(-delta) > usage.usedBytes) usage.usedBytes = 0;
  else usage.usedBytes += static_cast<uint64_t>(delta);
  stampRoot(drive.rootReal, usage.rootStamp);
}

uint64_t countedBytes(const Drive& drive, uint64_t fileBytes) {
  return roundUp(fileBytes, sizedGeometry(*drive.slot).clusterBytes());
}

void releaseFile(const Drive& drive, uint64_t fileBytes) {
  if (drive.slot->sizeBytes > 0) adjustUsedBytes(drive, -static_cast<int64_t>(countedBytes(drive, fileBytes)));
}

}  // namespace pcside::dos::hostfs
