// Every way a run on a terminal can end: each signal to the launcher and to
// the program, the terminal hung up. Afterwards the terminal's modes are
// what `stty -a` said before the start, no process of the run is left, and
// neither the machine file nor the folder's marker.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "support/pty_run.h"
#include "support/run_fixture.h"

namespace {

namespace fs = std::filesystem;

struct SignalCase {
  const char* name;
  int sig;
  bool toLauncher;  // else to the program the launcher started
};

std::string caseName(const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; }

class RunEnds : public testsupport::RunFixture {};
class RunEndsBySignal : public testsupport::RunFixture, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(RunEndsBySignal, TheTerminalIsRestoredAndNothingOfTheRunIsLeft) {
  const SignalCase& c = GetParam();
  testsupport::PtyRun run;
  ASSERT_TRUE(startKeyecho(run));
  pid_t program = programOf(run);
  ASSERT_GT(program, 0);
  std::string machineFile = runningMachineFile();
  ASSERT_TRUE(fs::exists(machineFile));
  kill(c.toLauncher ? run.pid() : program, c.sig);
  int status = run.waitExit();
  ASSERT_NE(status, -1) << "the launcher did not end";
  // The launcher ends as the signal would have ended it, or with the
  // program's end reported as 128 + the signal.
  if (c.toLauncher) {
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + c.sig) << status;
  }
  expectNothingLeft(run, machineFile);
  expectTerminalGivenBack(run);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, RunEndsBySignal,
    ::testing::Values(SignalCase{"TermToLauncher", SIGTERM, true}, SignalCase{"HupToLauncher", SIGHUP, true},
                      SignalCase{"IntToLauncher", SIGINT, true}, SignalCase{"QuitToLauncher", SIGQUIT, true},
                      SignalCase{"TermToProgram", SIGTERM, false}, SignalCase{"HupToProgram", SIGHUP, false},
                      SignalCase{"IntToProgram", SIGINT, false}, SignalCase{"QuitToProgram", SIGQUIT, false},
                      SignalCase{"SegvToProgram", SIGSEGV, false}, SignalCase{"AbrtToProgram", SIGABRT, false},
                      SignalCase{"PipeToProgram", SIGPIPE, false}, SignalCase{"BusToProgram", SIGBUS, false},
                      // No handler runs: the launcher gives the terminal back for it.
                      SignalCase{"KillToProgram", SIGKILL, false}),
    caseName);

TEST_F(RunEnds, ASignalToTheLauncherReachesAChildOfTheProgramToo) {
  // The shell starts the help program, a child of its own: both end.
  testsupport::PtyRun run;
  ASSERT_TRUE(run.start(launch({}), terminalEnv()));
  ASSERT_TRUE(run.waitFor("VARNOK V1.4sw"));
  run.send("\x1bOP");  // F1: QUIRZA
  ASSERT_TRUE(run.waitFor("HELP MODE"));
  pid_t shell = programOf(run);
  ASSERT_GT(shell, 0);
  ASSERT_EQ(testsupport::PtyRun::childrenOf(shell).size(), 1u);
  std::string machineFile = runningMachineFile();
  kill(run.pid(), SIGTERM);
  int status = run.waitExit();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  expectNothingLeft(run, machineFile);
  EXPECT_EQ(run.modes(), run.modesBefore());
}

// After the program has ended the launcher still has the run's files: here
// it waits to write the screen dump into a pipe nobody reads yet. An ending
// signal then still takes the machine file and the marker with it.
TEST_F(RunEnds, AnEndingSignalAfterTheProgramEndedLeavesNothingOfTheRun) {
  const std::string dump = machineFolder() + "/dump.fifo";
  ASSERT_EQ(mkfifo(dump.c_str(), 0600), 0);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    testsupport::PtyRun run;
    ASSERT_TRUE(run.start(launch({"--dump", dump, "C:\\KEYECHO.EXE"}), terminalEnv()));
    ASSERT_TRUE(run.waitFor("KEYECHO: keys as BIOS codes"));
    std::string machineFile = runningMachineFile();
    ASSERT_TRUE(fs::exists(machineFile));
    run.send("\x11");  // Ctrl+Q: KEYECHO ends
    for (int i = 0; i < 500 && programOf(run) != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(programOf(run), 0) << "the program ended";
    ASSERT_TRUE(fs::exists(machineFile)) << "the launcher waits for its dump's reader";
    kill(run.pid(), sig);
    int status = run.waitExit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    expectNothingLeft(run, machineFile);
  }
}

