// The machine file: small at power-on and touched only where it is used,
// grown as names are given by any program of the run, and refused at attach
// when it is cut short or its header does not fit it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pcside/boot.h"
#include "pcside/dos/dos.h"
#include "pcside/machine.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

struct stat fileStat(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

TEST(MachineFile, APoweredOnMachineIsSmallAndItsMappingHasNoReadahead) {
  testsupport::TestMachine m;
  struct stat st = fileStat(pcside::machinePath());
  EXPECT_EQ(static_cast<uint64_t>(st.st_size), pcside::machine().fileBytes);
  EXPECT_LE(st.st_size, 128 * 1024);
  // Nothing is read in around a page touched: the mapping has no readahead
  // (on a disk file system every first touch of a hole would fill large
  // folios of zeroes around it).
  char start[32];
  std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(pcside::machineMapping()));
  std::ifstream smaps("/proc/self/smaps");
  bool inMapping = false, found = false;
  for (std::string line; std::getline(smaps, line);) {
    if (line.rfind(start, 0) == 0) inMapping = true;
    if (inMapping && line.rfind("VmFlags:", 0) == 0) {
      EXPECT_NE((line + " ").find(" rr "), std::string::npos) << line;
      found = true;
      break;
    }
  }
  EXPECT_TRUE(found) << "the machine's mapping is not in /proc/self/smaps";
}

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

TEST(MachineFile, ARunningMachineIsKeptInMemoryWhereThereIsAPlaceForIt) {
  testsupport::TestMachine m;  // for a folder of its own
  std::string run = m.folder() + "/run";
  fs::create_directory(run);
  struct stat shm {};
  const std::string inMemory =
      stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  struct Case {
    const char* what;
    const char* runtimeDir;  // nullptr: unset
    std::string folder;
  } cases[] = {
      {"the user's runtime folder", run.c_str(), run},
      {"no runtime folder", nullptr, inMemory},
      {"an empty one", "", inMemory},
      {"one that is gone", "/nonexistent/run", inMemory},
      {"one that is a file", "/dev/null", inMemory},
  };
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  std::string savedValue = saved ? saved : "";
  for (const Case& c : cases) {
    if (c.runtimeDir) setenv("XDG_RUNTIME_DIR", c.runtimeDir, 1);
    else unsetenv("XDG_RUNTIME_DIR");
    std::string path = pcside::newMachineFilePath();
    EXPECT_EQ(folderOf(path), c.folder) << c.what;
    EXPECT_EQ(fs::path(path).filename().string().rfind("pcside-machine-", 0), 0u) << path;
    EXPECT_TRUE(fs::is_regular_file(path)) << path;  // made, so that no other run takes the name
    fs::remove(path);
  }
  if (saved) setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}

// Host name -> DOS name, as a program lists the folder.
using Names = std::map<std::string, std::string>;

Names namesFromFile(const std::string& text) {
  Names names;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    size_t blank = line.find(' ');
    names[line.substr(blank + 1)] = line.substr(0, blank);
  }
  return names;
}

// The names a child program of ours gives the folder's files.
Names namesOfChild(const testsupport::TestMachine& m, const std::string& folder) {
  int exitCode = -1;
  EXPECT_EQ(dos::exec("C:\\NAMELIST.EXE", " " + folder + " C:\\NAMES.TXT", exitCode), 0);
  EXPECT_EQ(exitCode, 0);
  return namesFromFile(m.readFile('C', "NAMES.TXT"));
}

// The names this program gives them.
Names namesOfOwn(const std::string& folder) {
  Names names;
  dos::SearchRecord r{};
  for (int rc = dos::findFirst(folder + "\\*.*", 0, r); rc == 0; rc = dos::findNext(r)) {
    std::string host;
    EXPECT_EQ(dos::hostPath(folder + "\\" + r.name, host), 0);
    names[host.substr(host.rfind('/') + 1)] = r.name;
  }
  return names;
}

void expectUnique(const Names& names, size_t count, const char* who) {
  std::set<std::string> dosNames;
  for (const auto& [host, dosName] : names) dosNames.insert(dosName);
  EXPECT_EQ(names.size(), count) << who;
  EXPECT_EQ(dosNames.size(), names.size()) << who << ": two files share a DOS name";
}

std::string longName(int i) {
  char name[64];
  std::snprintf(name, sizeof name, "a long file name number %05d.text", i);
  return name;
}

