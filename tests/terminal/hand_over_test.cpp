// Hand-overs on a real pseudo-terminal: a parent of ours runs a child, and
// what goes to the terminal from the parent's 'r' key to its "back" line is
// measured. A child of ours continues on the parent's screen and sends only
// the cells it changes; a host program given the terminal gets it as it was
// found, and the screen is painted anew after it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kLeave = "\x1b[?1049l";
const std::string kEnter = "\x1b[?1049h";
const std::string kClear = "\x1b[2J";

class HandOver : public ::testing::Test {
 protected:
  void TearDown() override {
    if (pid_ > 0) {
      // Ended as a user ends it, so that it removes its machine file; killed
      // only if it does not end. What it writes as it ends is read, so that
      // a full terminal does not hold it.
      kill(pid_, SIGTERM);
      bool ended = false;
      for (int i = 0; i < 200 && !ended; ++i) {
        ended = waitpid(pid_, nullptr, WNOHANG) == pid_;
        if (!ended) readSome(10);
      }
      if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
    }
    if (master_ >= 0) ::close(master_);
  }

  void installProgram(const std::string& name, const std::string& text, bool executable) {
    std::string path = machine_.drive('C') + "/" + name;
    std::ofstream(path) << text;
    if (executable) fs::permissions(path, fs::perms::owner_all);
  }

