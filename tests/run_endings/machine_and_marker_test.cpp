// The machine file and the folder's marker: a machine cut short by a
// program of the run, a file that is no machine, a second launcher on a
// running folder, a marker left by a launcher that was killed, and
// terminals that cannot show the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "pcside/machine.h"
#include "support/pty_run.h"
#include "support/run_fixture.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

// The file's last change, that long ago.
void changedAgo(const std::string& path, int seconds) {
  struct timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A machine file as a run that was killed leaves it: made, and let go.
void leftMachine(const std::string& path, int secondsAgo) {
  ASSERT_TRUE(pcside::createMachine(path));
  pcside::detachMachine();
  changedAgo(path, secondsAgo);
}

class MachineAndMarker : public testsupport::RunFixture {
 protected:
  // A headless run of the launcher: its exit code and what it printed.
  int headless(const std::string& program, std::string& out, const std::string& env = "") {
    return testsupport::runCommand(env + " " + testsupport::binFolder() + "/pcside run -m " + machineFolder() +
                                       " --keys q '" + program + "' 2>&1",
                                   &out);
  }
};

TEST_F(MachineAndMarker, AMachineCutShortEndsTheRunWithAMessageNotABusError) {
  // The program cuts the file and ends; the interpreter that started it,
  // and then the launcher, find the machine damaged. With " touch" it also
  // reads the machine itself once the file is cut.
  for (const char* tail : {"", " touch"}) {
    std::string out;
    int code = testsupport::runCommand(testsupport::binFolder() + "/pcside run -m " + machineFolder() +
                                           " --keys q 'C:\\COMMAND.COM' /C 'C:\\CUTTER.EXE" + tail + "' 2>&1",
                                       &out);
    EXPECT_EQ(code, 1) << tail << "\n" << out;
    EXPECT_EQ(out.find("Bus error"), std::string::npos) << out;
    // The launcher names the machine file, which is gone with the marker.
    std::smatch named;
    ASSERT_TRUE(std::regex_search(out, named, std::regex("pcside: the machine file (\\S+) was cut short or damaged")))
        << out;
    EXPECT_FALSE(fs::exists(named[1].str())) << named[1];
    EXPECT_FALSE(fs::exists(markerPath()));
  }
}

TEST_F(MachineAndMarker, AFileThatIsNoMachineIsRefusedWithAMessage) {
  std::string path = machineFolder() + "/not-a-machine";
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {{"short", "PCSD"}, {"empty", ""}, {"foreign", std::string(1 << 20, 'x')}};
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
    std::string out;
    int code = testsupport::runCommand("PCSIDE_MACHINE=" + path + " " + testsupport::binFolder() + "/keyecho 2>&1", &out);
    EXPECT_EQ(code, 1) << c.what;
    EXPECT_NE(out.find("it is too short, damaged or of another version"), std::string::npos) << c.what << ": " << out;
  }
  std::string out;
  EXPECT_EQ(testsupport::runCommand("PCSIDE_MACHINE=" + path + ".gone " + testsupport::binFolder() + "/keyecho 2>&1", &out), 1);
  EXPECT_NE(out.find("No such file or directory"), std::string::npos) << out;
}

TEST_F(MachineAndMarker, ASecondLauncherOnARunningFolderIsRefusedNamingTheFirst) {
  testsupport::PtyRun first;
  ASSERT_TRUE(startKeyecho(first));
  std::string out;
  EXPECT_EQ(headless("C:\\KEYECHO.EXE", out), 1);
  EXPECT_NE(out.find("is already running (pid " + std::to_string(first.pid()) + ")"), std::string::npos) << out;
  EXPECT_NE(out.find("pcside screen -m " + machineFolder()), std::string::npos) << out;
  // The first one's marker stands: its screen can still be seen.
  std::string screen;
  EXPECT_EQ(testsupport::runCommand(testsupport::binFolder() + "/pcside screen -m " + machineFolder(), &screen), 0);
  EXPECT_NE(screen.find("KEYECHO: keys as BIOS codes"), std::string::npos) << screen;
  first.send("\x11");
  EXPECT_NE(first.waitExit(), -1);
  EXPECT_FALSE(fs::exists(markerPath()));
}

TEST_F(MachineAndMarker, AMarkerLeftByAKilledLauncherIsTakenOverWithANoteAndItsMachineFileRemoved) {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  // What the marker names goes only if it is a machine file of ours.
  const std::string left = machineFolder() + "/pcside-machine-left";
  ASSERT_TRUE(pcside::createMachine(left));
  pcside::detachMachine();
  // One that a program of the killed run is still on.
  const std::string held = machineFolder() + "/pcside-machine-held";
  fs::copy_file(left, held);
  int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(holder, LOCK_SH), 0);
  struct Case {
    const char* what;
    std::string named;
    bool stays;
  } cases[] = {
      {"a machine file", left, false},
      {"one that is gone", machineFolder() + "/pcside-machine-old", false},
      {"a machine file of another name", machineFolder() + "/kept.bin", true},
      {"a file of the name that is no machine", machineFolder() + "/pcside-machine-text", true},
      {"a link to a machine file", machineFolder() + "/pcside-machine-link", true},
      {"a machine file a process is on", held, true},
  };
  fs::copy_file(left, machineFolder() + "/kept.bin");
  std::ofstream(machineFolder() + "/pcside-machine-text") << "PCSD but not a machine";
  fs::create_symlink(machineFolder() + "/kept.bin", machineFolder() + "/pcside-machine-link");
  for (const Case& c : cases) {
    std::ofstream(markerPath()) << c.named << "\n" << gone << "\n";
    std::string out;
    EXPECT_EQ(headless("C:\\KEYECHO.EXE", out), 124) << out;
    EXPECT_NE(out.find("note: " + markerPath() + " was left by a launcher that is gone (pid " + std::to_string(gone) +
                       "); taking it over"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(markerPath())) << c.what;
    EXPECT_EQ(fs::exists(fs::symlink_status(c.named)), c.stays) << c.what;
  }
  EXPECT_TRUE(fs::exists(machineFolder() + "/kept.bin"));
  close(holder);
}

