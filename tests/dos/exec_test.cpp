// Load and execute: which files run, and what a child gets.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <sstream>

#include <filesystem>

#include "dos_test_support.h"
#include "pcside/keyboard.h"
#include "pcside/runtime.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

TEST(Exec, OnlyHostProgramsByTheirFullNameAreRun) {
  testsupport::TestMachine m;
  std::string c = m.drive('C');
  std::string ran = m.folder() + "/ran";
  // A script without execute permission, and a DOS binary with it: neither runs.
  dostest::writeHost(c + "/TEXT.EXE", "#!/bin/sh\ntouch '" + ran + "'\n");
  chmod((c + "/TEXT.EXE").c_str(), 0644);
  dostest::writeHost(c + "/REAL.COM", "MZ\x90\x00 a DOS program");
  chmod((c + "/REAL.COM").c_str(), 0755);
  dostest::writeScript(c + "/EDLIN.COM", "touch '" + ran + "'\n");
  dostest::writeScript(c + "/RUN.BAT", "touch '" + ran + "'\n");
  fs::create_directories(c + "/FOLDER.EXE");
  struct Case {
    const char* path;
    int error;
  } cases[] = {
      {"C:\\TEXT.EXE", 11},  {"C:\\REAL.COM", 11}, {"C:\\EDLIN", 2},    {"C:\\RUN.BAT", 2},
      {"C:\\NOSUCH.EXE", 2}, {"C:\\NO\\X.EXE", 3}, {"C:\\FOLDER.EXE", 5}, {"Q:\\X.EXE", 15},
      {"C:\\NUL.EXE", 5},    {"C:\\", 3},
  };
  for (const Case& k : cases) {
    int code = -1;
    EXPECT_EQ(dos::exec(k.path, "", code), k.error) << k.path;
    EXPECT_EQ(code, -1) << k.path;
  }
  EXPECT_FALSE(fs::exists(ran));
  int code = -1;
  ASSERT_EQ(dos::exec("c:\\edlin.com", "", code), 0);  // the same program by its whole name runs
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(fs::exists(ran));
}

TEST(Exec, TheChildGetsTheTailVerbatimTheCurrentFolderAndBlankSplitWords) {
  testsupport::TestMachine m;
  std::string out = m.folder() + "/out";
  fs::create_directories(out);
  m.writeFile('C', "WORK/KEEP.TXT", "");
  dostest::writeScript(m.drive('C') + "/PROBE.EXE",
                       "printf '%s' \"$PCSIDE_TAIL\" > '" + out + "/tail'\n"
                       "pwd -P > '" + out + "/cwd'\n"
                       "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + out + "/args'\n"
                       "printf '%s' \"$PCSIDE_MACHINE\" > '" + out + "/machine'\n"
                       "exit 3\n");
  dos::selectDrive(2);
  ASSERT_EQ(dos::changeDirectory("C:\\WORK"), 0);
  std::string tail = " one  two\t'three' $(touch HACKED) ;x > y";
  int code = -1;
  ASSERT_EQ(dos::exec("C:\\PROBE.EXE", tail, code), 0);
  EXPECT_EQ(code, 3);  // it ran: its own exit code is no error of the start
  EXPECT_EQ(testsupport::readHostFile(out + "/tail"), tail);
  EXPECT_EQ(testsupport::readHostFile(out + "/args"), "[one][two]['three'][$(touch][HACKED)][;x][>][y]");
  EXPECT_EQ(testsupport::readHostFile(out + "/cwd"), fs::canonical(m.drive('C') + "/WORK").string() + "\n");
  EXPECT_EQ(testsupport::readHostFile(out + "/machine"), m.folder() + "/machine.bin");
  EXPECT_FALSE(fs::exists(m.drive('C') + "/WORK/HACKED"));
  EXPECT_FALSE(fs::exists(m.drive('C') + "/WORK/y"));

  std::string longTail = " " + std::string(150, 'a') + std::string(49, 'b');
  ASSERT_EQ(dos::exec("C:\\PROBE.EXE", longTail, code), 0);
  EXPECT_EQ(testsupport::readHostFile(out + "/tail"), longTail.substr(0, 126));
  EXPECT_EQ(testsupport::readHostFile(out + "/tail").size(), 126u);
}

// What a child starts with, whichever way it is started: no signal blocked,
// the ones its parent ignored for itself (Ctrl-C while a child runs, a closed
// pipe, the suspend key) at their default, and one ignored for no such
// reason still ignored.
TEST(Exec, AChildStartsWithSignalsLetThroughAndItsParentsOwnIgnoresUndone) {
  testsupport::TestMachine m;
  std::string c = m.drive('C');
  std::string status = m.folder() + "/status";
  fs::create_symlink(testsupport::binFolder() + "/signalprobe", c + "/OURS.EXE");
  dostest::writeScript(c + "/HOST.EXE", "exec grep ^Sig /proc/self/status > '" + status + "'\n");
  for (const char* program : {"C:\\OURS.EXE", "C:\\HOST.EXE"}) {
    SCOPED_TRACE(program);
    struct sigaction ignore {}, before[NSIG];
    ignore.sa_handler = SIG_IGN;
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGUSR2}) sigaction(sig, &ignore, &before[sig]);
    sigset_t blocked, old;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &old);
    int code = -1;
    // The probe of ours is told where to write; the host script knows.
    bool ours = std::string(program) == "C:\\OURS.EXE";
    int err = pcside::dos::exec(program, ours ? " " + status : "", code);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGUSR2}) sigaction(sig, &before[sig], nullptr);
    ASSERT_EQ(err, 0);
    ASSERT_EQ(code, 0);
    std::map<std::string, uint64_t> masks;  // SigBlk, SigIgn, ... as read
    std::istringstream lines(testsupport::readHostFile(status));
    for (std::string name, hex; lines >> name >> hex;) masks[name] = std::stoull(hex, nullptr, 16);
    auto has = [&](const char* mask, int sig) { return (masks[mask] >> (sig - 1)) & 1; };
    EXPECT_EQ(masks["SigBlk:"], 0u);
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP}) EXPECT_FALSE(has("SigIgn:", sig)) << strsignal(sig);
    EXPECT_TRUE(has("SigIgn:", SIGUSR2));
    fs::remove(status);
  }
}

TEST(Exec, AChildThatRanOutOfScriptedKeysEndsTheParentAtItsNextKey) {
  testsupport::TestMachine m;
  fs::create_symlink(testsupport::binFolder() + "/scriptprobe", m.drive('C') + "/PROBE.EXE");
  m.keys("ab");
  int code = -1;
  ASSERT_EQ(dos::exec("C:\\PROBE.EXE", "", code), 0);
  EXPECT_EQ(code, 124);
  int parentEnd = -1;
  try {
    pcside::keyboard::readBiosKey();
  } catch (const pcside::Halt& h) {
    parentEnd = h.code;
  }
  EXPECT_EQ(parentEnd, 124);
}

}  // namespace
