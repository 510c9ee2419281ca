// End to end in tmux: programs of ours in a real terminal, driven with
// tmux's keys, the pane compared with the machine's own screen dump.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_fixture.h"
#include "support/test_machine.h"
#include "tmux_server_guard.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The first `count` characters of a UTF-8 line, and the rest.
std::pair<std::string, std::string> splitColumns(const std::string& line, int count) {
  size_t i = 0;
  for (int n = 0; n < count && i < line.size(); ++n) {
    ++i;
    while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
  }
  return {line.substr(0, i), line.substr(i)};
}

// Runs a shell command line; its standard output goes to *out. (popen: a
// tmux server that stays behind must not hold our end of the pipe open.)
int shell(const std::string& command, std::string* out = nullptr) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    if (out) out->append(buf, n);
  return pclose(p);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string repeated(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

class Tmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (shell("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    bin_ = testsupport::binFolder();
    for (const char* program : {"pcside", "keyecho"})
      if (!fs::exists(bin_ + "/" + program)) GTEST_SKIP() << program << " is not built";
    std::string error;
    folder_ = testsupport::makeMachineWithTestPrograms(&error);
    ASSERT_FALSE(folder_.empty()) << error;
    machine_ = folder_ + "/m";
    socket_ = folder_ + "/tmux.socket";  // the test's own server
    guard_ = std::make_unique<e2e::TmuxServerGuard>(socket_);
    ASSERT_TRUE(guard_->watching());
  }

  void TearDown() override {
    if (!socket_.empty()) tmux("kill-server");
    guard_.reset();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  int tmux(const std::string& args, std::string* out = nullptr) {
    return shell("env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 tmux -u -S " + socket_ + " -f /dev/null " + args, out);
  }

  // A script that runs a program on the machine and records the terminal's
  // modes before and after it.
  std::string script(const std::string& name, const std::string& program) {
    std::string path = folder_ + "/" + name + ".sh";
    std::ofstream(path) << "stty -g > " << folder_ << "/stty.before\n"
                        << bin_ << "/pcside run -m " << machine_ << " " << program << "\n"
                        << "echo DONE-$?\n"
                        << "stty -g > " << folder_ << "/stty.after\n";
    return path;
  }

  void startShell(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    std::string shell = "env -u LC_ALL -u LC_CTYPE PS1='$ ' LANG=C.UTF-8 bash --norc --noprofile -i";
    ASSERT_EQ(tmux("new-session -d -s e2e -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
                   " \"" + shell + "\""),
              0);
    ASSERT_TRUE(waitFor("$"));
  }

  // A pane of that size running KEYECHO.
  void startKeyecho(int columns, int rows) {
    startShell(columns, rows);
    type("sh " + script("keyecho", "'C:\\KEYECHO.EXE'"));
  }

  // After the run the terminal's modes are what they were before it.
  void expectModesAsBefore() {
    EXPECT_TRUE(eventually([&] { return fs::exists(folder_ + "/stty.after") && fs::file_size(folder_ + "/stty.after") > 0; }));
    EXPECT_EQ(readFile(folder_ + "/stty.after"), readFile(folder_ + "/stty.before"));
  }

  // A pane of that size running the machine's shell program.
  void startMachineShell(int columns, int rows) {
    startShell(columns, rows);
    type("sh " + script("shell", ""));
  }

  void type(const std::string& line) {
    ASSERT_EQ(tmux("send-keys -t e2e -l '" + line + "'"), 0);
    ASSERT_EQ(tmux("send-keys -t e2e Enter"), 0);
  }
  void keys(const std::string& names) { ASSERT_EQ(tmux("send-keys -t e2e " + names), 0); }

  std::vector<std::string> pane() {
    std::string out;
    tmux("capture-pane -p -t e2e", &out);
    return splitLines(out);
  }

  std::vector<std::string> machineScreen() {
    std::string out;
    if (shell(bin_ + "/pcside screen -m " + machine_, &out) != 0) return {};
    std::vector<std::string> lines = splitLines(out);
    lines.resize(25);
    return lines;
  }

  template <typename Pred>
  bool eventually(Pred pred) {
    auto until = std::chrono::steady_clock::now() + 10s;
    while (!pred()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
  }

  bool waitFor(const std::string& text) {
    return eventually([&] {
      for (const std::string& line : pane())
        if (line.find(text) != std::string::npos) return true;
      return false;
    });
  }

  bool waitUntilGone(const std::string& text) {
    return eventually([&] {
      for (const std::string& line : pane())
        if (line.find(text) != std::string::npos) return false;
      return true;
    });
  }

  // The pane shows the machine's screen at its top-left, and nothing beside or below it.
  bool paneShowsMachine() {
    std::vector<std::string> screen = machineScreen();
    std::vector<std::string> shown = pane();
    if (screen.empty() || shown.size() < 25) return false;
    for (int row = 0; row < 25; ++row) {
      auto [inside, beside] = splitColumns(shown[row], 80);
      if (trimRight(inside) != trimRight(screen[row]) || !trimRight(beside).empty()) return false;
    }
    for (size_t row = 25; row < shown.size(); ++row)
      if (!trimRight(shown[row]).empty()) return false;
    return true;
  }

  // A pane of 24 rows shows 24 of the machine's rows, from `firstRow` (1-based).
  bool paneShowsRowsFrom(int firstRow) {
    std::vector<std::string> screen = machineScreen();
    std::vector<std::string> shown = pane();
    if (screen.empty() || shown.size() != 24) return false;
    for (int row = 0; row < 24; ++row) {
      auto [inside, beside] = splitColumns(shown[row], 80);
      if (trimRight(inside) != trimRight(screen[row + firstRow - 1]) || !trimRight(beside).empty()) return false;
    }
    return true;
  }

  void expectPaneShowsRowsFrom(int firstRow, const std::string& step) {
    EXPECT_TRUE(eventually([&] { return paneShowsRowsFrom(firstRow); }))
        << "rows from " << firstRow << " after " << step << "\npane:\n" << joined(pane()) << "\nmachine:\n"
        << joined(machineScreen());
  }

  void expectPaneShowsMachine(const std::string& step) {
    EXPECT_TRUE(eventually([&] { return paneShowsMachine(); })) << "after " << step << "\npane:\n"
                                                               << joined(pane()) << "\nmachine:\n"
                                                               << joined(machineScreen());
  }

  static std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }

  std::string bin_, folder_, machine_, socket_;
  std::unique_ptr<e2e::TmuxServerGuard> guard_;
  int columns_ = 80, rows_ = 25;
};

TEST_F(Tmux, KeysArriveAsBiosCodesAndSuspendAndEndRestoreTheTerminal) {
  startShell(80, 25);
  type("sh " + script("keyecho", "'C:\\KEYECHO.EXE'"));
  ASSERT_TRUE(waitFor("KEYECHO: keys as BIOS codes"));
  expectPaneShowsMachine("start");

  const std::pair<const char*, const char*> sent[] = {
      {"F1", "3B00"},     {"F10", "4400"}, {"M-d", "2000"},    {"C-Home", "7700"}, {"BTab", "0F00"},
      {"Escape", "011B"}, {"Up", "4800"},  {"C-End", "7500"},  {"-l 'é'", "0082"}, {"Tab", "0F09"},
  };
  for (auto [key, code] : sent) {
    keys(key);
    EXPECT_TRUE(waitFor(std::string("Last key: ") + code)) << key;
  }
  EXPECT_TRUE(waitFor("3B00 4400 2000 7700 0F00 011B 4800 7500 0082 0F09"));
  expectPaneShowsMachine("the keys");

  keys("C-z");
  ASSERT_TRUE(waitFor("Stopped")) << joined(pane()) << "machine:\n" << joined(machineScreen());
  for (const std::string& line : pane()) EXPECT_EQ(line.find("KEYECHO:"), std::string::npos) << line;
  type("stty -g > " + folder_ + "/stty.stopped");
  EXPECT_TRUE(eventually([&] { return fs::exists(folder_ + "/stty.stopped") && fs::file_size(folder_ + "/stty.stopped") > 0; }));
  EXPECT_EQ(readFile(folder_ + "/stty.stopped"), readFile(folder_ + "/stty.before"));
  type("fg");
  ASSERT_TRUE(waitFor("KEYECHO: keys as BIOS codes"));
  expectPaneShowsMachine("fg");

  keys("C-q");
  ASSERT_TRUE(waitFor("DONE-0"));
  EXPECT_TRUE(eventually([&] { return fs::exists(folder_ + "/stty.after") && fs::file_size(folder_ + "/stty.after") > 0; }));
  EXPECT_EQ(readFile(folder_ + "/stty.after"), readFile(folder_ + "/stty.before"));
  // The shell's screen is back as it was, with nothing typed into it. Its
  // prompt comes a moment after the script's last line.
  std::vector<std::string> lines;
  size_t done = 0;
  eventually([&] {
    lines = pane();
    for (done = 0; done < lines.size() && lines[done].find("DONE-0") == std::string::npos;) ++done;
    return done + 1 < lines.size() && trimRight(lines[done + 1]) == "$";
  });
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("KEYECHO:"), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    EXPECT_EQ(line.find("[?"), std::string::npos) << line;
  }
  ASSERT_LT(done + 1, lines.size());
  EXPECT_EQ(trimRight(lines[done]), "DONE-0");
  EXPECT_EQ(trimRight(lines[done + 1]), "$");
}

// A program ending with an error of its own leaves the message it ended
// with above the prompt, as DOS would: the shell without its configuration.
// Its normal end leaves the terminal as it was (above).
TEST_F(Tmux, TheShellsMessageAtAnErrorEndStaysAboveThePrompt) {
  startShell(80, 25);
  type("clear; sh " + script("nocfg", "--cd 'C:\\' 'C:\\VARNOK\\VARNOKSW.EXE'"));
  ASSERT_TRUE(waitFor("DONE-1")) << joined(pane());
  expectModesAsBefore();
  std::vector<std::string> lines = pane();
  size_t at = 0;
  while (at < lines.size() && lines[at].find("Configuration File") == std::string::npos) ++at;
  ASSERT_TRUE(at > 0 && at + 2 < lines.size()) << joined(lines);
  EXPECT_EQ(trimRight(lines[at - 1]), "┌" + repeated("─", 78) + "┐");
  EXPECT_EQ(trimRight(lines[at]), "│      VARNOKSW.CFG Configuration File Was Not Found   [GURU Meditation!]      │");
  EXPECT_EQ(trimRight(lines[at + 1]), "└" + repeated("─", 78) + "┘");
  EXPECT_EQ(trimRight(lines[at + 2]), "DONE-1");
  for (const std::string& line : lines) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}

TEST_F(Tmux, ALargerPaneShowsTheScreenTopLeftAndASmallOneANotice) {
  startShell(120, 40);
  type("sh " + script("keyecho", "'C:\\KEYECHO.EXE'"));
  ASSERT_TRUE(waitFor("KEYECHO: keys as BIOS codes"));
  keys("F1");
  ASSERT_TRUE(waitFor("Last key: 3B00"));
  expectPaneShowsMachine("F1 in 120 x 40");

  ASSERT_EQ(tmux("resize-window -t e2e -x 60 -y 20"), 0);
  EXPECT_TRUE(waitFor("Terminal too small:"));
  EXPECT_TRUE(waitFor("60 x 20, needs 80 x 24."));
  ASSERT_EQ(tmux("resize-window -t e2e -x 80 -y 25"), 0);
  expectPaneShowsMachine("growing to 80 x 25");
  keys("F2");
  EXPECT_TRUE(waitFor("Last key: 3C00"));
  keys("C-q");
  EXPECT_TRUE(waitFor("DONE-0"));
}

TEST_F(Tmux, At80x24TheShellShowsRows2To25WithItsStatusLine) {
  if (!fs::exists(bin_ + "/VARNOKSW")) GTEST_SKIP() << "VARNOKSW is not built";
  startMachineShell(80, 24);
  ASSERT_TRUE(waitFor("VARNOK V1.4sw")) << joined(pane());  // on the status line
  std::vector<std::string> screen = machineScreen();
  ASSERT_EQ(screen.size(), 25u);
  ASSERT_FALSE(trimRight(screen[24]).empty()) << "the status line";
  expectPaneShowsRowsFrom(2, "start");
  // The status line of the shell is the pane's last row.
  EXPECT_EQ(trimRight(pane().back()), trimRight(machineScreen()[24]));
  keys("M-d");
  EXPECT_TRUE(waitFor("Possible Problem With Drive D:"));
  expectPaneShowsRowsFrom(2, "M-d");
  keys("Enter");
  keys("Escape");
  EXPECT_TRUE(waitFor("Quit VARNOK V1.4 [y/N]?"));
  expectPaneShowsRowsFrom(2, "Escape");
  keys("y");
  EXPECT_TRUE(waitFor("DONE-0"));
  expectModesAsBefore();
}

TEST_F(Tmux, At80x24TheCursorOnTheFirstRowShowsRows1To24) {
  startKeyecho(80, 24);
  ASSERT_TRUE(waitFor("Last key: ----"));
  keys("F1");
  ASSERT_TRUE(waitFor("Last key: 3B00"));
  expectPaneShowsRowsFrom(2, "F1");
  EXPECT_TRUE(waitUntilGone("KEYECHO: keys as BIOS codes"));  // row 1 is out of view
  keys("Home");  // keyecho puts its cursor on row 1
  ASSERT_TRUE(waitFor("Last key: 4700"));
  expectPaneShowsRowsFrom(1, "Home");
  EXPECT_TRUE(waitFor("KEYECHO: keys as BIOS codes"));
  keys("F2");
  ASSERT_TRUE(waitFor("Last key: 3C00"));
  expectPaneShowsRowsFrom(2, "F2");
  EXPECT_TRUE(waitUntilGone("KEYECHO: keys as BIOS codes"));
  keys("C-q");
  EXPECT_TRUE(waitFor("DONE-0"));
}

TEST_F(Tmux, At70x20KeysWaitForTheScreenAndArriveOnceItFits) {
  startKeyecho(70, 20);
  ASSERT_TRUE(waitFor("70 x 20, needs 80 x 24."));
  EXPECT_TRUE(waitFor("or press Ctrl-C twice to end."));
  keys("F1");
  keys("F2");
  keys("M-d");
  // The program has not seen them: its own screen still says so.
  std::this_thread::sleep_for(300ms);
  std::vector<std::string> held = machineScreen();
  ASSERT_EQ(held.size(), 25u);
  EXPECT_NE(held[4].find("Last key: ----"), std::string::npos) << joined(held);
  ASSERT_EQ(tmux("resize-window -t e2e -x 80 -y 25"), 0);
  EXPECT_TRUE(waitFor("3B00 3C00 2000"));
  EXPECT_TRUE(waitFor("Last key: 2000"));
  expectPaneShowsMachine("growing to 80 x 25");
  keys("C-q");
  EXPECT_TRUE(waitFor("DONE-0"));
}

TEST_F(Tmux, CtrlCTwiceAtTheNoticeEndsTheRunAndGivesTheTerminalBack) {
  if (!fs::exists(bin_ + "/VARNOKSW")) GTEST_SKIP() << "VARNOKSW is not built";
  startMachineShell(60, 20);
  ASSERT_TRUE(waitFor("or press Ctrl-C twice to end."));
  keys("C-c");
  keys("C-c");
  EXPECT_TRUE(waitFor("DONE-130"));
  expectModesAsBefore();
  EXPECT_TRUE(waitUntilGone("Terminal too small"));
  EXPECT_NE(shell("test -e " + machine_ + "/.running"), 0) << "the marker is gone";
}

class TmuxShell : public Tmux, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TmuxShell, TheShellAndItsHelpProgramShowWhatTheMachineHolds) {
  for (const char* program : {"VARNOKSW", "QUIRZA"})
    if (!fs::exists(bin_ + "/" + program)) GTEST_SKIP() << program << " is not built";
  auto [columns, rows] = GetParam();
  startShell(columns, rows);
  type("sh " + script("shell", ""));
  ASSERT_TRUE(waitFor("VARNOK V1.4sw"));
  expectPaneShowsMachine("start");