TEST(MachineFile, TwentyThousandLongNamesKeepTheirShortNamesAcrossProgramsAsTheFileGrows) {
  testsupport::TestMachine m;
  fs::create_symlink(testsupport::binFolder() + "/namelist", m.drive('C') + "/NAMELIST.EXE");
  std::string big = m.drive('C') + "/BIG";
  fs::create_directory(big);
  constexpr int kFiles = 20000;
  for (int i = 0; i < kFiles; ++i) std::ofstream(big + "/" + longName(i));
  ASSERT_EQ(dos::selectDrive(2), 0);
  const uint64_t poweredOn = pcside::machine().fileBytes;

  // A child gives the names (and grows the file); this program, which has
  // the machine mapped from before, lists the folder as the child did.
  Names child = namesOfChild(m, "C:\\BIG");
  expectUnique(child, kFiles, "child");
  EXPECT_GT(pcside::machine().fileBytes, poweredOn);
  EXPECT_EQ(static_cast<uint64_t>(fileStat(pcside::machinePath()).st_size), pcside::machine().fileBytes);
  EXPECT_EQ(namesOfOwn("C:\\BIG"), child);

  // With a third gone and new ones come, a name given from the folder alone
  // would be another; the names given stay, for the child and for this one.
  for (int i = 0; i < kFiles; i += 3) fs::remove(big + "/" + longName(i));
  for (int i = kFiles; i < kFiles + 2000; ++i) std::ofstream(big + "/" + longName(i));
  Names again = namesOfChild(m, "C:\\BIG");
  expectUnique(again, kFiles - (kFiles + 2) / 3 + 2000, "second child");
  for (int i = 1; i < kFiles; ++i) {
    if (i % 3 == 0) continue;  // gone
    EXPECT_EQ(again[longName(i)], child[longName(i)]) << longName(i);
  }
  EXPECT_EQ(namesOfOwn("C:\\BIG"), again);
  // What the names take: a few bytes each, not megabytes reserved.
  EXPECT_LT(pcside::machine().fileBytes, poweredOn + 2 * 1024 * 1024);
}

// The listings left in the machine for the next program take a bounded
// room however many big folders are listed; a folder whose listing finds
// no room is read again by the next program, and named as before.
TEST(MachineFile, ListingsLeftForTheNextProgramTakeABoundedRoom) {
  testsupport::TestMachine m;
  fs::create_symlink(testsupport::binFolder() + "/namelist", m.drive('C') + "/NAMELIST.EXE");
  ASSERT_EQ(dos::selectDrive(2), 0);
  constexpr int kFolders = 10, kFiles = 1200;
  for (int f = 0; f < kFolders; ++f) {
    std::string folder = m.drive('C') + "/F" + std::to_string(f);
    fs::create_directory(folder);
    for (int i = 0; i < kFiles; ++i) std::ofstream(folder + "/" + longName(i));
  }
  const uint64_t poweredOn = pcside::machine().fileBytes;
  std::vector<Names> first;
  for (int f = 0; f < kFolders; ++f) first.push_back(namesOfOwn("C:\\F" + std::to_string(f)));
  // Some 55 KB of listing a folder, with room to grow 80 KB: all of them
  // would take 800 KB.
  EXPECT_LE(pcside::machine().fileBytes - poweredOn, (512u << 10) + (1u << 20))
      << "the listings' room and the names log together";
  EXPECT_LE(pcside::machine().sharedListings.roomBytes, 512u << 10);
  Names again = namesOfChild(m, "C:\\F0");
  EXPECT_EQ(again, first[0]);
  for (int f = 0; f < kFolders; ++f) {
    expectUnique(first[f], kFiles, "this program");
    EXPECT_EQ(namesOfOwn("C:\\F" + std::to_string(f)), first[f]) << "folder " << f;
  }
}

