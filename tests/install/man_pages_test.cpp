// The man pages render without a warning, and pcside(1) speaks of every
// command, every section and key of machine.ini (as init writes it and as
// its reader knows them), and every environment variable the programs read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "install/installed_tree.h"
#include "pcside/machine_ini.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace fs = std::filesystem;
using installtest::shellQuoted;
using installtest::shell;

const std::string kManFolder = std::string(PCSIDE_BUILD_DIR) + "/man";

// The page as it reads, without font changes and with plain hyphens.
std::string rendered(const std::string& page) {
  std::string text;
  shell("MANWIDTH=200 mandoc -T ascii " + shellQuoted(kManFolder + "/" + page) + " | col -b", &text);
  return text;
}

// Whether the page source sets the word as a term of its own: a line that
// starts with a bold macro and the word (hyphens written as \-).
bool setInBold(const std::string& source, const std::string& word) {
  std::string escaped;
  for (char c : word) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
  for (const char* macro : {".B ", ".BR ", ".BI ", ".BI \"", ".B \""})
    if (source.find("\n" + std::string(macro) + escaped) != std::string::npos) return true;
  return false;
}

TEST(ManPages, RenderWithoutWarnings) {
  for (const char* page : {"pcside.1", "pcside-programs.1"}) {
    std::string path = kManFolder + "/" + page, out;
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(shell("LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z " + shellQuoted(path), &out), 0);
    EXPECT_EQ(out, "") << page;
    EXPECT_EQ(shell("mandoc -T lint -W all " + shellQuoted(path), &out), 0) << out;
    EXPECT_EQ(out, "") << page;
    // The version is this build's.
    EXPECT_NE(testsupport::readHostFile(path).find(std::string("\"pcside ") + PCSIDE_VERSION + "\""), std::string::npos) << page;
  }
}

TEST(ManPages, PcsideSpeaksOfEveryCommandSettingAndVariable) {
  std::string page = rendered("pcside.1");
  ASSERT_FALSE(page.empty());
  std::set<std::string> words;
  // Every command `pcside --help` lists.
  std::string help;
  ASSERT_EQ(testsupport::runCommand(shellQuoted(testsupport::binFolder() + "/pcside") + " --help", &help), 0);
  std::istringstream lines(help.substr(help.find("Commands:")));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && line.rfind("  ", 0) == 0) words.insert(line.substr(2, line.find(' ', 2) - 2));
  EXPECT_GE(words.size(), 4u) << help;
  // Every section and key of the machine.ini that init writes.
  char pattern[] = "/tmp/pcside-man-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  ASSERT_EQ(testsupport::runCommand(shellQuoted(testsupport::binFolder() + "/pcside") + " init " +
                                    shellQuoted(std::string(pattern) + "/m")),
            0);
  std::istringstream ini(testsupport::readHostFile(std::string(pattern) + "/m/machine.ini"));
  fs::remove_all(pattern);
  while (std::getline(ini, line)) {
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      std::string section = line.substr(1, line.find(']') - 1);
      words.insert(section.rfind("drive ", 0) == 0 ? "[drive" : "[" + section + "]");
    } else if (line.find('=') != std::string::npos) {
      std::string key = line.substr(0, line.find_first_of(" ="));
      bool volume = key == "RAM" || key == "DH0" || key == "DF0" || key == "DF1";  // [amiga] names volumes, not keys
      if (!volume) words.insert(key);
    }
  }
  // Every section and key machine.ini's reader knows.
  for (const std::string& key : pcside::machineIniKeys()) words.insert(key);
  for (const std::string& section : pcside::machineIniSections())
    words.insert(section == "drive" ? "[drive" : "[" + section + "]");
  // Every environment variable the programs read.
  std::regex getenvCall("getenv\\(\"([A-Z_]+)\"\\)");
  for (const auto& e : fs::recursive_directory_iterator(std::string(PCSIDE_SOURCE_DIR) + "/src")) {
    if (!e.is_regular_file()) continue;
    std::string code = testsupport::readHostFile(e.path().string());
    for (std::sregex_iterator m(code.begin(), code.end(), getenvCall), end; m != end; ++m) {
      std::string name = (*m)[1];
      if (name != "HOME" && name != "PATH" && name != "TMUX") words.insert(name);
    }
  }
  std::string source = testsupport::readHostFile(kManFolder + "/pcside.1");
  for (const std::string& w : words) EXPECT_TRUE(setInBold(source, w)) << w << " is not a bold term of pcside(1)";
  // And the key-script names the key decoder knows.
  for (const char* key : {"<Enter>", "<ShiftTab>", "<CtrlEnd>", "<F10>", "<Alt-Z>", "<Ctrl-Z>", "<dump:", "<now>"})
    EXPECT_NE(page.find(key), std::string::npos) << key;
}

TEST(ManPages, ProgramsPageCoversEveryProgramOfAMachine) {
  std::string page = rendered("pcside-programs.1");
  for (const char* program :
       {"VARNOKSW", "QUIRZA", "MORVA14", "SKELVOR", "AREAD", "AWRITE", "JLINK", "ATIME", "AMOUSE", "COMMAND.COM"})
    EXPECT_NE(page.find(program), std::string::npos) << program;
}

}  // namespace
