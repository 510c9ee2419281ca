// Machine folders name the programs of the PC side, not paths: a folder made
// by one build runs with another, and older folders whose program files are
// shell scripts with a build path keep running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "cli/launcher_process.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using clitest::launcher;
using clitest::runIsolated;

const char* const kProgramFiles[] = {
    "c/VARNOK/VARNOKSW.EXE", "c/VARNOK/QUIRZA.EXE", "c/VARNOK/MORVA14.EXE", "c/VARNOK/SKELVOR.EXE",
    "c/JANUS/AREAD.EXE",     "c/JANUS/AWRITE.EXE",  "c/JANUS/JLINK.EXE",    "c/JANUS/ATIME.EXE",
    "c/JANUS/AMOUSE.EXE",    "c/COMMAND.COM",
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The program file as an older init wrote it: a script with a build path.
std::string oldScript(const std::string& binary) {
  return "#!/bin/sh\n# A program of the PC side: starts the installed binary.\nexec '" + binary + "' \"$@\"\n";
}

// Starts the shell, opens its help (a child program) and leaves both; the
// dump shows the help's screen.
void expectShellAndHelpRun(const std::string& machine, const std::string& pcside) {
  std::string help = machine + "/help.txt";
  auto o = runIsolated(pcside, {"run", "-m", machine, "--keys", "<F1><dump:" + help + ">q<F1><Enter><Esc>y"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  auto screen = testsupport::readDump(help);
  ASSERT_TRUE(screen.valid) << machine;
  EXPECT_NE(screen.lines[1].find("Help Utility V1.0"), std::string::npos) << screen.lines[1];
}

TEST(Relocation, ProgramFilesNameTheirProgramAndNoPath) {
  clitest::TempFolder temp;
  std::string m = temp.path + "/m";
  ASSERT_EQ(runIsolated(launcher(), {"init", m}).exitCode, 0);
  for (const char* f : kProgramFiles) {
    std::string text = readAll(m + "/" + f);
    EXPECT_EQ(text, "PCSIDE-PROGRAM " + fs::path(f).stem().string() + "\n") << f;
  }
  expectShellAndHelpRun(m, launcher());
}

TEST(Relocation, AFolderMadeByAnotherBuildRunsWithThisOne) {
  // Another build: the same programs in a folder of their own, gone after init.
  // Beside this build, so that hard links work (same file system).
  std::string pattern = fs::path(testsupport::binFolder()).parent_path().string() + "/other-build-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path other = pattern;
  for (const char* p : {"pcside", "VARNOKSW", "QUIRZA", "MORVA14", "SKELVOR", "COMMAND"}) {
    std::error_code ec;
    fs::create_hard_link(fs::path(testsupport::binFolder()) / p, other / p, ec);
    if (ec) fs::copy_file(fs::path(testsupport::binFolder()) / p, other / p);
  }
  clitest::TempFolder temp;
  std::string m = temp.path + "/m";
  auto made = runIsolated((other / "pcside").string(), {"init", m});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  fs::remove_all(other);
  // Only what the other build had got a file; nothing names its folder.
  EXPECT_TRUE(fs::exists(m + "/c/VARNOK/QUIRZA.EXE"));
  EXPECT_FALSE(fs::exists(m + "/c/JANUS/AREAD.EXE"));
  for (const char* f : kProgramFiles)
    if (fs::exists(m + "/" + f)) {
      EXPECT_EQ(readAll(m + "/" + f).find('/'), std::string::npos) << f;
    }
  expectShellAndHelpRun(m, launcher());
}

TEST(Relocation, OldScriptProgramFilesRunFromThisBuildWithoutTheirShell) {
  clitest::TempFolder temp;
  std::string m = temp.path + "/m";
  ASSERT_EQ(runIsolated(launcher(), {"init", m}).exitCode, 0);
  // The build these scripts name is gone: run by the shell they would fail.
  for (const char* f : kProgramFiles)
    writeAll(m + "/" + f, oldScript("/nonexistent/old-build/bin/" + fs::path(f).stem().string()));
  for (const char* f : kProgramFiles) fs::permissions(m + "/" + f, fs::perms::owner_all);
  expectShellAndHelpRun(m, launcher());
}

TEST(Relocation, WhatAProgramFileNamesDecidesWhatStarts) {
  clitest::TempFolder temp, emptyPrograms;
  std::string m = temp.path + "/m";
  ASSERT_EQ(runIsolated(launcher(), {"init", m}).exitCode, 0);
  struct Case {
    std::string text;
    std::vector<std::string> env;
    int exitCode;
    std::string err;  // a piece of the launcher's stderr
  } cases[] = {
      // tailrecord ends with 1 once it has run.
      {"PCSIDE-PROGRAM tailrecord\n", {}, 1, ""},
      {"PCSIDE-PROGRAM tailrecord\r\n", {}, 1, ""},
      {"PCSIDE-PROGRAM NOSUCHPROGRAM\n", {}, 127, "file not found"},
      // Names never reach out of the program folder.
      {"PCSIDE-PROGRAM ../bin/tailrecord\n", {}, 127, "file not found"},
      {"PCSIDE-PROGRAM /bin/true\n", {}, 127, "file not found"},
      {"PCSIDE-PROGRAM \n", {}, 127, "file not found"},
      // Nor start the page renderer, which writes wherever it is told.
      {"PCSIDE-PROGRAM printed-pages.bin\n", {}, 127, "file not found"},
      // The program folder can be named.
      {"PCSIDE-PROGRAM tailrecord\n", {"PCSIDE_PROGRAMS=" + emptyPrograms.path}, 127, "file not found"},
      {"PCSIDE-PROGRAM tailrecord\n", {"PCSIDE_PROGRAMS=" + testsupport::binFolder()}, 1, ""},
      // An old script for a program that is not ours runs as it always did.
      {oldScript("/bin/false"), {}, 1, ""},
      {oldScript("/nonexistent/old-build/bin/NOSUCHPROGRAM"), {}, 127, ""},
  };
  for (const Case& c : cases) {
    writeAll(m + "/c/PROG.EXE", c.text);
    fs::permissions(m + "/c/PROG.EXE", fs::perms::owner_all);
    auto o = runIsolated(launcher(), {"run", "-m", m, "--keys", "q", "C:\\PROG.EXE"}, "", c.env);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.text << o.err;
    EXPECT_NE(o.err.find(c.err), std::string::npos) << c.text << o.err;
  }
}

TEST(Relocation, InitWithoutTheProgramsSaysSoAndMakesNothing) {
  clitest::TempFolder temp, emptyPrograms;
  std::string m = temp.path + "/m";
  for (const std::string& command : {std::string("init"), std::string("run")}) {
    std::vector<std::string> args = command == "init" ? std::vector<std::string>{"init", m}
                                                      : std::vector<std::string>{"run", "--keys", "q"};
    // run makes the default machine folder on first use, in XDG_DATA_HOME.
    auto o = runIsolated(launcher(), args, temp.path,
                         {"PCSIDE_PROGRAMS=" + emptyPrograms.path, "XDG_DATA_HOME=" + temp.path + "/data"});
    EXPECT_EQ(o.exitCode, 1) << command << ": " << o.out;
    EXPECT_NE(o.err.find("the programs of the PC side are not in " + emptyPrograms.path), std::string::npos)
        << command << ": " << o.err;
    EXPECT_EQ(o.out, "") << command;
  }
  EXPECT_FALSE(fs::exists(m));
  EXPECT_FALSE(fs::exists(temp.path + "/data/pcside/machine/machine.ini"));
}

}  // namespace
