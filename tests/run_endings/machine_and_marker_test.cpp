// The machine file and the folder's marker: a machine cut short by a
// program of the run, a file that is no machine, a second launcher on a
// running folder, a marker left by a launcher that was killed, and
// terminals that cannot show the screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
