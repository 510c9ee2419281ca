// The terminal on a real pseudo-terminal: what a program of ours writes on
// the way in and out, the modes it leaves behind after every way out, keys
// through the whole path, resizes, hand-over around a child, and a frame the
// throttle held back.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <string>
#include <thread>

#include "pcside/machine.h"
#include "pcside/terminal/hand_over.h"
#include "pcside/terminal/terminal.h"
#include "pcside/video.h"
#include "support/test_machine.h"

namespace {

using namespace std::chrono_literals;
namespace terminal = pcside::terminal;

const std::string kEnter = "\x1b[?1049h\x1b[?7l\x1b[?1036s\x1b[?1036h";
const std::string kRestore = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1036r";
const std::string kLeave = kRestore + "\x1b[?1049l";

void putText(int column, int row, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    pcside::video::putCell(column + static_cast<int>(i), row, {static_cast<uint8_t>(text[i]), 0x07});
}

// The write calls this process has made so far (each write or writev counts once).
long writeCalls() {
  FILE* f = std::fopen("/proc/self/io", "r");
  if (!f) return -1;
  char line[128];
  long n = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "syscw: %ld", &n) == 1) break;
  std::fclose(f);
  return n;
}

// Reads a line in whatever mode the terminal is in (cooked after we gave it back).
std::string readLine() {
  std::string line;
  char c;
  while (::read(0, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// The program in the pseudo-terminal: shows HELLO, then for each key shows
// its code on row 2 and acts on a few: Ctrl+Q ends (then waits for a line),
// 'c' hands the terminal to a "child" that reads a line, 't' writes twice
// within a frame and then stays busy, 'w' writes without presenting and then
// stays busy.
[[noreturn]] void program() {
  setenv("TERM", "xterm", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  unsetenv("PCSIDE_ESC_TIMEOUT");
  readLine();  // the test has seen the modes as they were
  const char* plan = std::getenv("TTY_SESSION_PLAN");
  if (plan && std::string(plan) == "close-at-once") {
    // Ends before its first frame is due, then says so on its own.
    if (!terminal::open()) _exit(10);
    terminal::close();
    if (::write(1, "closed\n", 7) != 7) _exit(13);
    readLine();
    _exit(0);
  }
  long writesBefore = writeCalls();
  if (!terminal::open()) _exit(10);
  putText(0, 0, "HELLO");
  terminal::presentNow();
  if (plan && std::string(plan) == "count-writes") {
    putText(0, 5, "writes " + std::to_string(writeCalls() - writesBefore));
    terminal::presentNow();
  }
  for (;;) {
    std::optional<uint16_t> key = terminal::readKey(20000);
    if (!key && terminal::endRequested()) {  // as the keyboard's halt would
      terminal::close();
      _exit(12);
    }
    if (!key) _exit(11);
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", *key);
    putText(0, 1, hex);
    if (*key == 0x1011) break;
    if (*key == 0x2E63) {  // c
      terminal::beforeChild(terminal::ChildTerminal::Host);
      std::string line = readLine();
      putText(0, 2, "child read " + line);
      terminal::afterChild();
    }
    if (*key == 0x1474) {  // t
      putText(0, 3, "Alpha");
      terminal::present();
      putText(10, 3, "Bravo");
      terminal::present();
      std::this_thread::sleep_for(400ms);
      putText(20, 3, "Charlie");
      terminal::present();
    }
    if (*key == 0x1177) {  // w
      putText(0, 4, "Delta");
      std::this_thread::sleep_for(400ms);
      putText(10, 4, "Echo");
    }
  }
  terminal::close();
  readLine();
  _exit(0);
}

class TtySession : public ::testing::Test {
 protected:
  void start(int columns = 80, int rows = 25, std::function<void()> before = {}) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      if (before) before();
      program();
    }
    found_ = modes();
    send("go\n");
    waitFor("go\r\n");
  }

  void TearDown() override {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }

  // Reads until the output since the last mark holds `text`.
  bool waitFor(const std::string& text) {
    auto until = std::chrono::steady_clock::now() + 10s;
    while (output_.find(text, mark_) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until) return false;
      pump(50);
    }
    mark_ = output_.find(text, mark_) + text.size();
    return true;
  }

  void pump(int ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, ms) > 0) {
      char buf[4096];
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) output_.append(buf, static_cast<size_t>(n));
    }
  }

  // The key code the program showed last (row 2), once it is `code`.
  bool sawKey(const char* code) {
    auto until = std::chrono::steady_clock::now() + 10s;
    while (testsupport::screenText(1, 2, 4) != code) {
      if (std::chrono::steady_clock::now() > until) return false;
      pump(20);
    }
    return true;
  }

  void send(const std::string& bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

  termios modes() {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }

  // The modes change just after the bytes that announce them are written, so
  // wait for them rather than read them once.
  template <typename Pred>
  bool waitForModes(Pred pred) {
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!pred(modes())) {
      if (std::chrono::steady_clock::now() > until) return false;
      pump(5);
    }
    return true;
  }

  static bool cooked(const termios& t) {
    return (t.c_lflag & ECHO) && (t.c_lflag & ICANON) && t.c_cc[VINTR] == 3 && (t.c_iflag & ICRNL);
  }

  int exitStatus() {
    int status = 0;
    auto until = std::chrono::steady_clock::now() + 10s;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) return -1;
      pump(20);
    }
    pid_ = -1;
    pump(0);
    return status;
  }

  testsupport::TestMachine machine_;
  int master_ = -1;
  termios found_{};
  pid_t pid_ = -1;
  std::string output_;
  size_t mark_ = 0;
};

