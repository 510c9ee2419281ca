// What one file of a copy run costs on the host: the command interpreter
// finding AREAD and AREAD writing the file, watched with strace. The work
// per file must not grow with the number of files already in the target.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "outside/amiga/host_paths.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

struct Cost {
  int searchReads = 0;  // the target folder read by the interpreter (its program search)
  int targetReads = 0;  // the target folder read by either program
  int sourceReads = 0;  // the Amiga folder the file comes from read
  int folderReads = 0;  // any folder read (its entries)
  int stats = 0;        // stat calls of every kind
};

class CopyCost : public ::testing::Test {
 protected:
  // Sized like the demo machine's C:, with its PATH: the target of the copy
  // is also the first folder searched for the program.
  testsupport::TestMachine m{{{'C', "fixed", "PCSIDE", "20M"}},
                             "[amiga]\nDH0 = dh0\n[dos]\npath = C:\\;C:\\DOS;C:\\JANUS\n"};

  void SetUp() override {
    ASSERT_EQ(testsupport::runCommand("command -v strace >/dev/null"), 0) << "strace is needed (scripts/install-deps)";
    fs::create_directories(m.folder() + "/dh0");
    fs::create_directories(m.drive('C') + "/DOS");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) std::ofstream(m.folder() + "/dh0/" + name) << "from the Amiga\n";
    m.writeFile('C', "JANUS/AREAD.EXE", "PCSIDE-PROGRAM AREAD\n");
  }

  void Fill(int from, int to) const {
    for (int i = from; i < to; ++i) m.writeFile('C', "FILL" + std::to_string(i) + ".DAT", "x");
  }

  // Runs COMMAND /C AREAD for one Amiga file into C:\ under strace.
  Cost Copy(const std::string& name) const {
    std::string root = m.drive('C');
    std::string log = m.folder() + "/strace.log";
    std::string out;
    int rc = testsupport::runCommand("PCSIDE_MACHINE='" + m.folder() + "/machine.bin' strace -f -qq -o '" + log +
                                         "' -e trace=%file,%stat,getdents64 '" + testsupport::binFolder() +
                                         "/COMMAND' /C AREAD DH0:" + name + " 'C:\\" + name + "' /B",
                                     &out);
    EXPECT_EQ(rc, 0) << out;
    std::string dosName = name;
    for (char& c : dosName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(m.readFile('C', dosName), "from the Amiga\n") << out;
    std::ifstream in(log);
    Cost cost;
    std::string interpreter;  // the first process traced
    std::map<std::string, std::string> opened;  // "pid fd" -> path, while its entries are not read yet
    for (std::string line; std::getline(in, line);) {
      std::string pid = line.substr(0, line.find(' '));
      if (interpreter.empty()) interpreter = pid;
      std::string call = line.substr(line.find_first_not_of(' ', pid.size()));
      if (call.rfind("openat(AT_FDCWD, \"", 0) == 0 && call.find(" = ") != std::string::npos) {
        size_t from = call.find('"') + 1;
        std::string fd = call.substr(call.rfind(" = ") + 3);
        if (fd[0] != '-') opened[pid + " " + fd] = call.substr(from, call.find('"', from) - from);
      }
      // A folder read: the first look at the entries of a folder opened.
      if (call.rfind("getdents64(", 0) == 0) {
        auto it = opened.find(pid + " " + call.substr(11, call.find(',') - 11));
        if (it == opened.end()) continue;
        const std::string path = it->second;
        opened.erase(it);
        ++cost.folderReads;
        cost.targetReads += path == root;
        cost.searchReads += path == root && pid == interpreter;
        cost.sourceReads += path == m.folder() + "/dh0";
      }
      cost.stats += call.find("stat") != std::string::npos && call.rfind("statfs", 0) != 0;
    }
    return cost;
  }

  // Makes the target folder count as changed a moment ago throughout the
  // next copy (a listing of it is never settled), as in a copy run.
  void JustChanged() const {
    struct timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) + 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, m.drive('C').c_str(), times, 0), 0);
  }
};

TEST_F(CopyCost, TheSearchReadsTheTargetFolderOnceForAllItsNamesAndPathEntries) {
  Fill(0, 20);
  JustChanged();
  // The current folder and C:\ of the PATH are the same folder, asked for
  // AREAD.COM and AREAD.EXE each.
  EXPECT_EQ(Copy("a.txt").searchReads, 1);
  JustChanged();
  EXPECT_EQ(Copy("a.txt").searchReads, 1) << "onto the file the first copy wrote";
}

TEST_F(CopyCost, AHostChangeOfTheTargetIsReadOnceAndSeenByBothPrograms) {
  Fill(0, 20);
  Copy("a.txt");
  const std::string root = m.drive('C');
  struct Case {
    const char* change;
    std::function<void()> apply;
  } cases[] = {
      // The copy replaces the host's file; with the listing from before the
      // change AREAD would write a second one beside it.
      {"the target's name taken in another case", [&] { std::ofstream(root + "/b.txt") << "old"; }},
      {"the copy renamed on the host", [&] { fs::rename(root + "/B.TXT", root + "/b.txt"); }},
  };
  for (const Case& c : cases) {
    c.apply();
    Cost cost = Copy("b.txt");
    EXPECT_EQ(fs::exists(root + "/b.txt") + fs::exists(root + "/B.TXT"), 1) << c.change;
    EXPECT_EQ(cost.searchReads, 1) << c.change;
    // The other read is the sized drive's walk after a change on the host:
    // AREAD takes the listing the interpreter left.
    EXPECT_EQ(cost.targetReads, 2) << c.change;
  }
}

TEST_F(CopyCost, AFileCostsTheSameWhateverTheTargetHolds) {
  // Each measured copy follows one that took in the host's own changes (the
  // sized drive is walked once after them).
  Fill(0, 5);
  Copy("a.txt");
  Cost fresh = Copy("b.txt");
  Cost again = Copy("b.txt");
  Fill(5, 400);
  Copy("a.txt");
  Cost freshInMany = Copy("c.txt");
  Cost againInMany = Copy("c.txt");

  // The Amiga file is named as the host has it: where the host tells case
  // apart, AREAD finds it without reading its folder.
  const int sourceReads = amiga::namesExactIn(m.folder() + "/dh0") ? 0 : 1;
  // The listing of the target that the copy before left in the machine
  // serves both programs: nobody reads the target again.
  for (const Cost& c : {fresh, again, freshInMany, againInMany}) {
    EXPECT_EQ(c.targetReads, 0);
    EXPECT_EQ(c.sourceReads, sourceReads);
  }
  EXPECT_EQ(freshInMany.folderReads, fresh.folderReads);
  EXPECT_EQ(againInMany.folderReads, again.folderReads);
  // A walk of the sized drive would stat every file on it.
  EXPECT_EQ(freshInMany.stats, fresh.stats);
  EXPECT_EQ(againInMany.stats, again.stats);
}

}  // namespace
