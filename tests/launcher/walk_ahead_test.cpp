// The launcher walks the start drive (a drive of a configured size) while its
// program starts, so that the program's first free-space figure need not
// wait for a walk of its own. The figure is what a walk when asked finds,
// whatever the program changed before it asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

class WalkAheadOfTheProgram : public ::testing::Test {
 protected:
  static constexpr uint64_t kFloppyBytes = 368640;  // 360K in clusters of 1024 bytes
  static constexpr int kBulkFiles = 200;            // a walk that takes a while

  void SetUp() override {
    ASSERT_EQ(testsupport::runCommand("command -v strace >/dev/null"), 0) << "strace is needed (scripts/install-deps)";
    fs::create_symlink(testsupport::binFolder() + "/spaceprobe", m.drive('C') + "/SPACE.EXE");
    m.writeFile('A', "DEEP/OLD.TXT", "x");
    m.writeFile('A', "DEEP/GONE.TXT", std::string(3000, 'g'));
    for (int i = 0; i < kBulkFiles; ++i) m.writeFile('A', "BULK/F" + std::to_string(i) + ".TXT", "b");
    // A host program that writes deep down on A: (none of ours sees it).
    std::string writer = m.drive('C') + "/WRITER.EXE";
    std::ofstream(writer) << "#!/bin/sh\nhead -c 2000 /dev/zero > '" << m.drive('A') << "/DEEP/CHILD.DAT'\n";
    fs::permissions(writer, fs::perms::owner_all);
  }

  // Clusters in use as set up: DEEP and its two files, BULK and its files.
  static uint64_t setUpClusters() { return 1 + 1 + 3 + 1 + kBulkFiles; }

  // Runs the probe on A: through the launcher under strace: its last figure
  // and the processes that looked at a file of A:\BULK (the walk).
  struct Run {
    std::string line;
    std::set<std::string> walkers;
    std::string launcher;
  };
  Run run(const std::string& tail) {
    std::string dump = m.folder() + "/end.txt", log = m.folder() + "/strace.log", out;
    int rc = testsupport::runCommand("strace -f -qq -o " + inQuotes(log) + " -e trace=%stat,%fstat,clone3 " +
                                         inQuotes(testsupport::binFolder() + "/pcside") + " run -m " +
                                         inQuotes(m.folder()) + " --cd 'A:\\' --keys '' --dump " + inQuotes(dump) +
                                         " 'C:\\SPACE.EXE' " + tail + " 2>&1",
                                     &out);
    EXPECT_EQ(rc, 0) << out;
    Run r;
    testsupport::Dump screen = testsupport::readDump(dump);
    for (int row = 1; row <= 3; ++row)
      if (screen.text(1, row, 4) == "FREE") r.line = screen.text(1, row, 20);  // the last figure
    // Each traced task by the process it is a thread of.
    std::map<std::string, std::string> processOf;
    std::set<std::string> startingThread;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      std::string task = line.substr(0, line.find(' '));
      if (r.launcher.empty()) r.launcher = task;
      std::string process = processOf.count(task) ? processOf[task] : task;
      if (line.find("clone3(") != std::string::npos && line.find("CLONE_THREAD") != std::string::npos)
        startingThread.insert(task);
      size_t equals = line.rfind(") = ");
      if (startingThread.count(task) && equals != std::string::npos && line.find("unfinished") == std::string::npos) {
        processOf[line.substr(equals + 4)] = process;
        startingThread.erase(task);
      }
      if (line.find("\"F0.TXT\"") != std::string::npos || line.find("/BULK/F0.TXT\"") != std::string::npos)
        r.walkers.insert(process);
    }
    return r;
  }

  static std::string freeLine(uint64_t usedClusters) {
    std::string line = "FREE " + std::to_string(kFloppyBytes - usedClusters * 1024);
    return line + std::string(20 - line.size(), ' ');
  }

  testsupport::TestMachine m{{testsupport::DriveSpec('A', "floppy", "", "360K"), testsupport::DriveSpec('C')}};
};

TEST_F(WalkAheadOfTheProgram, TheLauncherWalksAndTheProgramTakesItsFigure) {
  Run r = run("space");
  EXPECT_EQ(r.line, freeLine(setUpClusters()));
  EXPECT_EQ(r.walkers, std::set<std::string>{r.launcher}) << "the walk is the launcher's alone";
}

TEST_F(WalkAheadOfTheProgram, WhatTheProgramChangesFirstIsCounted) {
  struct Case {
    const char* what;
    const char* tail;
    uint64_t used;
  } cases[] = {
      // At once: while the launcher may still walk. After a wait: once it is done.
      {"a file deleted deep down at once", "'del:A:\\DEEP\\GONE.TXT' space", setUpClusters() - 3},
      {"a file deleted deep down later", "wait:100 'del:A:\\DEEP\\GONE.TXT' space", setUpClusters() - 3},
      {"a file written deep down", "'put:A:\\DEEP\\NEW.DAT:2000' space", setUpClusters() + 2},
      {"a file written in the root", "'put:A:\\ROOT.DAT:5000' space", setUpClusters() + 5},
      {"a host program writes deep down", "wait:100 'run:C:\\WRITER.EXE' space", setUpClusters() + 2},
      {"asked before and after a delete", "space 'del:A:\\BULK\\F7.TXT' space", setUpClusters() - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run r = run(c.tail);
    EXPECT_EQ(r.line, freeLine(c.used));
    fs::remove(m.drive('A') + "/DEEP/NEW.DAT");
    fs::remove(m.drive('A') + "/ROOT.DAT");
    fs::remove(m.drive('A') + "/DEEP/CHILD.DAT");
    if (!fs::exists(m.drive('A') + "/DEEP/GONE.TXT")) m.writeFile('A', "DEEP/GONE.TXT", std::string(3000, 'g'));
    if (!fs::exists(m.drive('A') + "/BULK/F7.TXT")) m.writeFile('A', "BULK/F7.TXT", "b");
  }
}

}  // namespace