// Each program reads a folder's names from the log only when it looks at the
// folder; names of folders given in turn by two programs, some after the
// other's, are read in their order.
TEST(MachineFile, NamesOfFoldersListedInTurnByTwoProgramsStayWithTheirFiles) {
  testsupport::TestMachine m;
  fs::create_symlink(testsupport::binFolder() + "/namelist", m.drive('C') + "/NAMELIST.EXE");
  for (const char* folder : {"/A", "/B"}) {
    fs::create_directory(m.drive('C') + folder);
    for (int i = 0; i < 300; ++i) std::ofstream(m.drive('C') + folder + "/" + longName(i));
  }
  ASSERT_EQ(dos::selectDrive(2), 0);
  Names a1 = namesOfOwn("C:\\A");
  Names b1 = namesOfChild(m, "C:\\B");
  for (int i = 300; i < 400; ++i) std::ofstream(m.drive('C') + "/A/" + longName(i));
  Names a2 = namesOfOwn("C:\\A");  // A's names again, after B's in the log
  expectUnique(a2, 400, "A");
  for (int i = 0; i < 300; ++i) ASSERT_EQ(a2[longName(i)], a1[longName(i)]) << longName(i);
  // With the first hundred gone, names given afresh would be others.
  for (int i = 0; i < 100; ++i) {
    fs::remove(m.drive('C') + "/A/" + longName(i));
    fs::remove(m.drive('C') + "/B/" + longName(i));
  }
  Names a3 = namesOfChild(m, "C:\\A");
  expectUnique(a3, 300, "A in the child");
  for (int i = 100; i < 400; ++i) EXPECT_EQ(a3[longName(i)], a2[longName(i)]) << longName(i);
  Names b3 = namesOfOwn("C:\\B");
  expectUnique(b3, 200, "B");
  for (int i = 100; i < 300; ++i) EXPECT_EQ(b3[longName(i)], b1[longName(i)]) << longName(i);
}

// A copy of the machine's file, damaged by `damage`, and whether it attaches.
bool attachesWhenDamaged(const std::function<void(int fd, const pcside::MachineState&)>& damage) {
  std::string original = pcside::machinePath();
  std::string copy = original + ".copy";
  fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
  {
    int fd = open(copy.c_str(), O_RDWR);
    damage(fd, pcside::machine());
    close(fd);
  }
  bool attached = pcside::attachMachine(copy);
  EXPECT_TRUE(pcside::attachMachine(original));
  fs::remove(copy);
  return attached;
}

template <typename T>
void putAt(int fd, size_t offset, T value) {
  ASSERT_EQ(pwrite(fd, &value, sizeof value, static_cast<off_t>(offset)), static_cast<ssize_t>(sizeof value));
}

TEST(MachineFile, ACutOrDamagedFileIsRefusedAtAttach) {
  testsupport::TestMachine m;
  fs::create_symlink(testsupport::binFolder() + "/namelist", m.drive('C') + "/NAMELIST.EXE");
  fs::create_directory(m.drive('C') + "/SOME");
  for (int i = 0; i < 300; ++i) std::ofstream(m.drive('C') + "/SOME/" + longName(i));
  ASSERT_EQ(dos::selectDrive(2), 0);
  namesOfChild(m, "C:\\SOME");  // the short-name log has a chunk now
  ASSERT_GE(pcside::machine().shortNameLog.chunkCount, 1u);
  using State = pcside::MachineState;
  const size_t log = offsetof(State, shortNameLog) + offsetof(pcside::MachineArea, chunks);
  struct Case {
    const char* what;
    std::function<void(int, const State&)> damage;
    bool attaches;
  } cases[] = {
      {"intact", [](int, const State&) {}, true},
      {"grown further than the header says", [](int fd, const State& s) { ASSERT_EQ(ftruncate(fd, s.fileBytes + 8192), 0); }, true},
      {"cut before the log's chunk", [](int fd, const State& s) { ASSERT_EQ(ftruncate(fd, s.fileBytes - 4096), 0); }, false},
      {"cut to its fixed part", [](int fd, const State&) { ASSERT_EQ(ftruncate(fd, pcside::kMachineFixedBytes), 0); }, false},
      {"cut inside its fixed part", [](int fd, const State&) { ASSERT_EQ(ftruncate(fd, 4096), 0); }, false},
      {"of another layout", [](int fd, const State& s) { putAt(fd, 4, s.layoutVersion + 1); }, false},
      {"not a machine", [](int fd, const State&) { putAt(fd, 0, uint32_t{0x78787878}); }, false},
      {"a chunk past the end", [=](int fd, const State& s) { putAt(fd, log, s.fileBytes); }, false},
      {"a chunk inside the fixed part", [=](int fd, const State&) { putAt(fd, log, uint64_t{0}); }, false},
      {"a chunk used past its capacity",
       [=](int fd, const State& s) { putAt(fd, log + 12, s.shortNameLog.chunks[0].capacity + 1); }, false},
      {"too many chunks", [](int fd, const State&) {
         putAt(fd, offsetof(State, shortNameLog), uint32_t{pcside::kAreaChunks + 1});
       }, false},
  };
  for (const Case& c : cases) EXPECT_EQ(attachesWhenDamaged(c.damage), c.attaches) << c.what;
}

}  // namespace