// A launcher killed outright cannot clean up. Started by a shell that
// stays (so the terminal is not hung up), its program, in the middle of the
// run, ends as at a hang-up and gives the terminal back.
TEST_F(RunEnds, AProgramWhoseLauncherIsKilledEndsAndGivesTheTerminalBack) {
  for (bool child : {false, true}) {
    SCOPED_TRACE(child ? "the shell's help program running" : "the shell alone");
    std::vector<std::string> argv = {"/bin/sh", "-c", "\"$0\" \"$@\"; sleep 30"};
    for (const std::string& a : launch({})) argv.push_back(a);
    testsupport::PtyRun run;
    ASSERT_TRUE(run.start(argv, terminalEnv()));
    ASSERT_TRUE(run.waitFor("VARNOK V1.4sw"));
    if (child) {
      run.send("\x1bOP");  // F1: QUIRZA
      ASSERT_TRUE(run.waitFor("HELP MODE"));
    }
    std::vector<pid_t> launchers = testsupport::PtyRun::childrenOf(run.pid());
    ASSERT_EQ(launchers.size(), 1u);
    std::vector<pid_t> shells = testsupport::PtyRun::childrenOf(launchers[0]);
    ASSERT_EQ(shells.size(), 1u);
    kill(launchers[0], SIGKILL);
    EXPECT_TRUE(run.waitFor("\x1b[?1049l", 3)) << "our screen is left";
    // Ended: gone, or a zombie its new parent has not reaped yet.
    auto ended = [](pid_t pid) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      if (!std::getline(stat, line)) return true;
      size_t close = line.rfind(')');
      return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
    };
    bool gone = false;
    for (int i = 0; i < 250 && !gone; ++i) {
      gone = ended(shells[0]);
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone) << "the shell ended";
    expectTerminalGivenBack(run);
    kill(-run.pid(), SIGKILL);  // the shell that stayed, and its sleep
    run.waitExit();
    fs::remove(markerPath());  // what the killed launcher left, for the next round
  }
}

TEST_F(RunEnds, AHungUpTerminalEndsTheWholeRun) {
  testsupport::PtyRun run;
  ASSERT_TRUE(run.start(launch({}), terminalEnv()));
  ASSERT_TRUE(run.waitFor("VARNOK V1.4sw"));
  run.send("\x1bOP");
  ASSERT_TRUE(run.waitFor("HELP MODE"));
  std::string machineFile = runningMachineFile();
  run.hangUp();
  EXPECT_NE(run.waitExit(), -1);
  expectNothingLeft(run, machineFile);
}

TEST_F(RunEnds, CtrlZAndFgRepaintTheWholeScreen) {
  testsupport::PtyRun run;
  ASSERT_TRUE(startKeyecho(run));
  pid_t program = programOf(run);
  // The job stops (here the launcher's session is orphaned, so the suspend
  // key gives back the terminal and then goes on) and continues: the
  // terminal is given back, then taken again and painted anew.
  run.send("\x1a");
  EXPECT_TRUE(run.waitFor("\x1b[?1049l"));
  EXPECT_TRUE(run.waitFor("\x1b[?1049h"));
  EXPECT_TRUE(run.waitFor("KEYECHO: keys as BIOS codes"));
  kill(program, SIGSTOP);
  kill(program, SIGCONT);
  EXPECT_TRUE(run.waitFor("KEYECHO: keys as BIOS codes"));
  run.send("\x11");
  int status = run.waitExit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(run.modes(), run.modesBefore());
}

}  // namespace