TEST_F(TtySession, OpenTakesTheTerminalAndCloseGivesItBackAsItWas) {
  start();
  const termios& before = found_;
  ASSERT_TRUE(cooked(before));
  ASSERT_TRUE(waitFor("HELLO"));
  EXPECT_EQ(output_.substr(4, kEnter.size()), kEnter);
  EXPECT_TRUE(waitForModes([](const termios& t) { return !(t.c_lflag & ICANON); }));
  termios raw = modes();
  EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON));
  EXPECT_FALSE(raw.c_lflag & ISIG);  // Ctrl+C, Ctrl+\ and Ctrl+Z reach us as bytes
  EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));

  send("\x03");  // Ctrl+C is a key, not a signal
  EXPECT_TRUE(sawKey("2E03"));
  send("\x1b[1;5H");
  EXPECT_TRUE(sawKey("7700"));
  send("\x1b");  // alone: Esc after the short timeout
  EXPECT_TRUE(sawKey("011B"));
  send("\x1b" "d");
  EXPECT_TRUE(sawKey("2000"));
  send("\x1b[1;");  // one sequence in two writes
  std::this_thread::sleep_for(5ms);
  send("5F");
  EXPECT_TRUE(sawKey("7500"));

  send("\x11");  // Ctrl+Q: the program closes the terminal
  ASSERT_TRUE(waitFor(kLeave));
  EXPECT_TRUE(waitForModes([&](const termios& t) { return t.c_lflag == before.c_lflag; }));
  termios after = modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cc[VINTR], before.c_cc[VINTR]);
  send("\n");
  int status = exitStatus();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Nothing after the way out but the echo of the line we typed.
  EXPECT_EQ(output_.substr(mark_), "\r\n");
}

TEST_F(TtySession, TheWayInGoesOutInOneWriteWithTheFirstFrame) {
  start(80, 25, [] { setenv("TTY_SESSION_PLAN", "count-writes", 1); });
  ASSERT_TRUE(waitFor("HELLO"));
  EXPECT_EQ(output_.substr(4, kEnter.size()), kEnter);
  EXPECT_TRUE(waitFor("writes 1"));
}

