#include "pcside/terminal/tty.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace pcside::terminal::tty {
namespace {

enum Mode : int { kClosed = 0, kTaken = 1, kLent = 2, kSuspended = 3 };

// Shared with the signal handlers: plain storage, written only while the
// handlers cannot see a half-made value (before g_mode says so).
int g_fd = -1;
int g_wake[2] = {-1, -1};
volatile sig_atomic_t g_mode = kClosed;
// Taken, with `enter` not sent yet: it goes out in one write with the first
// bytes we send (the first frame), and a way out before that has nothing
// to leave.
volatile sig_atomic_t g_enterUnsent = 0;
std::atomic<int> g_resized{0};
std::atomic<int> g_resumed{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers set these");
termios g_original{};
termios g_raw{};
constexpr size_t kSequenceSize = 256;
char g_enter[kSequenceSize];
size_t g_enterSize = 0;
char g_leave[kSequenceSize];
size_t g_leaveSize = 0;
int g_suspendCharacter = -1;

// SIGBUS is the machine guard's (machine_guard.h), which restores the terminal too.
constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV, SIGPIPE, SIGFPE, SIGILL};
constexpr int kAllSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV, SIGPIPE,
                               SIGFPE,  SIGILL, SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction g_previous[NSIG];
bool g_installed[NSIG];

void rawWrite(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(g_fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void wake() {
  if (g_wake[1] >= 0) {
    char c = 1;
    [[maybe_unused]] ssize_t ignored = ::write(g_wake[1], &c, 1);
  }
}

// Both async-signal-safe.
void leaveNow() {
  if (!g_enterUnsent) rawWrite(g_leave, g_leaveSize);
  tcsetattr(g_fd, TCSADRAIN, &g_original);
}
void enterNow() {
  tcsetattr(g_fd, TCSADRAIN, &g_raw);
  if (!g_enterUnsent) rawWrite(g_enter, g_enterSize);
}

void sendUnsentEnter() {
  if (!g_enterUnsent) return;
  g_enterUnsent = 0;
  rawWrite(g_enter, g_enterSize);
}

// Whether the terminal is in our modes already, as a parent of ours leaves
// it for its child: setting them again would wait until the terminal has
// read everything sent so far.
bool inRawModes() {
  termios now {};
  if (tcgetattr(g_fd, &now) != 0) return false;
  return now.c_iflag == g_raw.c_iflag && now.c_oflag == g_raw.c_oflag && now.c_cflag == g_raw.c_cflag &&
         now.c_lflag == g_raw.c_lflag && std::memcmp(now.c_cc, g_raw.c_cc, sizeof now.c_cc) == 0 &&
         cfgetispeed(&now) == cfgetispeed(&g_raw) && cfgetospeed(&now) == cfgetospeed(&g_raw);
}

void install(int sig);

// Runs the action that was there before ours, then ours again.
void raiseWithPrevious(int sig) {
  sigaction(sig, &g_previous[sig], nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  install(sig);
}

void onFatal(int sig) {
  int saved = errno;
  // While a child runs, Ctrl+C and Ctrl+\ are the child's; we wait for it.
  if ((sig == SIGINT || sig == SIGQUIT) && g_mode == kLent) {
    errno = saved;
    return;
  }
  bool wasTaken = g_mode == kTaken;
  if (wasTaken) leaveNow();
  raiseWithPrevious(sig);
  // Still here: the signal was not the end after all.
  if (wasTaken) {
    enterNow();
    g_resumed = 1;
    wake();
  }
  errno = saved;
}

void onSuspend(int sig) {
  int saved = errno;
  bool wasTaken = g_mode == kTaken;
  if (wasTaken) {
    leaveNow();
    g_mode = kSuspended;
  }
  raiseWithPrevious(sig);  // stops here until fg
  if (wasTaken) {
    enterNow();
    g_mode = kTaken;
    g_resumed = 1;
    wake();
  }
  errno = saved;
}

void onContinue(int) {
  int saved = errno;
  // Stopped without a suspend of ours (SIGSTOP): the shell may have reset
  // the modes, and the screen may be anything.
  if (g_mode == kTaken) {
    tcsetattr(g_fd, TCSADRAIN, &g_raw);
    g_resumed = 1;
    wake();
  }
  errno = saved;
}

void onResize(int) {
  int saved = errno;
  g_resized = 1;
  wake();
  errno = saved;
}

void install(int sig) {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  if (sig == SIGTSTP) sa.sa_handler = onSuspend;
  else if (sig == SIGCONT) sa.sa_handler = onContinue;
  else if (sig == SIGWINCH) sa.sa_handler = onResize;
  else sa.sa_handler = onFatal;
  sigaction(sig, &sa, nullptr);
}

void copySequence(char* dst, size_t& size, std::string_view s) {
  size = s.size() < kSequenceSize ? s.size() : kSequenceSize;
  std::memcpy(dst, s.data(), size);
}

}  // namespace

bool openDevice(const termios* found) {
  if (g_fd >= 0) return true;
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  termios t{};
  if (tcgetattr(fd, &t) != 0 || pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    ::close(fd);
    return false;
  }
  if (found) t = *found;
  g_fd = fd;
  g_original = t;
  g_raw = t;
  g_raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  g_raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // No signals from keys: Ctrl+C and Ctrl+\ are keys, and the suspend key
  // is ours to act on (suspendJob), so that the terminal is back before the
  // shell sees the job stop.
  g_raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
  g_suspendCharacter = (t.c_lflag & ISIG) && t.c_cc[VSUSP] != _POSIX_VDISABLE ? t.c_cc[VSUSP] : -1;
  g_raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  g_raw.c_cflag |= CS8;
  g_raw.c_cc[VMIN] = 1;
  g_raw.c_cc[VTIME] = 0;
  for (int sig : kAllSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    g_installed[sig] = false;
    // A signal someone chose to ignore (nohup) stays ignored.
    bool fatal = false;
    for (int f : kFatalSignals) fatal = fatal || f == sig;
    if (fatal && old.sa_handler == SIG_IGN) continue;
    g_previous[sig] = old;
    g_installed[sig] = true;
    install(sig);
  }
  return true;
}

void closeDevice() {
  if (g_fd < 0) return;
  if (g_mode == kTaken) giveBack(true);
  for (int sig : kAllSignals)
    if (g_installed[sig]) sigaction(sig, &g_previous[sig], nullptr);
  ::close(g_fd);
  ::close(g_wake[0]);
  ::close(g_wake[1]);
  g_fd = -1;
  g_wake[0] = g_wake[1] = -1;
  g_mode = kClosed;
}

int fd() { return g_fd; }
int suspendCharacter() { return g_suspendCharacter; }

void suspendJob() {
  if (g_mode != kTaken) return;
  leaveNow();
  g_mode = kSuspended;
  kill(0, SIGTSTP);  // the whole job, as the terminal would; we stop in onSuspend
  enterNow();
  g_mode = kTaken;
  g_resumed = 1;
}
int wakeFd() { return g_wake[0]; }

const termios& foundModes() { return g_original; }

void take(std::string_view enter, std::string_view leave, bool sendEnter) {
  if (g_fd < 0) return;
  copySequence(g_enter, g_enterSize, enter);
  copySequence(g_leave, g_leaveSize, leave);
  g_enterUnsent = 0;
  if (sendEnter) {
    tcsetattr(g_fd, TCSADRAIN, &g_raw);
    g_enterUnsent = 1;
  } else if (!inRawModes()) {
    tcsetattr(g_fd, TCSADRAIN, &g_raw);
  }
  g_mode = kTaken;
}

void lend() {
  if (g_fd < 0 || g_mode != kTaken) return;
  sendUnsentEnter();  // the program we hand on to continues on our screen
  g_mode = kLent;
}

void giveBack(bool flushInput, const std::string* leave) {
  if (g_fd < 0 || g_mode != kTaken) return;
  g_mode = kLent;  // the handlers leave the terminal alone from here
  if (g_enterUnsent) g_enterUnsent = 0;  // nothing of ours was shown
  else if (leave) rawWrite(leave->data(), leave->size());
  else rawWrite(g_leave, g_leaveSize);
  tcsetattr(g_fd, flushInput ? TCSAFLUSH : TCSADRAIN, &g_original);
}

void restoreAtOnce() {
  if (g_fd < 0 || g_mode != kTaken) return;
  g_mode = kLent;
  leaveNow();
}

bool writeAll(std::string_view bytes) {
  if (g_fd < 0) return false;
  // An enter sequence not sent yet goes out with the bytes, in one write:
  // the terminal's reader wakes once for the first frame.
  std::string_view enter;
  if (g_enterUnsent && g_mode == kTaken) {
    g_enterUnsent = 0;
    enter = std::string_view(g_enter, g_enterSize);
  }
  iovec parts[2] = {{const_cast<char*>(enter.data()), enter.size()},
                    {const_cast<char*>(bytes.data()), bytes.size()}};
  int first = 0;
  while (first < 2 && parts[first].iov_len == 0) ++first;
  while (first < 2) {
    ssize_t w = ::writev(g_fd, parts + first, 2 - first);
    if (w < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (w <= 0) return false;
    auto done = static_cast<size_t>(w);
    for (; first < 2 && done >= parts[first].iov_len; ++first) done -= parts[first].iov_len;
    if (first < 2) {
      parts[first].iov_base = static_cast<char*>(parts[first].iov_base) + done;
      parts[first].iov_len -= done;
    }
  }
  return true;
}

Size size() {
  winsize ws{};
  if (g_fd < 0 || ioctl(g_fd, TIOCGWINSZ, &ws) != 0) return {};
  return {ws.ws_col, ws.ws_row};
}

Events takeEvents() {
  Events e;
  e.resized = g_resized.exchange(0) != 0;
  e.resumed = g_resumed.exchange(0) != 0;
  return e;
}

void drainWake() {
  char buf[64];
  while (g_wake[0] >= 0 && ::read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

bool eventsPending() { return g_resized || g_resumed; }

}  // namespace pcside::terminal::tty