  // pcside run in a pseudo-terminal of its own: PARENT.EXE paints its screen
  // and runs CHILD.EXE with the tail on each 'r'. With a trace file, the
  // whole run goes on under strace, which logs starts, threads and opened
  // files there.
  void start(const std::string& childTail, const std::string& trace = "", const char* term = "xterm") {
    installProgram("PARENT.EXE", "PCSIDE-PROGRAM handover\n", false);
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      setenv("TERM", term, 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("PCSIDE_MACHINE");
      std::string pcside = testsupport::binFolder() + "/pcside";
      if (!trace.empty())
        execlp("strace", "strace", "-f", "-qq", "-e", "trace=execve,clone,clone3,ioctl,openat", "-o", trace.c_str(),
               pcside.c_str(), "run", "-m", machine_.folder().c_str(), "C:\\PARENT.EXE", "paint", "C:\\CHILD.EXE",
               childTail.c_str(), static_cast<char*>(nullptr));
      else
        execl(pcside.c_str(), pcside.c_str(), "run", "-m", machine_.folder().c_str(), "C:\\PARENT.EXE", "paint",
              "C:\\CHILD.EXE", childTail.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // Reads what the terminal gets until `text` shows after the mark, and
  // moves the mark past it.
  bool waitFor(const std::string& text) {
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
      if (size_t at = output_.find(text, mark_); at != std::string::npos) {
        mark_ = at + text.size();
        return true;
      }
      readSome(50);
    }
    return false;
  }

  void readSome(int waitMs) {
    pollfd p{master_, POLLIN, 0};
    char buf[8192];
    ssize_t n = poll(&p, 1, waitMs) > 0 ? ::read(master_, buf, sizeof buf) : 0;
    if (n > 0) output_.append(buf, static_cast<size_t>(n));
  }

  // Everything sent for one run of the child, up to the parent's back line.
  std::string runChild() {
    size_t from = output_.size();
    mark_ = from;
    EXPECT_EQ(::write(master_, "r", 1), 1);
    EXPECT_TRUE(waitFor(" back 0 1 ")) << printable(output_.substr(from));
    readSome(100);  // and the cursor after it
    return output_.substr(from);
  }

  // Calls each line of a trace with its process and the program that
  // process runs (after its execve).
  template <typename Each>
  static void forEachTraced(const std::string& trace, Each each) {
    std::map<std::string, std::string> program;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      std::string pid = line.substr(0, line.find(' '));
      if (size_t at = line.find("execve(\""); at != std::string::npos) {
        size_t from = at + 8, to = line.find('"', from);
        program[pid] = fs::path(line.substr(from, to - from)).filename();
      }
      each(pid, program[pid], line);
    }
  }

  static std::string printable(const std::string& bytes) {
    std::string out;
    for (char c : bytes) out += c == '\x1b' ? std::string("\\e") : std::string(1, c);
    return out;
  }

  // A host program named CHILD.EXE gets the real terminal.
  testsupport::TestMachine machine_{{}, "[terminal]\nreal-terminal = CHILD.EXE\n"};
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  size_t mark_ = 0;
};

// The program's first screen is the first frame: no blank screen is sent
// before it, and the screen is cleared once.
TEST_F(HandOver, TheFirstFrameIsTheProgramsScreen) {
  installProgram("CHILD.EXE", "PCSIDE-PROGRAM handover\n", false);
  start("line");
  ASSERT_TRUE(waitFor(" ready "));
  const size_t entered = output_.find(kEnter), cleared = output_.find(kClear);
  ASSERT_NE(entered, std::string::npos) << printable(output_);
  ASSERT_NE(cleared, std::string::npos) << printable(output_);
  EXPECT_LT(entered, cleared);
  EXPECT_EQ(cleared, output_.rfind(kClear)) << printable(output_);
  // Row 1 as the program painted it comes right after the clear.
  const std::string firstRow = output_.substr(cleared, output_.find("\x1b[2H", cleared) - cleared);
  EXPECT_NE(firstRow.find("BCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << printable(firstRow);
  EXPECT_EQ(output_.find(std::string(80, ' ')), std::string::npos) << printable(output_);
}

// A thread costs every start: a child that draws nothing (a command
// interpreter that only starts a program) starts none, and a parent that
// runs child after child keeps the one it has. Neither sets the terminal's
// modes again: they are ours already, and setting them waits for the
// terminal to read all output.
TEST_F(HandOver, AChildThatDrawsNothingStartsNoThreadAndTheParentKeepsOne) {
  const std::string trace = machine_.folder() + "/strace.log";
  installProgram("CHILD.EXE", "PCSIDE-PROGRAM handover\n", false);
  start("quiet", trace);
  ASSERT_TRUE(waitFor(" ready "));
  for (int run = 1; run <= 3; ++run) {
    // The child draws nothing: whatever comes next is the parent's back line.
    const size_t before = output_.size();
    ASSERT_EQ(::write(master_, "r", 1), 1);
    for (auto until = std::chrono::steady_clock::now() + 10s;
         output_.size() == before && std::chrono::steady_clock::now() < until;)
      readSome(50);
    ASSERT_GT(output_.size(), before) << "run " << run;
  }
  ASSERT_EQ(::write(master_, "\x11", 1), 1);  // Ctrl+Q
  int status = 0;
  ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
  pid_ = -1;

  // Which program each process runs, and the threads each starts.
  std::map<std::string, int> threads, modeSets;
  std::vector<std::string> ours;  // processes running the test program, parent first
  forEachTraced(trace, [&](const std::string& pid, const std::string& program, const std::string& line) {
    if (line.find("execve(\"") != std::string::npos && program == "handover") ours.push_back(pid);
    if (line.find("CLONE_THREAD") != std::string::npos && line.find("resumed") == std::string::npos) ++threads[pid];
    // TCSETS, TCSETSW or TCSETSF (strace may name them after the sound ioctls sharing their numbers).
    if (line.find("ioctl(") != std::string::npos && line.find("TCSETS") != std::string::npos) ++modeSets[pid];
  });
  ASSERT_EQ(ours.size(), 4u) << "the parent and three children";
  EXPECT_LE(threads[ours[0]], 1) << "the parent, over three children";
  // The parent sets them once, when it takes the terminal, and once more to give it back.
  EXPECT_LE(modeSets[ours[0]], 2) << "the parent, over three children";
  for (size_t i = 1; i < ours.size(); ++i) {
    EXPECT_EQ(threads[ours[i]], 0) << "child " << i;
    EXPECT_EQ(modeSets[ours[i]], 0) << "child " << i;
  }
}

TEST_F(HandOver, AChildOfOursSendsOnlyTheLineItChanges) {
  installProgram("CHILD.EXE", "PCSIDE-PROGRAM handover\n", false);
  start("line");
  ASSERT_TRUE(waitFor(" ready "));
  std::string sent = runChild();
  EXPECT_NE(sent.find(" a line from the child "), std::string::npos) << printable(sent);
  EXPECT_EQ(sent.find(kClear), std::string::npos) << printable(sent);
  EXPECT_EQ(sent.find(kEnter), std::string::npos) << printable(sent);
  EXPECT_EQ(sent.find(kLeave), std::string::npos) << printable(sent);
  // The child's 23 cells and the parent's 10, with a move and colours each.
  EXPECT_LE(sent.size(), 90u) << printable(sent);
  // The way out is the outermost program's: once, at the end.
  size_t from = output_.size();
  ASSERT_EQ(::write(master_, "\x11", 1), 1);
  ASSERT_TRUE(waitFor(kLeave));
  EXPECT_EQ(output_.find(kLeave), output_.rfind(kLeave));
  EXPECT_EQ(output_.find(kEnter), output_.rfind(kEnter));
  EXPECT_EQ(output_.substr(from).find(kClear), std::string::npos);
}

// The first program of ours reads terminfo; a child takes what it read from
// the machine and decodes the keys as terminfo has them. On the Linux
// console Shift+Tab is Esc Tab (the built-in table reads Alt+Tab there), and
// the child ends only on Shift+Tab.
TEST_F(HandOver, AChildDecodesTheTerminalsKeysFromWhatTheFirstProgramReadOfTerminfo) {
  const std::string trace = machine_.folder() + "/strace.log";
  installProgram("CHILD.EXE", "PCSIDE-PROGRAM keyecho\n", false);
  start("0F00", trace, "linux");
  ASSERT_TRUE(waitFor(" ready "));
  for (int run = 1; run <= 2; ++run) {
    ASSERT_EQ(::write(master_, "r", 1), 1);
    ASSERT_TRUE(waitFor("----")) << "the child's last key, none yet: " << printable(output_);
    ASSERT_EQ(::write(master_, "\x1b\t", 2), 2);
    ASSERT_TRUE(waitFor(" back 0 " + std::to_string(run) + " ")) << "run " << run << ": " << printable(output_);
  }
  ASSERT_EQ(::write(master_, "\x11", 1), 1);  // Ctrl+Q
  int status = 0;
  ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
  pid_ = -1;

  std::map<std::string, int> terminfoReads;  // by program
  forEachTraced(trace, [&](const std::string&, const std::string& program, const std::string& line) {
    if (line.find("openat(") != std::string::npos && line.find("/l/linux\"") != std::string::npos &&
        line.find("= -1") == std::string::npos)
      ++terminfoReads[program];
  });
  EXPECT_EQ(terminfoReads["handover"], 1);
  EXPECT_EQ(terminfoReads["keyecho"], 0) << "two children read terminfo again";
}

TEST_F(HandOver, AHostProgramGetsTheTerminalAsFoundAndTheScreenIsPaintedAnew) {
  installProgram("CHILD.EXE", "#!/bin/sh\necho from the host program\n", true);
  start("");
  ASSERT_TRUE(waitFor(" ready "));
  std::string sent = runChild();
  size_t left = sent.find(kLeave), said = sent.find("from the host program"), entered = sent.find(kEnter);
  ASSERT_NE(left, std::string::npos) << printable(sent);
  ASSERT_NE(said, std::string::npos) << printable(sent);
  ASSERT_NE(entered, std::string::npos) << printable(sent);
  EXPECT_LT(left, said);
  EXPECT_LT(said, entered);
  EXPECT_NE(sent.find(kClear, entered), std::string::npos) << printable(sent);
  EXPECT_NE(sent.find("ABCDEFGHIJ", entered), std::string::npos) << "the whole screen again";
}

}  // namespace
