// The code that common runs execute is laid out together at the front of
// each program's text (cmake/hot-functions, scripts/hot-functions): a
// start then maps a part of the text instead of nearly all of it, as the
// kernel maps the pages around each one touched. Laid out by a list of
// names, this stops working silently when the linker passes the list over
// or when the functions have been renamed since the list was made: when
// these tests fail after a change, scripts/hot-functions remakes the lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "install/installed_tree.h"
#include "support/pty_run.h"
#include "support/run_fixture.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using installtest::shell;
using installtest::shellQuoted;

std::string hotLists() { return std::string(PCSIDE_SOURCE_DIR) + "/cmake/hot-functions"; }

std::vector<std::string> listedNames(const std::string& list) {
  std::ifstream in(list);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') names.push_back(line);
  return names;
}

// The functions a program defines, by their names in its symbol table.
std::set<std::string> definedFunctions(const std::string& program) {
  std::string out;
  shell("nm --defined-only " + shellQuoted(program), &out);
  std::istringstream lines(out);
  std::set<std::string> names;
  for (std::string address, type, name; lines >> address >> type >> name;)
    if (type == "t" || type == "T" || type == "W" || type == "w") names.insert(name);
  return names;
}

// Our own code (the C and C++ runtimes' names stay as they are): a name in
// one of the namespaces of the PC side, the toolkit or a program.
bool ourOwn(const std::string& name) {
  for (const char* space : {"_ZN6pcside", "_ZN6varnok", "_ZN7skelvor", "_ZN4help", "_ZN7toolkit", "_ZN7command",
                            "_ZN5janus", "_ZN8launcher", "_ZN5amiga"})
    if (name.rfind(space, 0) == 0) return true;
  return false;
}

// A list still fits its program when the program has most of the listed
// functions of our own code: renaming a few costs little, a refactoring
// that renames most of them leaves the list naming nothing.
TEST(HotLayout, EachListNamesFunctionsItsProgramStillHas) {
  if (!PCSIDE_HOT_LAYOUT) GTEST_SKIP() << "linked without lld: the programs are not laid out by the lists";
  ASSERT_TRUE(fs::exists(hotLists() + "/any-program.list"));
  int lists = 0;
  for (const auto& entry : fs::directory_iterator(hotLists())) {
    std::string program = entry.path().stem().string();
    if (program == "any-program") continue;
    std::string file = testsupport::binFolder() + "/" + program;
    ASSERT_TRUE(fs::exists(file)) << entry.path() << " is made for a program this build does not have";
    ++lists;
    std::set<std::string> defined = definedFunctions(file);
    std::vector<std::string> missing;
    size_t own = 0;
    for (const std::string& name : listedNames(entry.path()))
      if (ourOwn(name)) {
        ++own;
        if (!defined.count(name)) missing.push_back(name);
      }
    ASSERT_GT(own, 0u) << entry.path() << " lists none of our functions";
    std::string some;
    for (size_t i = 0; i < missing.size() && i < 5; ++i) some += "\n  " + missing[i];
    EXPECT_LT(missing.size() * 4, own) << program << " lacks " << missing.size() << " of the " << own
                                       << " functions of ours its list names (scripts/hot-functions remakes the lists):"
                                       << some;
  }
  EXPECT_GT(lists, 0);
}

// The resident part of a process's executable mapping of its program, and
// the mapping's size (kB).
std::pair<long, long> textKb(pid_t pid) {
  std::error_code error;
  std::string program = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).string();
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  long size = 0, resident = 0;
  bool inText = false;
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, path;
    fields >> range >> perms;
    if (range.find('-') != std::string::npos && range.back() != ':') {
      fields >> offset >> device >> inode >> path;
      inText = perms == "r-xp" && path == program;
    } else if (inText && range == "Size:") {
      size += std::stol(perms);
    } else if (inText && range == "Rss:") {
      resident += std::stol(perms);
    }
  }
  return {resident, size};
}

// Up to its first frame (the C library's set-up included) a program laid
// out by its list maps about a third of its text, a little more when a
// thread of its start has run further; unordered, the pages a start touches
// are spread over all of it, and nine tenths are mapped.
class HotLayoutStart : public testsupport::RunFixture {};

TEST_F(HotLayoutStart, AProgramsFirstFrameMapsAtMostTwoThirdsOfItsText) {
  if (!PCSIDE_HOT_LAYOUT) GTEST_SKIP() << "linked without lld: the programs are not laid out by the lists";
  struct Case {
    const char* program;
    const char* cd;
    const char* shows;
  };
  const Case cases[] = {
      {"C:\\VARNOK\\VARNOKSW.EXE", "C:\\VARNOK", "VARNOK V1.4sw"},
      {"C:\\VARNOK\\QUIRZA.EXE", "C:\\VARNOK", "HELP MODE"},
      {"C:\\VARNOK\\MORVA14.EXE", "C:\\VARNOK", "MORVA V1.4"},
      {"C:\\VARNOK\\SKELVOR.EXE", "C:\\VARNOK", "SKELVOR v1.1"},
  };
  for (const Case& c : cases) {
    testsupport::PtyRun run;
    ASSERT_TRUE(run.start(launch({"--cd", c.cd, c.program}), terminalEnv())) << c.program;
    ASSERT_TRUE(run.waitFor(c.shows)) << c.program << "\n" << run.output();
    pid_t program = programOf(run);
    ASSERT_GT(program, 0) << c.program;
    auto [resident, size] = textKb(program);
    ASSERT_GT(size, 0) << c.program;
    EXPECT_LT(resident * 3, size * 2) << c.program << ": " << resident << " kB of its " << size << " kB of text mapped";
    // Ended as a closed terminal ends it, so the run takes its machine file
    // with it (killed, it would leave the file behind).
    std::string machineFile = runningMachineFile();
    run.hangUp();
    EXPECT_NE(run.waitExit(), -1) << c.program;
    expectNothingLeft(run, machineFile);
  }
}

}  // namespace
