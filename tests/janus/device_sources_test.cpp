// Devices as the source of a transfer: the ones that never end are refused,
// NUL reads as an empty file; a transfer stopped by a signal leaves no
// temporary file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "janus/janus_fixture.h"
#include "outside/amiga/host_file.h"
#include "outside/janus/dos_files.h"
#include "outside/janus/utilities.h"
#include "pcside/dos/dos.h"

namespace {

using janustest::RunUtility;
using janustest::ScreenLine;

// The utilities start on drive C: (at its root) of a Janus machine.
class DeviceSources : public ::testing::Test {
 protected:
  janustest::JanusMachine m;
  void SetUp() override { ASSERT_EQ(pcside::dos::selectDrive(2), 0); }

  // Every entry of a host folder, dot files too.
  static std::string entries(const std::string& folder) {
    std::string names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      names += (names.empty() ? "" : " ") + e.path().filename().string();
    return names;
  }
};

TEST_F(DeviceSources, AwriteRefusesADeviceThatWouldNeverEnd) {
  for (const char* device : {"CLOCK$", "CON", "AUX", "COM1", "PRN", "LPT2", "clock$.dat"}) {
    SCOPED_TRACE(device);
    janustest::PrepareScreen(0x07);
    EXPECT_NE(RunUtility(janus::awrite, std::string(" ") + device + " DH0:out.bin /B"), 0);
    std::string shown = std::string(device) == "clock$.dat" ? "CLOCK$.DAT" : device;
    EXPECT_EQ(ScreenLine(1), "AWRITE: C:\\" + shown + " is a device");
    EXPECT_FALSE(m.amigaExists("dh0", "out.bin"));
  }
}

TEST_F(DeviceSources, NulGoesAcrossAsAnEmptyFile) {
  ASSERT_EQ(RunUtility(janus::awrite, " NUL DH0:empty.bin /B"), 0) << ScreenLine(1);
  EXPECT_EQ(ScreenLine(1), "AWRITE: C:\\NUL -> DH0:empty.bin (0 bytes, binary)");
  ASSERT_TRUE(m.amigaExists("dh0", "empty.bin"));
  EXPECT_EQ(m.readAmiga("dh0", "empty.bin"), "");
}

TEST_F(DeviceSources, AreadNeverWaitsOnAnAmigaPipe) {
  ASSERT_EQ(mkfifo(m.amigaHost("dh0", "pipe").c_str(), 0644), 0);
  EXPECT_NE(RunUtility(janus::aread, " DH0:pipe C:\\PIPE.TXT"), 0);
  EXPECT_EQ(ScreenLine(1), "AREAD: Object not found: DH0:pipe");  // the Amiga side shows no pipes
  EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/PIPE.TXT"));
}

// Runs body in a child process that ends by the signal; true when the child
// died of it.
template <typename Body>
bool diesBySignal(Body body, int sig) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    raise(sig);
    _exit(0);  // not reached when the signal ends the child
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

TEST_F(DeviceSources, ATransferStoppedByASignalRemovesItsTemporaryFile) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    // The Amiga side of AWRITE.
    EXPECT_TRUE(diesBySignal(
        [&] {
          amiga::HostFileWriter out;
          if (!out.open(m.amigaHost("dh0", "target.bin")).empty()) _exit(2);
          out.write("part of it");
          if (entries(m.amigaHost("dh0")).find(".pcside-write-") == std::string::npos) _exit(3);
        },
        sig));
    EXPECT_EQ(entries(m.amigaHost("dh0")).find(".pcside-write-"), std::string::npos);
    // The DOS side of AREAD.
    EXPECT_TRUE(diesBySignal(
        [&] {
          janus::DosFileWriter out;
          if (!out.open("C:\\TARGET.TXT").empty()) _exit(2);
          out.write("part of it");
          if (entries(m.drive('C')).find("$$$") == std::string::npos) _exit(3);
        },
        sig));
    EXPECT_EQ(entries(m.drive('C')), "");
  }
}

}  // namespace
