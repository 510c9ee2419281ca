// A folder of 20,000 entries as DOS sees it: every entry found by its DOS
// name in any case, every name kept while the folder changes around it
// (changes of ours and of the host), and the same names in a program
// started later.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "dos_test_support.h"
#include "pcside/dos/hostfs/listing_cache.h"
#include "pcside/dos/hostfs/remembered_names.h"
#include "pcside/dos/hostfs/short_name_memory.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

constexpr int kEntries = 20000;

// Four kinds of host name, in turn: a lower-case 8.3 name, an upper-case
// one, a long name and an extension too long, the last two generated.
std::string hostNameOf(int i) {
  char name[64];
  switch (i % 4) {
    case 0: std::snprintf(name, sizeof name, "f%05d.txt", i); break;
    case 1: std::snprintf(name, sizeof name, "G%05d.TXT", i); break;
    case 2: std::snprintf(name, sizeof name, "Quarterly report %05d.document", i); break;
    default: std::snprintf(name, sizeof name, "h%05d.longext", i); break;
  }
  return name;
}

void touch(const std::string& path) {
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0) << path;
  close(fd);
}

// DOS name -> host name of every entry a search of the folder finds.
std::map<std::string, std::string> namesOf(const std::string& folder) {
  std::map<std::string, std::string> found;
  dos::SearchRecord r{};
  for (int rc = dos::findFirst("C:\\BIG\\*.*", 0x06, r); rc == 0; rc = dos::findNext(r)) {
    std::string host;
    if (dos::hostPath("C:\\BIG\\" + r.name, host) != 0 || host.rfind(folder + "/", 0) != 0) {
      ADD_FAILURE() << r.name << " is found by the search but not by its name";
      continue;
    }
    EXPECT_TRUE(found.emplace(r.name, host.substr(folder.size() + 1)).second) << "twice: " << r.name;
  }
  return found;
}

// The host name a typed DOS name opens, "" when it finds none.
std::string opens(const std::string& typed, const std::string& folder) {
  std::string host;
  if (dos::hostPath(typed, host) != 0) return "";
  uint8_t attributes = 0;
  if (dos::getAttributes(typed, attributes) != 0) return "";
  return host.substr(folder.size() + 1);
}

TEST(BigFolder, EveryEntryIsFoundByItsNameAndKeepsItWhileTheFolderChanges) {
  testsupport::TestMachine m;
  const std::string folder = m.drive('C') + "/BIG";
  fs::create_directory(folder);
  for (int i = 0; i < kEntries; ++i) touch(folder + "/" + hostNameOf(i));

  const std::map<std::string, std::string> atStart = namesOf(folder);
  ASSERT_EQ(atStart.size(), static_cast<size_t>(kEntries));
  std::set<std::string> hosts;
  for (const auto& [dosName, host] : atStart) hosts.insert(host);
  EXPECT_EQ(hosts.size(), static_cast<size_t>(kEntries)) << "two DOS names for one host file";

  struct Lookup {
    const char* typed;
    const char* host;  // "" : nothing found
  };
  const Lookup before[] = {
      {"C:\\BIG\\F00000.TXT", "f00000.txt"},
      {"c:\\big\\f00000.txt", "f00000.txt"},
      {"C:\\BIG\\G00001.TXT", "G00001.TXT"},
      {"C:\\Big\\g00001.Txt", "G00001.TXT"},
      {"C:\\BIG\\QUARTE~1.DOC", "Quarterly report 00002.document"},
      {"C:\\BIG\\quarte~2.doc", "Quarterly report 00006.document"},
      {"C:\\BIG\\H00003~1.LON", "h00003.longext"},
      {"C:\\BIG\\F00001.TXT", ""},
      {"C:\\BIG\\F00000.TX", ""},
  };
  for (const Lookup& l : before) EXPECT_EQ(opens(l.typed, folder), l.host) << l.typed;

  // Our own create, rename and delete, then every seventh 8.3 name deleted
  // by us, then a file added and one removed on the host.
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile("C:\\BIG\\NEW.TXT", 0, h), 0);
  dos::closeFile(h);
  ASSERT_EQ(dos::renameFile("C:\\BIG\\F00004.TXT", "C:\\BIG\\RENAMED.TXT"), 0);
  ASSERT_EQ(dos::deleteFile("C:\\BIG\\G00005.TXT"), 0);
  std::set<std::string> deleted = {"G00005.TXT", "F00004.TXT"};
  for (int i = 7; i < kEntries; i += 7) {
    if (i % 4 > 1) continue;  // the 8.3 names, whose DOS names are known
    std::string dosName = (i % 4 == 0 ? "F" : "G") + hostNameOf(i).substr(1, 5) + ".TXT";
    ASSERT_EQ(dos::deleteFile("C:\\BIG\\" + dosName), 0) << dosName;
    deleted.insert(dosName);
  }
  touch(folder + "/a late arrival.txt");
  fs::remove(folder + "/Quarterly report 00010.document");
  const std::string removedOnHost = "QUARTE~3.DOC";
  ASSERT_EQ(atStart.at(removedOnHost), "Quarterly report 00010.document");

  const Lookup after[] = {
      {"C:\\BIG\\NEW.TXT", "NEW.TXT"},
      {"C:\\BIG\\RENAMED.TXT", "RENAMED.TXT"},
      {"C:\\BIG\\F00004.TXT", ""},
      {"C:\\BIG\\G00005.TXT", ""},
      {"C:\\BIG\\A_LATE~1.TXT", "a late arrival.txt"},
      {"C:\\BIG\\QUARTE~3.DOC", ""},
      {"C:\\BIG\\QUARTE~1.DOC", "Quarterly report 00002.document"},
      {"c:\\big\\h00003~1.lon", "h00003.longext"},
  };
  for (const Lookup& l : after) EXPECT_EQ(opens(l.typed, folder), l.host) << l.typed;

  // Every entry left keeps its name, in this program and in a later one.
  for (int program = 0; program < 2; ++program) {
    std::map<std::string, std::string> now = namesOf(folder);
    size_t kept = 0;
    for (const auto& [dosName, host] : atStart) {
      if (deleted.count(dosName) || dosName == removedOnHost) {
        EXPECT_FALSE(now.count(dosName)) << dosName << ", program " << program;
        continue;
      }
      auto it = now.find(dosName);
      ASSERT_NE(it, now.end()) << dosName << ", program " << program;
      EXPECT_EQ(it->second, host) << dosName << ", program " << program;
      ++kept;
    }
    EXPECT_EQ(now.size(), kept + 3) << "NEW.TXT, RENAMED.TXT and the late arrival, program " << program;
    dos::hostfs::forgetListings();
    dos::hostfs::forgetReadLog();
  }
}

