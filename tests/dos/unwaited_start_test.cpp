// A program started without waiting for its exec: how the exec went is told
// afterwards, and the child starts with every signal blocked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "dos_test_support.h"
#include "pcside/dos/spawn.h"
#include "pcside/dos/unwaited_start.h"
#include "support/host_files.h"
#include "support/test_machine.h"

namespace {

TEST(UnwaitedStart, TellsHowTheExecWentOnceItHasEnded) {
  testsupport::TestMachine m;  // for its folder, which goes with it
  const std::string& folder = m.folder();
  std::string plain = folder + "/plain";
  dostest::writeHost(plain, "not a program\n");
  chmod(plain.c_str(), 0644);
  struct Case {
    std::string program;
    int outcome;
    int exitCode;
  } cases[] = {
      {"/bin/true", 0, 0},
      {folder + "/missing", ENOENT, 127},
      {plain, EACCES, 127},
      {folder, EACCES, 127},  // a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    pcside::dos::UnwaitedStart start;
    ASSERT_EQ(start.begin(c.program, {c.program}, {}), 0);
    ASSERT_GT(start.pid(), 0);
    EXPECT_EQ(start.execOutcome(), c.outcome);
    EXPECT_EQ(start.execOutcome(), c.outcome) << "asked again";
    EXPECT_EQ(pcside::dos::waitChild(start.pid()), c.exitCode);
  }
}

TEST(UnwaitedStart, TheProgramStartsWithEverySignalBlocked) {
  testsupport::TestMachine m;
  std::string out = m.folder() + "/status";
  // cp copies its own status, as it starts: a shell would let signals through.
  pcside::dos::UnwaitedStart start;
  ASSERT_EQ(start.begin("/bin/cp", {"cp", "/proc/self/status", out}, {}), 0);
  ASSERT_EQ(start.execOutcome(), 0);
  ASSERT_EQ(pcside::dos::waitChild(start.pid()), 0);
  std::string status = testsupport::readHostFile(out);
  size_t at = status.find("\nSigBlk:");
  ASSERT_NE(at, std::string::npos) << status;
  std::string line = status.substr(at + 1, status.find('\n', at + 1) - at - 1);
  uint64_t blocked = std::stoull(line.substr(7), nullptr, 16);
  for (int sig = 1; sig <= 64; ++sig) {
    // Neither can be blocked, nor the C library's own two below SIGRTMIN.
    if (sig == SIGKILL || sig == SIGSTOP || (sig >= 32 && sig < SIGRTMIN)) continue;
    EXPECT_TRUE((blocked >> (sig - 1)) & 1) << "signal " << sig;
  }
}

}  // namespace
