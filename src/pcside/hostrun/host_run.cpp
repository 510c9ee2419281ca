#include "pcside/hostrun/host_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pcside/abrupt_end.h"
#include "pcside/child_signals.h"
#include "pcside/hostrun/input_wait.h"
#include "pcside/hostrun/pseudo_terminal.h"
#include "pcside/hostrun/screen_mirror.h"
#include "pcside/keyboard.h"
#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "pcside/terminal/terminal.h"

namespace pcside::hostrun {
namespace {

constexpr int kIdlePollMs = 10;       // between looks at the keyboard and the child
constexpr int kLastOutputMs = 100;    // for output after the child ended
constexpr int kHangupGraceMs = 1000;  // before a hung-up child is killed
using Clock = std::chrono::steady_clock;
constexpr auto kLineKeyTakenAfter = std::chrono::milliseconds(50);
constexpr auto kRawKeyGivenUpAfter = std::chrono::seconds(2);  // a reader that never wakes
constexpr auto kSecondLookAfter = std::chrono::milliseconds(2);
constexpr auto kLastOutputFor = std::chrono::milliseconds(500);
// A host program that outlives an ending signal passed on to it this long is hung up.
constexpr auto kSignalGrace = std::chrono::milliseconds(kHangupGraceMs);

// The child's terminal is an xterm of 80 x 25, whatever ours is.
void useOwnTerminal(std::vector<std::string>& env) {
  std::erase_if(env, [](const std::string& e) {
    return e.rfind("TERM=", 0) == 0 || e.rfind("COLUMNS=", 0) == 0 || e.rfind("LINES=", 0) == 0;
  });
  env.push_back("TERM=xterm-256color");
}

bool g_presentForOwnRuns = false;

// The terminal, when this run is the one to present the screen.
struct OwnPresenter {
  bool opened = false;
  OwnPresenter() {
    if (g_presentForOwnRuns && !machine().headless && !terminal::isOpen()) opened = terminal::open();
  }
  ~OwnPresenter() {
    if (opened) terminal::close();
  }
};

class Session {
 public:
  Session(PseudoTerminal& pty, ScreenMirror& mirror, pid_t pid, const ChildSignals& signals)
      : pty_(pty), mirror_(mirror), pid_(pid), signals_(signals) {}
  ~Session() {
    if (!reaped_) end();
  }

  int run() {
    bool headless = machine().headless;
    for (;;) {
      if (drain()) continue;
      if (reaped_ || childEnded()) break;
      if (signals_.received()) {
        if (outlivedSignal()) break;
      } else if (headless ? keyForWaitingChild() : keyTyped()) {
        continue;
      }
      if (waitForOutput(kIdlePollMs) < 0) break;
    }
    lastOutput();
    return exitCode_;
  }

 private:
  // Reads what the child wrote; true when there was something.
  bool drain() {
    bool any = false;
    char buf[65536];
    for (;;) {
      ssize_t n = read(pty_.master, buf, sizeof buf);
      if (n > 0) {
        mirror_.feed(buf, static_cast<size_t>(n));
        any = true;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    if (any) {
      outputSinceKey_ = true;
      mirror_.copyToVideo();
      sendInput();  // answers to the child's queries
      terminal::present();
    }
    return any;
  }

  // An ending signal was passed on: the child is given a while to end by
  // it before its terminal is hung up.
  bool outlivedSignal() {
    if (signalledAt_ == Clock::time_point{}) signalledAt_ = Clock::now();
    if (Clock::now() - signalledAt_ < kSignalGrace) return false;
    end();
    return true;
  }

  bool childEnded() {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_ || (r < 0 && errno == ECHILD)) {
      reaped_ = true;
      exitCode_ = r == pid_ ? dos::exitCodeOf(status) : 255;
      return true;
    }
    return false;
  }

  // Headless: the next script key, when the child waits for one and has
  // taken the last.
  bool keyForWaitingChild() {
    if (pty_.unread() > 0) return false;
    SessionLook look = lookAtSession(pid_);
    if (!look.waitsForInput) return false;
    if (delivered_ && !lastKeyTaken(look)) return false;
    // One look can read a process's state just before it woke and then its
    // read count just after: only a second look, with nothing read in
    // between, shows that it still waits.
    std::this_thread::sleep_for(kSecondLookAfter);
    SessionLook again = lookAtSession(pid_);
    if (!again.waitsForInput || again.progress != look.progress) return false;
    if (!deliver()) return false;
    delivered_ = true;
    outputSinceKey_ = false;
    progressAtKey_ = look.progress;
    keyTime_ = Clock::now();
    return true;
  }

  // A key's bytes can still be on their way to the child's side, counted
  // neither as unread nor as taken, while the child sleeps on; so only a
  // read done since it was sent shows that a raw reader took it (output or
  // time prove nothing: under load the bytes can take long).
  // A key that only adds to a line being typed wakes nobody: its echo, or
  // a while, has to do (a line is read whole, so keys cannot run together).
  bool lastKeyTaken(const SessionLook& look) const {
    if (look.progress != progressAtKey_) return true;
    auto since = Clock::now() - keyTime_;
    if (pty_.readsLines()) return outputSinceKey_ || since >= kLineKeyTakenAfter;
    return since >= kRawKeyGivenUpAfter;
  }

  bool keyTyped() {
    if (!keyboard::keyPressed()) return false;
    return deliver();
  }

  bool deliver() {
    mirror_.copyToVideo();
    uint16_t key = 0;
    try {
      key = keyboard::readBiosKey();
    } catch (const Halt& h) {
      end();
      exitCode_ = h.code;
      return false;
    }
    mirror_.press(key);
    sendInput();
    return true;
  }

  void sendInput() {
    std::string bytes = mirror_.takeInput();
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(pty_.master, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
      } else if (n < 0 && errno == EAGAIN) {
        // The child reads slowly: keep taking its output meanwhile.
        pollfd p{pty_.master, POLLOUT, 0};
        poll(&p, 1, kIdlePollMs);
        if (!reaped_ && childEnded()) return;
        char buf[4096];
        ssize_t got = read(pty_.master, buf, sizeof buf);
        if (got > 0) mirror_.feed(buf, static_cast<size_t>(got));
      } else if (!(n < 0 && errno == EINTR)) {
        return;
      }
    }
  }

