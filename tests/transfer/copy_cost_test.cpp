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
#include <sstream>
#include <string>

#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

struct Cost {
  int searchReads = 0;  // the target folder read by the interpreter (its program search)
  int targetReads = 0;  // the target folder read by either program
  int folderReads = 0;  // any folder read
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
    for (std::string line; std::getline(in, line);) {
      std::string pid = line.substr(0, line.find(' '));
      if (interpreter.empty()) interpreter = pid;
      // opendir's own flags: a folder read for its entries.
      bool readsFolder = line.find("O_DIRECTORY") != std::string::npos && line.find("O_NONBLOCK") != std::string::npos;
      bool ofTarget = line.find("\"" + root + "\"") != std::string::npos;
      cost.folderReads += readsFolder;
      cost.targetReads += readsFolder && ofTarget;
      cost.searchReads += readsFolder && ofTarget && pid == interpreter;
      cost.stats += line.find("stat") != std::string::npos && line.find("statfs") == std::string::npos;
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

  for (const Cost& c : {fresh, again, freshInMany, againInMany}) EXPECT_EQ(c.targetReads, 2);
  EXPECT_EQ(freshInMany.folderReads, fresh.folderReads);
  EXPECT_EQ(againInMany.folderReads, again.folderReads);
  // A walk of the sized drive would stat every file on it.
  EXPECT_EQ(freshInMany.stats, fresh.stats);
  EXPECT_EQ(againInMany.stats, again.stats);
}

}  // namespace