  // Each key, what the screen says once it has been handled, and what it
  // no longer says.
  struct Step {
    const char* key;
    const char* shows;
    const char* gone;
  };
  const Step steps[] = {
      {"F1", "*** HELP MODE ***", "VARNOK V1.4sw"},  // the help program, a child of ours
      {"c", "FILE:  Copy Help", "Welcome to the new help utility"},
      {"F1", "Help Executed OK!", nullptr},  // back in the shell: its box over the help screen
      {"Enter", "VARNOK V1.4sw", "Help Executed OK!"},
      {"M-d", "Possible Problem With Drive D:", nullptr},
      {"C-Home", "Invalid Key!", "Possible Problem With Drive D:"},
      {"M-c", "DIR: <<ROOT>>", "Invalid Key!"},
      {"BTab", "Invalid Key!", "Pattern:"},
      {"Escape", "Quit VARNOK V1.4 [y/N]?", nullptr},
  };
  for (const Step& s : steps) {
    keys(s.key);
    EXPECT_TRUE(waitFor(s.shows)) << s.key << "\n" << joined(pane());
    if (s.gone) {
      EXPECT_TRUE(waitUntilGone(s.gone)) << s.key << "\n" << joined(pane());
    }
    expectPaneShowsMachine(s.key);
  }
  keys("y");
  EXPECT_TRUE(waitFor("DONE-0"));
  EXPECT_TRUE(eventually([&] { return fs::exists(folder_ + "/stty.after") && fs::file_size(folder_ + "/stty.after") > 0; }));
  EXPECT_EQ(readFile(folder_ + "/stty.after"), readFile(folder_ + "/stty.before"));
}

