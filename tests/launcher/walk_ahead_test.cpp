// The launcher walks the start drive (a drive of a configured size) while its
// program starts, so that the program's first free-space figure need not
// wait for a walk of its own. The figure is what a walk when asked finds,
// whatever the program changed before it asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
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
    // For a start ahead: SPACE in a program folder of our own, named by a
    // program file.
    fs::create_directories(programs);
    fs::create_symlink(testsupport::binFolder() + "/spaceprobe", programs + "/SPACE");
    m.writeFile('C', "AHEAD/SPACE.EXE", "PCSIDE-PROGRAM SPACE\n");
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
    // In the launcher: the line where it started a thread, the one where
    // it sent a program started ahead its go-ahead, and the first where it
    // looked at a file of A:\BULK (0: none); how many of those it looked at.
    int threadAt = 0, goAheadAt = 0, walkAt = 0, bulkLooks = 0;
  };
  Run run(const std::string& tail, const std::string& program = "C:\\SPACE.EXE") {
    std::string dump = m.folder() + "/end.txt", log = m.folder() + "/strace.log", out;
    int rc = testsupport::runCommand("PCSIDE_PROGRAMS=" + inQuotes(programs) + " strace -f -Y -qq -s 32 -o " +
                                         inQuotes(log) + " -e trace=%stat,%fstat,clone3,sendto " +
                                         inQuotes(testsupport::binFolder() + "/pcside") + " run -m " +
                                         inQuotes(m.folder()) + " --cd 'A:\\' --keys '' --dump " + inQuotes(dump) +
                                         " '" + program + "' " + tail + " 2>&1",
                                     &out);
    EXPECT_EQ(rc, 0) << out;
    Run r;
    testsupport::Dump screen = testsupport::readDump(dump);
    for (int row = 1; row <= 3; ++row)
      if (screen.text(1, row, 4) == "FREE") r.line = screen.text(1, row, 20);  // the last figure
    // Each traced task is shown with its process's name (-Y): a thread of
    // the launcher is "pcside", whenever it started.
    std::ifstream in(log);
    const std::regex bulkFile("newfstatat\\(\\d+, \"F\\d+\\.TXT\"");
    int at = 0;
    for (std::string line; std::getline(in, line);) {
      ++at;
      size_t open = line.find('<'), close = line.find('>');
      if (open == std::string::npos || close == std::string::npos || close > line.find(' ')) continue;
      std::string process = line.substr(open + 1, close - open - 1);
      if (r.launcher.empty()) r.launcher = process;
      bool launcher = process == r.launcher;
      if (launcher && !r.threadAt && line.find("CLONE_THREAD") != std::string::npos) r.threadAt = at;
      if (launcher && line.find("sendto(") != std::string::npos && line.find("PCSIDE-GO-AHEAD") != std::string::npos)
        r.goAheadAt = at;
      if (line.find("\"F0.TXT\"") != std::string::npos || line.find("/BULK/F0.TXT\"") != std::string::npos) {
        r.walkers.insert(process);
        if (launcher && !r.walkAt) r.walkAt = at;
      }
      if (launcher && std::regex_search(line, bulkFile)) ++r.bulkLooks;
    }
    return r;
  }

  static std::string freeLine(uint64_t usedClusters) {
    std::string line = "FREE " + std::to_string(kFloppyBytes - usedClusters * 1024);
    return line + std::string(20 - line.size(), ' ');
  }

  testsupport::TestMachine m{{testsupport::DriveSpec('A', "floppy", "", "360K"), testsupport::DriveSpec('C')}};
  std::string programs = m.folder() + "/programs";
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

// A program started ahead of its machine gets its go-ahead first. The
// launcher then walks on its own thread (a thread of its own would take a
// while to start), and the figure is as right.
TEST_F(WalkAheadOfTheProgram, ForAProgramStartedAheadTheWalkBeginsOnceItHasItsGoAhead) {
  struct Case {
    const char* what;
    const char* tail;
    uint64_t used;
    bool walkTaken;  // else a change of the program's own came first, and it walks again
  } cases[] = {
      {"asked at once", "space", setUpClusters(), true},
      {"a file deleted deep down at once", "'del:A:\\DEEP\\GONE.TXT' space", setUpClusters() - 3, false},
      {"a file written in the root", "'put:A:\\ROOT.DAT:5000' space", setUpClusters() + 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run r = run(c.tail, "C:\\AHEAD\\SPACE.EXE");
    EXPECT_EQ(r.line, freeLine(c.used));
    if (c.walkTaken) {
      EXPECT_EQ(r.walkers, std::set<std::string>{r.launcher}) << "the walk is the launcher's alone";
    }
    ASSERT_GT(r.goAheadAt, 0) << "the program was started ahead";
    EXPECT_EQ(r.threadAt, 0) << "the launcher walks on its own thread";
    if (c.walkTaken) {
      EXPECT_GT(r.walkAt, r.goAheadAt) << "the walk begins after the go-ahead";
    }
    fs::remove(m.drive('A') + "/ROOT.DAT");
    if (!fs::exists(m.drive('A') + "/DEEP/GONE.TXT")) m.writeFile('A', "DEEP/GONE.TXT", std::string(3000, 'g'));
  }
}

// A program that ends at once ends the launcher's walk too: the launcher is
// not kept walking a big drive for a figure nobody asks for.
TEST_F(WalkAheadOfTheProgram, AProgramThatEndsAtOnceStopsTheWalk) {
  constexpr int kManyFiles = 4000;
  for (int i = kBulkFiles; i < kManyFiles; ++i) m.writeFile('A', "BULK/F" + std::to_string(i) + ".TXT", "b");
  Run r = run("", "C:\\AHEAD\\SPACE.EXE");
  ASSERT_GT(r.goAheadAt, 0) << "the program was started ahead";
  // It may even have ended before the walk began.
  EXPECT_LT(r.bulkLooks, kManyFiles) << "the walk stopped when the program ended";
}

}  // namespace
