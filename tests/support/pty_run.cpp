/*
 * Runs a program on a pseudo-terminal and lets a test type at it, match its output and look for
 * leftover processes. The child is held on a pipe until the terminal's modes are recorded, and
 * only then execs. Output is collected by one shared reader into a growing buffer, and a mark
 * moves past each match so that the next wait sees newer text. The child leads its session, so its
 * pid also serves as the session id when /proc is searched.
 */
#include "support/pty_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

// Fields of /proc/PID/stat after the command name: state, ppid, pgrp, session.
bool statOf(pid_t pid, pid_t& parent, pid_t& session) {
  // A process may end while it is read: plain reads, no stream exceptions.
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!f) return false;
  char buf[1024];
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  std::string text(buf, n);
  // The command name may itself contain blanks or brackets, so the last ')' marks its end. From
  // "42 (a) b) S 1 42 42" the text after it gives state S, parent 1, group 42 and session 42.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 2));
  char state = 0;
  long ppid = 0, pgrp = 0, sid = 0;
  if (!(rest >> state >> ppid >> pgrp >> sid)) return false;
  if (state == 'Z') return false;  // ended, not yet reaped
  parent = static_cast<pid_t>(ppid);
  session = static_cast<pid_t>(sid);
  return true;
}

template <typename Each>
void eachProcess(Each each) {
  DIR* d = opendir("/proc");
  if (!d) return;
  while (dirent* e = readdir(d)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    // Entries that are not wholly numeric are no processes: "self" converts to 0, and trailing
    // characters leave *end non-zero.
    if (pid <= 0 || *end) continue;
    pid_t parent = 0, session = 0;
    if (statOf(static_cast<pid_t>(pid), parent, session)) each(static_cast<pid_t>(pid), parent, session);
  }
  closedir(d);
}

std::string sttyOf(const std::string& device) {
  std::string command = "stty -a -F " + device + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return "";
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

}  // namespace

PtyRun::~PtyRun() {
  if (pid_ > 0) {
    // The whole session goes, not just the child, since grandchildren could outlive it. An
    // unreaped child is then waited for so that no zombie stays behind.
    for (pid_t p : sessionLeft()) kill(p, SIGKILL);
    if (!reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  if (master_ >= 0) ::close(master_);
}

bool PtyRun::start(const std::vector<std::string>& argv, const std::vector<std::string>& env, int columns,
                   int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  int go[2];
  if (pipe(go) != 0) return false;
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    ::close(go[1]);
    char c;
    // Blocks until the parent has read the modes. The child's own copy of the write end is closed
    // first; otherwise a parent that died would not show as end of file, and the child would hang
    // here.
    if (::read(go[0], &c, 1) != 1) _exit(126);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does no PATH search, so argv[0] must be a path; it returns only on failure, which
    // becomes exit code 127.
    execv(args[0], args.data());
    _exit(127);
  }
  ::close(go[0]);
  slave_ = ptsname(master_);
  modesBefore_ = sttyOf(slave_);
  bool ok = ::write(go[1], "g", 1) == 1;
  ::close(go[1]);
  return ok && !modesBefore_.empty();
}

std::string PtyRun::modes() const { return sttyOf(slave_); }

void PtyRun::pump(int ms) {
  if (master_ < 0) return;
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, ms) > 0) {
    char buf[4096];
    // Once the other side has closed, poll returns at once and read yields nothing, so without the
    // sleep the waiting loops would spin.
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) output_.append(buf, static_cast<size_t>(n));
    else if (ms > 0) usleep(static_cast<useconds_t>(ms) * 1000);  // nobody on the other side
  }
}

bool PtyRun::waitFor(const std::string& text, int seconds) {
  auto until = Clock::now() + std::chrono::seconds(seconds);
  while (output_.find(text, mark_) == std::string::npos) {
    if (Clock::now() > until) return false;
    pump(20);
  }
  mark_ = output_.find(text, mark_) + text.size();
  return true;
}

void PtyRun::send(const std::string& bytes) {
  if (master_ < 0) return;
  [[maybe_unused]] ssize_t n = ::write(master_, bytes.data(), bytes.size());
}

void PtyRun::resize(int columns, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  // Setting the size makes the kernel send SIGWINCH to the terminal's foreground process group.
  ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyRun::hangUp() {
  ::close(master_);
  // With -1 here, pump, send and the destructor leave the closed descriptor alone.
  master_ = -1;
}

int PtyRun::waitExit(int seconds) {
  auto until = Clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) break;
    if (r < 0 || Clock::now() > until) return -1;
    // Output is drained while waiting, because a program blocked on a full terminal buffer could
    // not reach its end.
    pump(20);
  }
  reaped_ = true;
  pump(0);
  return status;
}

std::vector<pid_t> PtyRun::sessionLeft() const {
  std::vector<pid_t> left;
  eachProcess([&](pid_t pid, pid_t, pid_t session) {
    if (session == pid_ && (pid != pid_ || !reaped_)) left.push_back(pid);
  });
  return left;
}

std::vector<pid_t> PtyRun::childrenOf(pid_t parent) {
  std::vector<pid_t> children;
  eachProcess([&](pid_t pid, pid_t ppid, pid_t) {
    if (ppid == parent) children.push_back(pid);
  });
  return children;
}

}  // namespace testsupport