// A parent of ours runs a child of ours that waits for a key; the pane is
// resized, then the job is stopped, the pane's terminal reset and the job
// continued. Each time the pane ends up showing the whole machine screen:
// the child's line on the parent's screen, and the parent's after it.
TEST_F(Tmux, AResizeOrAStopDuringAChildOfOursEndsWithTheWholeScreenRight) {
  if (!fs::exists(bin_ + "/handover")) GTEST_SKIP() << "handover is not built";
  for (const char* name : {"/c/PARENT.EXE", "/c/CHILD.EXE"}) std::ofstream(machine_ + name) << "PCSIDE-PROGRAM handover\n";
  // Straight in the pane, with no shell's job control to take the terminal
  // from a stopped job.
  std::string run = script("handover", "'C:\\PARENT.EXE' paint C:\\CHILD.EXE line wait");
  ASSERT_EQ(tmux("new-session -d -s e2e -x 80 -y 25 \"env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 sh " + run + "\""), 0);
  ASSERT_TRUE(waitFor("ready"));

  keys("r");
  ASSERT_TRUE(waitFor("waiting for a key"));
  ASSERT_EQ(tmux("resize-window -t e2e -x 100 -y 30"), 0);
  expectPaneShowsMachine("a larger pane during the child");
  ASSERT_EQ(tmux("resize-window -t e2e -x 80 -y 25"), 0);
  expectPaneShowsMachine("80 x 25 again during the child");
  keys("x");
  ASSERT_TRUE(waitFor("back 0 1"));
  expectPaneShowsMachine("the parent after a resize during the child");

  keys("r");
  ASSERT_TRUE(waitFor("waiting for a key"));
  std::string pid;
  ASSERT_EQ(tmux("display -p -t e2e '#{pane_pid}'", &pid), 0);
  pid_t group = static_cast<pid_t>(std::stol(pid));
  ASSERT_EQ(kill(-group, SIGSTOP), 0);
  // While the job is stopped, the pane's terminal is reset: its screen cleared.
  // Output the job wrote just before it stopped may still reach the pane after
  // a reset, so the reset is repeated until the pane stays clear.
  ASSERT_TRUE(eventually([&] {
    if (tmux("send-keys -t e2e -R") != 0) return false;
    std::this_thread::sleep_for(100ms);
    for (const std::string& line : pane())
      if (line.find("ready") != std::string::npos) return false;
    return true;
  })) << joined(pane());
  ASSERT_EQ(kill(-group, SIGCONT), 0);
  EXPECT_TRUE(waitFor("ready"));
  expectPaneShowsMachine("a stop and a continue during the child");
  keys("x");
  ASSERT_TRUE(waitFor("back 0 2"));
  expectPaneShowsMachine("the parent after a stop during the child");
  keys("C-q");
  expectModesAsBefore();
}

INSTANTIATE_TEST_SUITE_P(PaneSizes, TmuxShell, ::testing::Values(std::make_pair(80, 25), std::make_pair(120, 40)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
