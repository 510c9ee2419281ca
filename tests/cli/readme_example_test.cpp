// The README's headless example runs as written and dumps the screens it
// promises (the command help's and the shell's main screen, not a blank).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "cli/launcher_process.h"
#include "support/test_machine.h"

namespace {

// The README's example lines that start the launcher from the checkout, with
// the launcher and machine of this test put in.
std::vector<std::string> readmeCommands(const std::string& machine) {
  // PCSIDE_SOURCE_DIR is a string macro set by the build, so the README is found whatever folder
  // the test runs in.
  std::ifstream in(std::string(PCSIDE_SOURCE_DIR) + "/README.md");
  std::vector<std::string> commands;
  std::string line;
  while (std::getline(in, line)) {
    // The four blanks are the README's code indent, and the blank after the name keeps out longer
    // program names. Cutting the indent off lets the ^ of the pattern match.
    if (line.rfind("    build/bin/pcside ", 0) != 0) continue;
    line = std::regex_replace(line.substr(4), std::regex("^build/bin/pcside"), clitest::launcher());
    // The machine's path itself ends in demo-machine, which does no harm: regex_replace doesn't
    // search the text it has put in.
    commands.push_back(std::regex_replace(line, std::regex("demo-machine"), machine));
  }
  return commands;
}

TEST(ReadmeExample, TheDumpExampleDumpsTheScreensBeforeTheShellQuits) {
  clitest::TempFolder temp;
  std::string machine = temp.path + "/demo-machine";
  ASSERT_EQ(clitest::runIsolated(clitest::launcher(), {"init", machine}).exitCode, 0);
  std::string dumpExample;
  for (const std::string& c : readmeCommands(machine))
    if (c.find("<dump:") != std::string::npos) dumpExample = c;
  ASSERT_FALSE(dumpExample.empty()) << "README.md has no example with <dump:";
  // The example goes through a shell because its quotes and angle brackets are written for one. It
  // runs in the temporary folder, where its relative dump names help.txt and main.txt are then
  // looked for.
  auto o = clitest::runIsolated("/bin/sh", {"-c", dumpExample}, temp.path);
  EXPECT_EQ(o.exitCode, 0) << dumpExample << "\n" << o.err;
  auto help = testsupport::readDump(temp.path + "/help.txt");
  auto main = testsupport::readDump(temp.path + "/main.txt");
  ASSERT_TRUE(help.valid && main.valid) << dumpExample;
  // The lines count from 0, so lines[1] is the second screen row and lines[24] the 25th.
  EXPECT_NE(help.lines[1].find("Help Utility V1.0"), std::string::npos) << help.lines[1];
  EXPECT_NE(main.lines[24].find("VARNOK V1.4"), std::string::npos) << main.lines[24];
  EXPECT_NE(main.lines[2].find("VARNOKSW.EXE"), std::string::npos) << main.lines[2];
}

TEST(ReadmeExample, TheAmigaListExampleWritesTheList) {
  clitest::TempFolder temp;
  std::string machine = temp.path + "/demo-machine";
  ASSERT_EQ(clitest::runIsolated(clitest::launcher(), {"init", machine}).exitCode, 0);
  for (const std::string& c : readmeCommands(machine)) {
    if (c.find("amiga-list") == std::string::npos) continue;
    auto o = clitest::runIsolated("/bin/sh", {"-c", c}, temp.path);
    EXPECT_EQ(o.exitCode, 0) << c << "\n" << o.err;
    // The list is read from the host folder that stands for the Amiga volume inside the machine.
    std::ifstream list(machine + "/amiga/ram/PCDLIST.BBD");
    std::stringstream text;
    text << list.rdbuf();
    EXPECT_NE(text.str().find("notes.txt"), std::string::npos) << text.str();
  }
}

}  // namespace
