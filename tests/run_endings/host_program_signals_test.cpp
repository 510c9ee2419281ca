// An ending signal to the launcher while a host program that is not ours
// runs on the PC screen (on a terminal of the run's own): the program gets
// the signal and is waited for, the launcher ends by the same signal, the
// terminal's modes are as before and nothing of the run is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/pty_run.h"
#include "support/run_fixture.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

struct HostSignalCase {
  const char* name;
  int sig;
  bool ignored = false;  // by the host program: it is hung up after a while
};

std::string caseName(const ::testing::TestParamInfo<HostSignalCase>& info) { return info.param.name; }

bool gone(pid_t pid) { return !fs::exists("/proc/" + std::to_string(pid)); }

class HostProgramEndsBySignal : public testsupport::RunFixture, public ::testing::WithParamInterface<HostSignalCase> {};

TEST_P(HostProgramEndsBySignal, ItIsWaitedForAndNothingOfTheRunIsLeft) {
  if (IsSkipped()) return;
  std::string bin = testsupport::binFolder();
  if (!fs::exists(bin + "/hostkeys")) GTEST_SKIP() << "hostkeys is not built";
  fs::create_symlink(bin + "/hostkeys", machineFolder() + "/c/HOSTKEYS.EXE");
  testsupport::PtyRun run;
  std::vector<std::string> env = terminalEnv();
  if (GetParam().ignored) env.push_back("HOSTKEYS_IGNORE=" + std::to_string(GetParam().sig));
  ASSERT_TRUE(run.start(launch({"C:\\HOSTKEYS.EXE"}), env));
  ASSERT_TRUE(run.waitFor("ready"));
  pid_t host = programOf(run);
  ASSERT_GT(host, 0);
  std::string machineFile = runningMachineFile();
  ASSERT_TRUE(fs::exists(machineFile));
  kill(run.pid(), GetParam().sig);
  int status = run.waitExit();
  ASSERT_NE(status, -1) << "the launcher did not end";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().sig) << status;
  // Waited for: gone by the time the launcher has ended, not on its way out.
  EXPECT_TRUE(gone(host)) << "the host program outlived the launcher";
  expectNothingLeft(run, machineFile);
  expectTerminalGivenBack(run);
}

INSTANTIATE_TEST_SUITE_P(Signals, HostProgramEndsBySignal,
                         ::testing::Values(HostSignalCase{"Term", SIGTERM}, HostSignalCase{"Hup", SIGHUP},
                                           HostSignalCase{"Int", SIGINT}, HostSignalCase{"Quit", SIGQUIT},
                                           HostSignalCase{"TermIgnored", SIGTERM, true}),
                         caseName);

}  // namespace