TEST(BigFolder, AFolderMostlyDeletedByUsStillFindsWhatIsLeft) {
  testsupport::TestMachine m;
  const std::string folder = m.drive('C') + "/BIG";
  fs::create_directory(folder);
  for (int i = 0; i < 3000; ++i) touch(folder + "/" + hostNameOf(i * 4 + 1));  // G.....TXT
  ASSERT_EQ(namesOf(folder).size(), 3000u);
  std::map<std::string, std::string> left;
  for (int i = 0; i < 3000; ++i) {
    std::string name = hostNameOf(i * 4 + 1);
    if (i % 3 == 0) left[name] = name;
    else ASSERT_EQ(dos::deleteFile("C:\\BIG\\" + name), 0) << name;
  }
  EXPECT_EQ(namesOf(folder), left);
  for (const auto& [dosName, host] : left) ASSERT_EQ(opens("C:\\BIG\\" + dosName, folder), host);
}

// The remembered names against a plain two-way map, through many names
// given anew (which ends older pairs and drops them from the store).
TEST(RememberedNames, StayOneToOneThroughManyChanges) {
  // Half the host names are DOS names in small letters, often given that name.
  auto modelHost = [](int h) { return h % 2 ? "host name " + std::to_string(h) : "name~" + std::to_string(h % 2000); };
  dos::hostfs::RememberedNames names;
  std::map<std::string, std::string> dosOfHost, hostOfDos;
  std::mt19937 random(14);
  for (int step = 0; step < 50000; ++step) {
    int h = static_cast<int>(random() % 3000);
    std::string host = modelHost(h);
    bool inCapitals = h % 2 == 0 && random() % 2;
    std::string dosName = "NAME~" + std::to_string(inCapitals ? h % 2000 : random() % 2000);
    if (auto owner = hostOfDos.find(dosName); owner != hostOfDos.end()) dosOfHost.erase(owner->second);
    if (auto old = dosOfHost.find(host); old != dosOfHost.end()) hostOfDos.erase(old->second);
    dosOfHost[host] = dosName;
    hostOfDos[dosName] = host;
    names.set(host, dosName);
    if (step % 5000 == 4999 || step < 20) {
      for (int k = 0; k < 3000; ++k) {
        std::string probe = modelHost(k);
        auto expected = dosOfHost.find(probe);
        auto got = names.dosOf(probe);
        ASSERT_EQ(got.has_value(), expected != dosOfHost.end()) << probe << " at step " << step;
        if (got) {
          ASSERT_EQ(std::string(*got), expected->second) << probe << " at step " << step;
          ASSERT_EQ(std::string(names.hostOf(*got).value_or("")), probe) << " at step " << step;
        }
      }
      for (int d = 0; d < 2000; ++d)
        ASSERT_EQ(names.hostOf("NAME~" + std::to_string(d)).has_value(), hostOfDos.count("NAME~" + std::to_string(d)) == 1)
            << d << " at step " << step;
    }
  }
  EXPECT_FALSE(names.empty());
}

// A DOS name given to a second host name ends the first one's pair, however
// each is kept: host names that differ in case only have the same name in
// capitals, which is not stored.
TEST(RememberedNames, ANameGivenAgainEndsThePairItWasIn) {
  struct Case {
    const char* first;
    const char* firstDos;
    const char* second;
    const char* secondDos;
  } cases[] = {
      {"readme.txt", "README.TXT", "README.TXT", "README.TXT"},  // both in capitals
      {"README.TXT", "README.TXT", "readme.txt", "README.TXT"},
      {"readme.txt", "README.TXT", "read me.txt", "README.TXT"},  // then one stored as it is
      {"read me.txt", "README.TXT", "Readme.Txt", "README.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    dos::hostfs::RememberedNames names;
    names.set(c.first, c.firstDos);
    names.set(c.second, c.secondDos);
    EXPECT_FALSE(names.dosOf(c.first).has_value());
    EXPECT_EQ(names.dosOf(c.second).value_or(""), c.secondDos);
    EXPECT_EQ(std::string(names.hostOf(c.secondDos).value_or("")), c.second);
  }
}

}  // namespace
