#include "pcside/hostrun/input_wait.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace pcside::hostrun {
namespace {

std::string readSmall(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  char buf[512];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

bool isInputCall(long call) {
  switch (call) {
    case SYS_read:
    case SYS_readv:
    case SYS_pselect6:
    case SYS_ppoll:
    case SYS_epoll_pwait:
#ifdef SYS_select
    case SYS_select:
#endif
#ifdef SYS_poll
    case SYS_poll:
#endif
#ifdef SYS_epoll_wait
    case SYS_epoll_wait:
#endif
      return true;
    default: return false;
  }
}

bool isWaitCall(long call) { return call == SYS_wait4 || call == SYS_waitid; }

// The sum of the numeric fields named in a /proc file ("name: value");
// false when the file cannot be read.
bool sumOfFields(const std::string& path, std::initializer_list<const char*> names, uint64_t& total) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf - 1);
  close(fd);
  if (n <= 0) return false;
  std::string text(buf, static_cast<size_t>(n));
  for (const char* name : names) {
    size_t at = text.find(name);
    if (at != std::string::npos) total += std::strtoull(text.c_str() + at + std::strlen(name), nullptr, 10);
  }
  return true;
}

// What a process has read so far. Its context switches are no sure sign of
// that: a process is shown asleep in a read just before the switch it
// sleeps by is counted.
uint64_t progressOf(const std::string& base) {
  uint64_t total = 0;
  if (!sumOfFields(base + "/io", {"rchar:"}, total))
    sumOfFields(base + "/status", {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}, total);
  return total;
}

}  // namespace

SessionLook lookAtSession(pid_t session) {
  SessionLook look;
  DIR* proc = opendir("/proc");
  if (!proc) return look;
  bool reading = false, busy = false;
  while (dirent* e = readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    std::string base = std::string("/proc/") + e->d_name;
    std::string stat = readSmall(base + "/stat");
    size_t paren = stat.rfind(')');
    if (paren == std::string::npos) continue;
    // After the name: state, parent, group, session.
    char state = 0;
    long parent = 0, group = 0, sid = 0;
    if (std::sscanf(stat.c_str() + paren + 1, " %c %ld %ld %ld", &state, &parent, &group, &sid) != 4 || sid != session)
      continue;
    if (state == 'Z') continue;
    look.progress += progressOf(base);
    if (state != 'S') {
      busy = true;
      break;
    }
    std::string call = readSmall(base + "/syscall");
    if (call.empty() || call[0] < '0' || call[0] > '9') {  // running after all, or not to be seen
      busy = true;
      break;
    }
    if (isInputCall(std::strtol(call.c_str(), nullptr, 10))) reading = true;
    else if (!isWaitCall(std::strtol(call.c_str(), nullptr, 10))) {
      busy = true;
      break;
    }
  }
  closedir(proc);
  look.waitsForInput = reading && !busy;
  return look;
}

}  // namespace pcside::hostrun
