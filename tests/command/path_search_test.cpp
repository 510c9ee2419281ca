// Finding the program a command word names, and starting it with its tail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "command/command_fixture.h"
#include "outside/command/interpreter.h"
#include "outside/command/program_search.h"
#include "pcside/dos/dos.h"

namespace {

using commandtest::RunLine;
using commandtest::ScreenLine;

class PathSearch : public ::testing::Test {
 protected:
  commandtest::CommandMachine m;

  void SetUp() override {
    for (const char* program : {"TOOLS/PROG.COM", "TOOLS/PROG.EXE", "BIN/PROG.EXE", "BIN/ONLY.EXE",
                                "WORK/PROG.EXE", "WORK/LOCAL.EXE"})
      m.writeFile('C', program, "#!/bin/sh\n");
    m.writeFile('C', "BIN/RUN.BAT", "@ECHO OFF\r\n");
    std::filesystem::create_directories(m.drive('C') + "/BIN/FOLDER.COM");
    pcside::dos::selectDrive(2);
    commandtest::PrepareScreen(0x07);
  }
};

TEST_F(PathSearch, CurrentDirectoryFirstThenPathInOrderComBeforeExe) {
  struct Case {
    const char* current;
    const char* word;
    const char* path;
    const char* found;
  } cases[] = {
      {"C:\\", "PROG", "C:\\TOOLS;C:\\BIN", "C:\\TOOLS\\PROG.COM"},
      {"C:\\", "prog", "C:\\BIN;C:\\TOOLS", "C:\\BIN\\PROG.EXE"},
      {"C:\\", "PROG.EXE", "C:\\TOOLS;C:\\BIN", "C:\\TOOLS\\PROG.EXE"},
      {"C:\\", "PROG", " ;C:\\BIN ;", "C:\\BIN\\PROG.EXE"},
      {"C:\\", "PROG", "", ""},
      {"C:\\WORK", "PROG", "C:\\TOOLS;C:\\BIN", "PROG.EXE"},
      {"C:\\WORK", "LOCAL", "", "LOCAL.EXE"},
      {"C:\\", "ONLY", "C:\\TOOLS;C:\\BIN", "C:\\BIN\\ONLY.EXE"},
      // A word with a folder is looked for there alone.
      {"C:\\", "C:\\BIN\\ONLY", "C:\\TOOLS", "C:\\BIN\\ONLY.EXE"},
      {"C:\\", "\\TOOLS\\ONLY", "C:\\BIN", ""},
      {"C:\\WORK", "..\\BIN\\ONLY", "", "..\\BIN\\ONLY.EXE"},
      // Only .COM and .EXE files are programs.
      {"C:\\", "RUN", "C:\\BIN", ""},
      {"C:\\", "RUN.BAT", "C:\\BIN", ""},
      {"C:\\", "FOLDER", "C:\\BIN", ""},
      {"C:\\", "PR*", "C:\\TOOLS", ""},
      {"C:\\", "Q:\\PROG", "", ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(pcside::dos::changeDirectory(c.current), 0);
    EXPECT_EQ(command::findProgram(c.word, c.path), c.found) << c.word << " in " << c.current << " along " << c.path;
  }
}

TEST_F(PathSearch, TheProgramGetsTheRestOfTheLineAndItsExitCodeComesBack) {
  m.linkProgram('C', "JANUS/RECORD.EXE", "tailrecord");
  ASSERT_EQ(pcside::dos::changeDirectory("C:\\WORK"), 0);
  // tailrecord writes its tail to TAIL.TXT and ends with exit code 1.
  EXPECT_EQ(RunLine("RECORD one  two /B"), 1);
  EXPECT_EQ(m.readFile('C', "WORK/TAIL.TXT"), " one  two /B");
  EXPECT_EQ(RunLine("record/x"), 1);
  EXPECT_EQ(m.readFile('C', "WORK/TAIL.TXT"), "/x");
  EXPECT_EQ(ScreenLine(1), "");
}

TEST_F(PathSearch, PathSetInTheInterpreterIsTheOneSearched) {
  m.linkProgram('C', "JANUS/WHO.EXE", "tailrecord");
  m.linkProgram('C', "KIT/WHO.COM", "childprobe");
  command::Session session;
  EXPECT_EQ(command::runCommandLine(session, "WHO"), 1) << "the machine's PATH: C:\\DOS;C:\\JANUS";
  EXPECT_EQ(command::runCommandLine(session, "PATH c:\\kit;C:\\JANUS"), 0);
  // childprobe writes a line and ends with the code its second word gives.
  EXPECT_EQ(command::runCommandLine(session, "WHO . 7"), 7);
  EXPECT_EQ(ScreenLine(1), "child was here");
  EXPECT_EQ(pcside::dos::environmentValue("PATH"), "C:\\DOS;C:\\JANUS") << "the machine's own PATH is left alone";
}

TEST_F(PathSearch, WhatCannotBeRunSaysSoInTheFailureColour) {
  m.writeFile('C', "DOS/TEXT.EXE", "not a program\r\n");
  m.writeFile('C', "HOST.EXE", "#!/bin/sh\ntouch RAN\n");  // a host program
  std::filesystem::permissions(m.drive('C') + "/HOST.EXE", std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"NOSUCH", "Bad command or file name"},
      {"RUN.BAT", "Bad command or file name"},
      {"C:\\BIN\\RUN", "Bad command or file name"},
      {"TEXT", "EXEC failure"},
      {"Q:", "Invalid drive"},
      // A line that is all switch, with no command before it.
      {"/bin/sh -c \"touch x\"", "Bad command or file name"},
      {"/", "Bad command or file name"},
      // A host program is not handed a word it would take for a host path.
      {"HOST /etc/passwd", "Invalid parameter"},
      {"HOST ..", "Invalid parameter"},
  };
  for (const Case& c : cases) {
    commandtest::PrepareScreen(0x07);
    EXPECT_EQ(RunLine(c.line), 1) << c.line;
    EXPECT_EQ(ScreenLine(1), c.message) << c.line;
    EXPECT_EQ(testsupport::screenAttribute(1, 1), 0x0C) << c.line;
  }
  EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/RAN"));
  EXPECT_EQ(RunLine("HOST /V -l DOS\\TEXT.EXE"), 0);  // what stays inside is handed on
  EXPECT_TRUE(std::filesystem::exists(m.drive('C') + "/RAN"));
}

}  // namespace