// Where no marker names it (a program started directly, or a marker gone),
// a machine file a killed run left goes when a later run ends: only that.
TEST_F(MachineAndMarker, ARunThatEndsRemovesTheMachineFilesKilledRunsLeftAndNoOthers) {
  const std::string shm = machineFolder() + "/shm";
  fs::create_directories(shm);
  leftMachine(shm + "/pcside-machine-left", 120);
  leftMachine(shm + "/pcside-machine-held", 120);
  int held = open((shm + "/pcside-machine-held").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_SH), 0) << "a process that is on that machine";
  leftMachine(shm + "/pcside-machine-young", 0);
  leftMachine(shm + "/pcside-machine-older", 120);
  {
    // Another layout: a version of the programs that holds no lock may still run on it.
    std::fstream f(shm + "/pcside-machine-older", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4);
    const uint32_t layout = pcside::kMachineLayoutVersion - 1;
    f.write(reinterpret_cast<const char*>(&layout), sizeof layout);
  }
  changedAgo(shm + "/pcside-machine-older", 120);
  leftMachine(shm + "/other-name", 120);
  std::ofstream(shm + "/pcside-machine-text") << "PCSD but not a machine";
  changedAgo(shm + "/pcside-machine-text", 120);
  fs::create_symlink(shm + "/other-name", shm + "/pcside-machine-link");
  std::string out;
  EXPECT_EQ(headless("C:\\KEYECHO.EXE", out, "XDG_RUNTIME_DIR=" + shm), 124) << out;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(shm)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"other-name", "pcside-machine-held", "pcside-machine-link",
                                            "pcside-machine-older", "pcside-machine-text", "pcside-machine-young"}));
  close(held);
}

// Every process of a running machine holds its file: a run that ends meanwhile
// leaves it alone however old it looks, and takes it once the run was killed.
TEST_F(MachineAndMarker, AMachineInUseIsNotTakenForOneLeftBehind) {
  const std::string shm = machineFolder() + "/shm", other = machineFolder() + "/other";
  fs::create_directories(shm);
  ASSERT_EQ(testsupport::runCommand(testsupport::binFolder() + "/pcside init " + other + " >/dev/null"), 0);
  testsupport::PtyRun run;
  std::vector<std::string> env = terminalEnv();
  env.push_back("XDG_RUNTIME_DIR=" + shm);
  ASSERT_TRUE(run.start(launch({"C:\\KEYECHO.EXE"}), env));
  ASSERT_TRUE(run.waitFor("KEYECHO: keys as BIOS codes"));
  const std::string file = runningMachineFile();
  ASSERT_EQ(file.rfind(shm + "/pcside-machine-", 0), 0u) << file;
  changedAgo(file, 120);
  // A run on another machine folder, which ends at once.
  auto otherRun = [&] {
    std::string out;
    EXPECT_EQ(testsupport::runCommand("XDG_RUNTIME_DIR=" + shm + " " + testsupport::binFolder() + "/pcside run -m " +
                                          other + " --keys '' 'C:\\COMMAND.COM' /C VER 2>&1",
                                      &out),
              0)
        << out;
  };
  otherRun();
  EXPECT_TRUE(fs::exists(file)) << "the running machine's";
  pid_t program = programOf(run);
  ASSERT_GT(program, 0);
  kill(program, SIGKILL);
  kill(run.pid(), SIGKILL);
  EXPECT_GE(run.waitExit(10), 0);
  EXPECT_TRUE(fs::exists(file)) << "nothing ran at the end of a killed run";
  changedAgo(file, 120);
  otherRun();
  EXPECT_FALSE(fs::exists(file)) << "the killed run's";
}

TEST_F(MachineAndMarker, ATerminalThatCannotPlaceItsCursorIsRefusedAndHeadlessRunsAreNot) {
  testsupport::PtyRun run;
  ASSERT_TRUE(run.start(launch({"C:\\KEYECHO.EXE"}), terminalEnv("dumb")));
  ASSERT_TRUE(run.waitFor("(TERM=dumb) cannot place its cursor"));
  int status = run.waitExit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(run.output().find("\x1b["), std::string::npos) << "nothing drawn";
  EXPECT_EQ(run.modes(), run.modesBefore());
  EXPECT_FALSE(fs::exists(markerPath()));
  std::string out;
  EXPECT_EQ(headless("C:\\KEYECHO.EXE", out, "TERM=dumb"), 124) << out;
}

}  // namespace
