/*
 * Builds a temporary machine folder for each test, starts the launcher in it on a pseudo-terminal
 * and checks what a finished run leaves behind. SetUp makes the folder that launch and markerPath
 * refer to, and TearDown removes it. The checks after a run look at the processes of the session,
 * the marker and machine files, and the terminal's modes and closing output.
 */
#include "support/run_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/test_machine.h"

namespace testsupport {
namespace fs = std::filesystem;

std::string makeMachineWithTestPrograms(std::string* error) {
  char pattern[] = "/tmp/pcside-run-XXXXXX";
  if (!mkdtemp(pattern)) {
    *error = "no temporary folder";
    return "";
  }
  std::string folder = pattern, bin = binFolder();
  if (runCommand(bin + "/pcside init " + folder + "/m", error) != 0) return "";
  // The links go into m/c, which has to exist already, so the init command above comes first.
  fs::create_symlink(bin + "/keyecho", folder + "/m/c/KEYECHO.EXE");
  fs::create_symlink(bin + "/machinecutter", folder + "/m/c/CUTTER.EXE");
  return folder;
}

void RunFixture::SetUp() {
  std::string bin = binFolder();
  // A skip here leaves folder_ empty; TearDown still runs, which is why it tests for that.
  for (const char* program : {"pcside", "keyecho", "machinecutter", "VARNOKSW"})
    if (!fs::exists(bin + "/" + program)) GTEST_SKIP() << program << " is not built";
  std::string error;
  folder_ = makeMachineWithTestPrograms(&error);
  ASSERT_FALSE(folder_.empty()) << error;
  machine_ = folder_ + "/m";
}

void RunFixture::TearDown() {
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

std::vector<std::string> RunFixture::launch(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {binFolder() + "/pcside", "run", "-m", machine_};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

std::vector<std::string> RunFixture::terminalEnv(const std::string& term) {
  // An empty LC_ALL or LC_CTYPE counts as unset, so LANG decides the locale. The blank PCSIDE
  // entries replace values inherited from the test process.
  return {"TERM=" + term, "LANG=C.UTF-8", "LC_ALL=", "LC_CTYPE=", "PCSIDE_MACHINE=", "PCSIDE_TAIL="};
}

bool RunFixture::startKeyecho(PtyRun& run, int columns, int rows) {
  return run.start(launch({"C:\\KEYECHO.EXE"}), terminalEnv(), columns, rows) &&
         run.waitFor("KEYECHO: keys as BIOS codes");
}

pid_t RunFixture::programOf(const PtyRun& run) {
  std::vector<pid_t> children = PtyRun::childrenOf(run.pid());
  // Several children also give 0, since none of them could then be singled out.
  return children.size() == 1 ? children[0] : 0;
}

std::string RunFixture::runningMachineFile() const {
  std::ifstream in(markerPath());
  std::string line;
  std::getline(in, line);
  return line;
}

// Polls up to 100 times, 20 ms apart, so stragglers get about two seconds before they count as
// left over.
void RunFixture::expectNothingLeft(const PtyRun& run, const std::string& machineFile) const {
  // The last of them may still be on its way out.
  for (int i = 0; i < 100 && !run.sessionLeft().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(run.sessionLeft().empty()) << run.sessionLeft().size() << " processes of the run are left";
  EXPECT_FALSE(fs::exists(machineFile)) << machineFile;
  EXPECT_FALSE(fs::exists(markerPath()));
}

void RunFixture::expectTerminalGivenBack(const PtyRun& run) {
  EXPECT_EQ(run.modes(), run.modesBefore());
  const std::string& out = run.output();
  // Starts from the last switch to the alternate screen, so that restoring sequences written
  // before it cannot satisfy the checks below.
  size_t entered = out.rfind("\x1b[?1049h");
  ASSERT_NE(entered, std::string::npos);
  EXPECT_NE(out.find("\x1b[?25h\x1b[?7h", entered), std::string::npos);
  EXPECT_NE(out.find("\x1b[?1049l", entered), std::string::npos);
}

}  // namespace testsupport
