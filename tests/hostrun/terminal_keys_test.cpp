// On a real pseudo-terminal: what a user's terminal sends for a key goes
// through the key decoder and reaches a host program inside the PC screen
// as an xterm sends it; afterwards the terminal is given back.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hostrun/demo_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs a program as the child of a new 25 by 80 pseudo-terminal. The test holds the master side:
// it types there and must keep reading there, or the child could block on a full terminal buffer.
class Terminal {
 public:
  Terminal(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      // putenv keeps the pointer it is given, which is enough here because execv copies the
      // environment before the strings can go away.
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      unsetenv("PCSIDE_MACHINE");
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      // Reached only when execv fails; _exit keeps the forked copy of the test from running the
      // parent's exit handlers.
      _exit(127);
    }
  }
  ~Terminal() {
    if (master_ >= 0) close(master_);
    // A child already reaped by exitCode() must not be signalled, as its process number may belong
    // to another process by now.
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }
  void type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  // Reads what the terminal is sent (so the screen never blocks) until the
  // condition holds or five seconds pass.
  template <typename F>
  bool until(F condition) {
    for (auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end;) {
      if (condition()) return true;
      pollfd p{master_, POLLIN, 0};
      // The wait of at most 10 ms lets the condition be tested again even when the terminal sends
      // nothing, as when it depends on a log file.
      if (poll(&p, 1, 10) > 0) {
        char buf[4096];
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) received_.append(buf, static_cast<size_t>(n));
      }
    }
    return condition();
  }

  int exitCode() {
    int status = 0;
    // Polling with WNOHANG inside until() keeps the output flowing while the child shuts down.
    // until() returns at the first success, so a reaped child is not waited for twice. A timeout
    // or death by a signal gives -1.
    bool done = until([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    ended_ = done;
    return done && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& received() const { return received_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string received_;
};

// A file that does not exist yet gives no lines, so a caller can poll for a log before the program
// has made it.
std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

TEST(HostKeysOnATerminal, TypedKeysReachTheHostProgramAsAnXtermSendsThem) {
  hostruntest::DemoMachine m;
  m.linkHostProgram("KEYS.EXE", "hostkeys");
  std::string log = m.folder() + "/keys.log";
  Terminal t({testsupport::binFolder() + "/pcside", "run", "-m", m.folder(), "--cd", "C:\\", "C:\\KEYS.EXE"},
             {"TERM=xterm-256color", "HOSTKEYS_LOG=" + log, "LANG=C.UTF-8"});
  ASSERT_TRUE(t.started());
  // Keys are typed only once the program has logged that it is ready.
  ASSERT_TRUE(t.until([&] { return lines(log) == std::vector<std::string>{"ready"}; })) << t.received();
  struct Key {
    const char* typed;
    const char* what;
    const char* received;
  } keys[] = {
      {"a", "a", "61"},
      {"\x1b[A", "Up", "1B 5B 41"},
      {"\x1bOP", "F1", "1B 4F 50"},
      {"\x1b[15~", "F5", "1B 5B 31 35 7E"},
      {"\x1b[1;5H", "Ctrl+Home", "1B 5B 31 3B 35 48"},
      {"\x1b[Z", "Shift+Tab", "1B 5B 5A"},
      {"\x1bx", "Alt+X", "1B 78"},
      {"\x7f", "Backspace", "7F"},
      {"\r", "Enter", "0D"},
      {"\x03", "Ctrl+C", "03"},
      {"\xc3\xa9", "e acute", "C3 A9"},
      {"\x1b", "Esc alone", "1B"},
  };
  size_t seen = 1;
  for (const Key& k : keys) {
    t.type(k.typed);
    // Each key must be logged before the next is typed. Otherwise the lone Esc and the q after it
    // could be taken together as Alt+Q.
    ASSERT_TRUE(t.until([&] { return lines(log).size() > seen; })) << k.what;
    EXPECT_EQ(lines(log)[seen], k.received) << k.what;
    ++seen;
  }
  t.type("q");
  EXPECT_EQ(t.exitCode(), 0);
  // The screen was shown, and the terminal's own screen is back at the end.
  EXPECT_NE(t.received().find("ready"), std::string::npos);
  // This sequence makes an xterm leave the alternate screen.
  EXPECT_NE(t.received().rfind("\x1b[?1049l"), std::string::npos);
}

}  // namespace