TEST_F(TtySession, AProgramEndingBeforeItsFirstFrameLeavesTheScreenAlone) {
  start(80, 25, [] { setenv("TTY_SESSION_PLAN", "close-at-once", 1); });
  const size_t opened = mark_;
  ASSERT_TRUE(waitFor("closed\r\n"));
  // Raw modes came and went; no alternate screen was entered or left.
  EXPECT_EQ(output_.substr(opened), "closed\r\n");
  EXPECT_TRUE(cooked(modes()));
  send("done\n");
  int status = exitStatus();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(TtySession, AFatalSignalRestoresTheTerminal) {
  start();
  ASSERT_TRUE(waitFor("HELLO"));
  kill(pid_, SIGTERM);
  int status = exitStatus();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(output_.substr(output_.size() - kLeave.size()), kLeave);
}

TEST_F(TtySession, SuspendAndResumeLeaveAndTakeBackAndRepaint) {
  start();
  ASSERT_TRUE(waitFor("HELLO"));
  // The suspend key gives the terminal back first, then stops the job (here
  // an orphaned one, which the system does not stop), then takes it again.
  send("\x1a");
  EXPECT_TRUE(waitFor(kLeave + kEnter));
  EXPECT_TRUE(waitFor("\x1b[0m\x1b[2J"));
  EXPECT_TRUE(waitFor("HELLO"));
  send("w");
  EXPECT_TRUE(sawKey("1177"));  // and the suspend key was no key
  kill(pid_, SIGTSTP);
  // The terminal is given back before the stop and taken again after it,
  // then everything is painted anew.
  EXPECT_TRUE(waitFor(kLeave + kEnter));
  EXPECT_TRUE(waitFor("\x1b[0m\x1b[2J"));
  EXPECT_TRUE(waitFor("HELLO"));
  kill(pid_, SIGSTOP);
  kill(pid_, SIGCONT);
  EXPECT_TRUE(waitFor("\x1b[0m\x1b[2J"));
  EXPECT_TRUE(waitFor("HELLO"));
  send("q");
  EXPECT_TRUE(sawKey("1071"));
}

TEST_F(TtySession, ASmallTerminalGetsANoticeUntilItGrows) {
  start(60, 20);
  ASSERT_TRUE(waitFor("Terminal too small:"));
  EXPECT_TRUE(waitFor("60 x 20, needs 80 x 24."));
  EXPECT_EQ(output_.find("HELLO"), std::string::npos);
  winsize ws{};
  ws.ws_col = 100;
  ws.ws_row = 30;
  ioctl(master_, TIOCSWINSZ, &ws);
  // Larger than the screen: cleared to black around it.
  EXPECT_TRUE(waitFor("\x1b[0;40m\x1b[2J"));
  EXPECT_TRUE(waitFor("HELLO"));
  ws.ws_col = 79;
  ioctl(master_, TIOCSWINSZ, &ws);
  EXPECT_TRUE(waitFor("79 x 30, needs 80 x 24."));
  EXPECT_TRUE(waitFor("or press Ctrl-C twice to end."));
}

TEST_F(TtySession, KeysTypedAtTheNoticeWaitUntilTheScreenFits) {
  start(70, 20);
  ASSERT_TRUE(waitFor("70 x 20, needs 80 x 24."));
  // One Ctrl-C, then other keys: nothing ends and nothing reaches the program.
  send("\x03w");
  send("x");
  pump(200);
  EXPECT_EQ(testsupport::screenText(1, 2, 4), "    ");
  winsize ws{};
  ws.ws_col = 80;
  ws.ws_row = 24;
  ioctl(master_, TIOCSWINSZ, &ws);
  ASSERT_TRUE(waitFor("HELLO"));
  EXPECT_TRUE(sawKey("2D78"));  // w, then x, in the order typed
  send("q");
  EXPECT_TRUE(sawKey("1071"));
}

TEST_F(TtySession, CtrlCTwiceAtTheNoticeEndsWithTheTerminalGivenBack) {
  start(60, 20);
  ASSERT_TRUE(waitFor("or press Ctrl-C twice to end."));
  send("\x03");
  pump(100);
  send("\x03");
  ASSERT_TRUE(waitFor(kLeave));
  EXPECT_TRUE(waitForModes(cooked));
  send("\n");
  int status = exitStatus();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 12) << status;
  EXPECT_TRUE(pcside::machine().endRequested);
}

TEST_F(TtySession, AChildGetsTheTerminalAsFoundAndTheScreenComesBackWhole) {
  start();
  ASSERT_TRUE(waitFor("HELLO"));
  send("c");
  ASSERT_TRUE(waitFor(kLeave));
  // The child sees a normal terminal: echo, lines, Ctrl+C as interrupt.
  EXPECT_TRUE(waitForModes(cooked));
  send("hi\n");
  EXPECT_TRUE(waitFor("hi\r\n"));
  EXPECT_TRUE(waitFor(kEnter));
  EXPECT_TRUE(waitFor("\x1b[0m\x1b[2J"));
  EXPECT_TRUE(waitFor("HELLO"));
  EXPECT_TRUE(waitFor("child read hi"));
  EXPECT_TRUE(waitForModes([](const termios& t) { return !(t.c_lflag & ICANON); }));
}

TEST_F(TtySession, AChildOfOursStaysInTheAlternateScreenForItsParent) {
  // A parent of ours holds the terminal (lent to us) and continues after us.
  start(80, 25, [] {
    termios found{};
    tcgetattr(0, &found);
    terminal::handover::hold(found, kEnter, kLeave);
  });
  ASSERT_TRUE(waitFor("HELLO"));
  send("\x11");
  ASSERT_TRUE(sawKey("1011"));
  send("\n");
  int status = exitStatus();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(output_.find("\x1b[?1049"), std::string::npos);
  EXPECT_TRUE(terminal::handover::held());
}

TEST_F(TtySession, AFrameHeldBackByTheThrottleStillGoesOut) {
  start();
  ASSERT_TRUE(waitFor("HELLO"));
  send("t");
  // Bravo was written within a frame of Alpha; the program then stays busy
  // for 400 ms without writing or reading. Bravo must show before Charlie is
  // written, not together with it.
  ASSERT_TRUE(waitFor("Alpha"));
  ASSERT_TRUE(waitFor("Bravo"));
  EXPECT_EQ(output_.find("Charlie"), std::string::npos);
  EXPECT_TRUE(waitFor("Charlie"));
}

TEST_F(TtySession, AWriteGoesOutWithoutTheProgramAskingWhileItStaysBusy) {
  start();
  ASSERT_TRUE(waitFor("HELLO"));
  send("w");
  // Nothing presents Delta: the program neither presents nor reads a key
  // for 400 ms after writing it. It must show before Echo is written.
  ASSERT_TRUE(waitFor("Delta"));
  EXPECT_EQ(output_.find("Echo"), std::string::npos);
  EXPECT_TRUE(waitFor("Echo"));
}

}  // namespace
