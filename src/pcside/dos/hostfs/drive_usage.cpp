#include "pcside/dos/hostfs/drive_usage.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <sys/syscall.h>
#include <linux/futex.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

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
uint64_t walkFolder(int folderFd, uint64_t clusterBytes, const std::atomic<bool>* stop) {
  DIR* folder = fdopendir(folderFd);
  if (!folder) {
    close(folderFd);
    return 0;
  }
  uint64_t used = 0;
  while (const dirent* e = readdir(folder)) {
    if (stop && stop->load(std::memory_order_relaxed)) break;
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
      if (sub >= 0) used += walkFolder(sub, clusterBytes, stop);  // an unreadable folder counts itself alone
    }
  }
  closedir(folder);
  return used;
}

uint64_t walkRoot(const std::string& rootReal, uint64_t clusterBytes, const std::atomic<bool>* stop = nullptr) {
  const int root = open(rootReal.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return root < 0 ? 0 : walkFolder(root, clusterBytes, stop);
}

// A walk of a drive begun ahead. Its record is the machine's, so that any
// program of the run may take it; the thread that walks is this process's.
enum : uint32_t { kNoWalk = 0, kWalking = 1, kWalked = 2 };

struct Walked {
  uint64_t used = 0;
  int64_t stamp[4] = {};
  int64_t walkedAtNs = 0;
};

struct AheadThread {
  std::thread thread;
  std::atomic<bool> stop{false};
  bool forChild = false;  // claimed, to be walked once the next child has started
  std::string root;
  uint64_t clusterBytes = 0;
};
// Never destroyed: a walk still going at exit ends with the process.
AheadThread& aheadThread() {
  static AheadThread* t = new AheadThread;
  return *t;
}

uint32_t stateOf(const WalkAhead& r) { return __atomic_load_n(&r.state, __ATOMIC_ACQUIRE); }

// Whoever waits for a walk (in any process of the run) is woken at its end.
void setState(WalkAhead& r, uint32_t state) {
  if (__atomic_exchange_n(&r.state, state, __ATOMIC_ACQ_REL) == kWalking && state != kWalking)
    syscall(SYS_futex, &r.state, FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

bool walkerGone(pid_t walker) {
  if (walker == getpid()) return !aheadThread().thread.joinable() && !aheadThread().forChild;
  return kill(walker, 0) != 0 && errno == ESRCH;
}

// The walk begun ahead once it is over: kWalked, or kNoWalk when there is
// none (its walker ended before it was done, say).
uint32_t settledWalk(WalkAhead& r) {
  for (;;) {
    uint32_t state = stateOf(r);
    if (state != kWalking) return state;
    if (walkerGone(r.walker)) {
      setState(r, kNoWalk);
      return kNoWalk;
    }
    struct timespec wait {0, 20'000'000};  // then the walker is looked at again
    syscall(SYS_futex, &r.state, FUTEX_WAIT, kWalking, &wait, nullptr, 0);
  }
}

// The walk begun ahead of this figure, if it is for the same root and size
// and nothing of ours changed the drive since it began. Taken, it is gone.
std::optional<Walked> takeWalkAhead(const Drive& drive, uint64_t hash) {
  WalkAhead& r = machine().walkAhead;
  if (stateOf(r) == kNoWalk || r.drive != static_cast<uint32_t>(drive.index)) return std::nullopt;
  if (settledWalk(r) != kWalked) return std::nullopt;
  bool counts = r.rootHash == hash && r.stamped && r.changesAtStart == machine().driveUsage[drive.index].changes;
  Walked w;
  w.used = r.usedBytes;
  std::copy(r.rootStamp, r.rootStamp + 4, w.stamp);
  w.walkedAtNs = r.walkedAtNs;
  setState(r, kNoWalk);
  if (!counts) return std::nullopt;
  return w;
}

bool walkDue(const DriveUsage& usage, uint64_t hash, int64_t now) {
  return usage.rootHash != hash || now - usage.walkedAtNs >= kRecheckNs;
}

// Stops this process's walk ahead, and lets go of what it claimed.
void stopWalkAhead() {
  AheadThread& t = aheadThread();
  t.stop = true;
  if (t.thread.joinable()) t.thread.join();
  t.stop = false;
  if (t.forChild && machineAttached()) setState(machine().walkAhead, kNoWalk);
  t.forChild = false;
}

// Takes the machine's walk-ahead record for this drive: false when the
// figure is not due, or a walk is going or waiting to be taken.
bool claimWalkAhead(const Drive& drive, uint64_t clusterBytes) {
  if (drive.slot->sizeBytes == 0) return false;
  uint64_t hash = rootHash(drive, clusterBytes);
  const DriveUsage& usage = machine().driveUsage[drive.index];
  if (!walkDue(usage, hash, monotonicNs())) return false;
  WalkAhead& r = machine().walkAhead;
  uint32_t state = stateOf(r);
  if (state == kWalking && !walkerGone(r.walker)) return false;
  if (state == kWalked && r.drive == static_cast<uint32_t>(drive.index) && r.rootHash == hash &&
      r.changesAtStart == usage.changes)
    return false;
  AheadThread& t = aheadThread();
  if (t.thread.joinable()) t.thread.join();  // over: its record is not walking
  r.walker = getpid();
  r.drive = static_cast<uint32_t>(drive.index);
  r.rootHash = hash;
  r.changesAtStart = usage.changes;
  r.stamped = 0;
  setState(r, kWalking);
  t.root = drive.rootReal;
  t.clusterBytes = clusterBytes;
  beforeDetach(stopWalkAhead);  // its thread writes into the mapping
  return true;
}

void walkClaimed(WalkAhead* r, std::string root, uint64_t clusterBytes) {
  const std::atomic<bool>& stop = aheadThread().stop;
  int64_t stamp[4] = {};
  bool stamped = stampRoot(root, stamp);
  uint64_t used = walkRoot(root, clusterBytes, &stop);
  if (stop.load()) {
    setState(*r, kNoWalk);
    return;
  }
  r->usedBytes = used;
  std::copy(stamp, stamp + 4, r->rootStamp);
  r->stamped = stamped;
  r->walkedAtNs = monotonicNs();
  setState(*r, kWalked);
}

// Begins the claimed walk on a thread of this process.
void beginClaimedWalk() {
  AheadThread& t = aheadThread();
  t.forChild = false;
  // Signals stay with the main thread, whose handlers restore the terminal.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    t.thread = std::thread(walkClaimed, &machine().walkAhead, t.root, t.clusterBytes);
  } catch (const std::system_error&) {
    setState(machine().walkAhead, kNoWalk);  // no thread to be had: walked when asked for
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

std::atomic<bool>* g_stopOnChildEnd = nullptr;
void stopOnChildEnd(int) {
  if (g_stopOnChildEnd) g_stopOnChildEnd->store(true);
}

// A caller that only waits for its child walks on its own thread: a thread
// would take about as long to start as a hundred files take to walk. The
// child's end stops the walk, so that the caller is not kept from its end.
void walkWhileChildRuns(pid_t child) {
  AheadThread& t = aheadThread();
  g_stopOnChildEnd = &t.stop;
  struct sigaction stop {}, before {};
  stop.sa_handler = stopOnChildEnd;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &stop, &before);
  siginfo_t info{};
  // Ended before the handler was there: no signal will come.
  if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
    t.stop.store(true);
  walkClaimed(&machine().walkAhead, t.root, t.clusterBytes);
  sigaction(SIGCHLD, &before, nullptr);
  g_stopOnChildEnd = nullptr;
  t.stop.store(false);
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
    if (ahead && stamped && std::equal(stamp, stamp + 4, ahead->stamp)) {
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
  if (claimWalkAhead(drive, clusterBytes)) beginClaimedWalk();
}

void walkAheadOfChild(const Drive& drive, uint64_t clusterBytes) {
  if (claimWalkAhead(drive, clusterBytes)) aheadThread().forChild = true;
}

void childStarted(pid_t child) {
  AheadThread& t = aheadThread();
  if (!t.forChild) return;
  if (child > 0) walkWhileChildRuns(child);
  t.forChild = false;
  if (child <= 0) setState(machine().walkAhead, kNoWalk);
}

void childEnded() {
  // A child may have changed any drive, and not through us.
  for (DriveUsage& usage : machine().driveUsage) ++usage.changes;
}

void adjustUsedBytes(const Drive& drive, int64_t delta) {
  DriveUsage& usage = machine().driveUsage[drive.index];
  ++usage.changes;  // a walk begun before this change may or may not have counted it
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