  // -1 when the terminal is gone.
  int waitForOutput(int ms) {
    if (reaped_) return -1;
    pollfd p{pty_.master, POLLIN, 0};
    int n = poll(&p, 1, ms);
    if (n < 0 && errno == EINTR) return 0;  // a signal (a resize, one to pass on)
    if (n > 0 && (p.revents & (POLLHUP | POLLERR)) && !(p.revents & POLLIN)) return -1;
    return n;
  }

  // What the child wrote just before it ended. Our copy of the terminal is
  // closed, so the master reports the end once nobody else holds it; a
  // process the child left behind that keeps writing is not waited for.
  void lastOutput() {
    pty_.closeSlave();
    char buf[65536];
    for (Clock::time_point until = Clock::now() + kLastOutputFor; Clock::now() < until;) {
      pollfd p{pty_.master, POLLIN, 0};
      if (poll(&p, 1, kLastOutputMs) <= 0) break;
      ssize_t n = read(pty_.master, buf, sizeof buf);
      if (n > 0) mirror_.feed(buf, static_cast<size_t>(n));
      else if (!(n < 0 && (errno == EINTR || errno == EAGAIN))) break;
    }
    mirror_.copyToVideo();
    terminal::presentNow();
  }

  // Hangs the child's terminal up, as closing a terminal window does, and
  // kills what is still there after a grace period.
  void end() {
    if (reaped_) return;
    kill(-pid_, SIGHUP);
    kill(-pid_, SIGCONT);
    for (int waited = 0; waited < kHangupGraceMs; waited += kIdlePollMs) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        break;
      }
      usleep(kIdlePollMs * 1000);
    }
    if (!reaped_) {
      kill(-pid_, SIGKILL);
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      reaped_ = true;
    }
    kill(-pid_, SIGKILL);  // the rest of its session
  }

  PseudoTerminal& pty_;
  ScreenMirror& mirror_;
  pid_t pid_;
  const ChildSignals& signals_;
  Clock::time_point signalledAt_{};
  bool delivered_ = false;
  bool outputSinceKey_ = false;
  uint64_t progressAtKey_ = 0;
  Clock::time_point keyTime_{};
  bool reaped_ = false;
  int exitCode_ = 255;
};

}  // namespace

int runOnScreen(dos::SpawnRequest request, int& exitCode) {
  PseudoTerminal pty;
  if (int err = pty.open()) return err;
  request.terminal = pty.slavePath;
  useOwnTerminal(request.environment);
  int ending = 0;
  {
    OwnPresenter presenter;
    ChildSignals signals;  // after the presenter's own handlers, gone before them
    ScreenMirror mirror;
    pid_t pid = 0;
    if (int err = dos::spawnChild(request, pid)) return err;
    signals.startedGroup(pid);
    Session session(pty, mirror, pid, signals);
    exitCode = session.run();
    ending = signals.received();
  }
  // The host program has ended by the signal passed on: so do we, after it.
  if (ending) endBySignal(ending);
  return 0;
}

void presentForOwnRuns(bool on) { g_presentForOwnRuns = on; }

}  // namespace pcside::hostrun
