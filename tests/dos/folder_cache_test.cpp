// A folder's kept listing: changes made on the host are seen by the next
// search, and short names stay with their host files for the whole power-on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "dos_test_support.h"
#include "pcside/dos/hostfs/listing_cache.h"
#include "pcside/dos/hostfs/short_name_memory.h"
#include "pcside/machine.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

// Name=size pairs of every file a search finds.
std::string namesAndSizes(const std::string& pattern) {
  std::string text;
  dos::SearchRecord r{};
  for (int rc = dos::findFirst(pattern, 0x16, r); rc == 0; rc = dos::findNext(r))
    text += (text.empty() ? "" : " ") + r.name + "=" + std::to_string(r.size);
  return text;
}

// As a program started later on the same machine: nothing of this one's
// own listings or of its copy of the names log.
void startAsAnotherProgram() {
  dos::hostfs::forgetListings();
  dos::hostfs::forgetReadLog();
}

TEST(FolderListing, HostChangesRightAfterASearchAreSeenByTheNext) {
  struct Case {
    const char* change;
    std::function<void(const std::string&)> apply;
    const char* after;
  } cases[] = {
      {"added", [](const std::string& c) { dostest::writeHost(c + "/new.txt", "12"); },
       "KEEP.TXT=4 NEW.TXT=2 OLD.TXT=3"},
      {"removed", [](const std::string& c) { fs::remove(c + "/old.txt"); }, "KEEP.TXT=4"},
      {"renamed", [](const std::string& c) { fs::rename(c + "/old.txt", c + "/aged.txt"); },
       "AGED.TXT=3 KEEP.TXT=4"},
      {"grown", [](const std::string& c) { dostest::writeHost(c + "/old.txt", "longer"); },
       "KEEP.TXT=4 OLD.TXT=6"},
      {"made hidden", [](const std::string& c) { dostest::setHostXattr(c + "/old.txt", "0x22"); },
       "KEEP.TXT=4 OLD.TXT=3"},
      {"long name added", [](const std::string& c) { dostest::writeHost(c + "/a long name.txt", "1"); },
       "A_LONG~1.TXT=1 KEEP.TXT=4 OLD.TXT=3"},
  };
  for (const Case& c : cases) {
    testsupport::TestMachine m;
    std::string root = m.drive('C');
    dostest::writeHost(root + "/keep.txt", "four");
    dostest::writeHost(root + "/old.txt", "old");
    // Twice each: the change comes within the same second (and often the
    // same clock tick) as the read before it.
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(namesAndSizes("C:\\*.*"), "KEEP.TXT=4 OLD.TXT=3") << c.change;
      EXPECT_EQ(namesAndSizes("C:\\*.*"), "KEEP.TXT=4 OLD.TXT=3") << c.change;
      c.apply(root);
      EXPECT_EQ(namesAndSizes("C:\\*.*"), c.after) << c.change << " round " << round;
      fs::remove_all(root);
      fs::create_directory(root);
      dostest::writeHost(root + "/keep.txt", "four");
      dostest::writeHost(root + "/old.txt", "old");
    }
  }
  // The hidden bit set on the host shows in the attributes at once.
  testsupport::TestMachine m;
  dostest::writeHost(m.drive('C') + "/file.txt");
  EXPECT_EQ(dostest::search("C:\\*.*", 0x16).at(0).attribute, 0x20);
  dostest::setHostXattr(m.drive('C') + "/file.txt", "0x22");
  EXPECT_EQ(dostest::search("C:\\*.*", 0x16).at(0).attribute, 0x22);
}

TEST(FolderListing, FilesAddedInQuickSuccessionAreAllSeen) {
  testsupport::TestMachine m;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    std::string name = "F" + std::to_string(100 + i) + ".TXT";
    dostest::writeHost(m.drive('C') + "/" + name);
    expected += (expected.empty() ? "" : " ") + name;
    ASSERT_EQ(dostest::names("C:\\*.*", 0), expected) << "after " << name;
  }
}

TEST(FolderListing, OurOwnChangesAreInTheListingAtOnce) {
  testsupport::TestMachine m;
  dostest::writeHost(m.drive('C') + "/a long name.txt");
  EXPECT_EQ(dostest::names("C:\\*.*", 0x10), "A_LONG~1.TXT");
  dos::Handle h = -1;
  ASSERT_EQ(dos::createFile("C:\\NEW.TXT", 0, h), 0);
  dos::closeFile(h);
  ASSERT_EQ(dos::makeDirectory("C:\\SUB"), 0);
  ASSERT_EQ(dos::renameFile("C:\\A_LONG~1.TXT", "C:\\SUB\\SHORT.TXT"), 0);
  EXPECT_EQ(dostest::names("C:\\*.*", 0x10), "NEW.TXT SUB");
  EXPECT_EQ(dostest::names("C:\\SUB\\*.*", 0x10), ". .. SHORT.TXT");
  ASSERT_EQ(dos::deleteFile("C:\\NEW.TXT"), 0);
  ASSERT_EQ(dos::deleteFile("C:\\SUB\\SHORT.TXT"), 0);
  ASSERT_EQ(dos::removeDirectory("C:\\SUB"), 0);
  EXPECT_EQ(dostest::names("C:\\*.*", 0x10), "");
  uint8_t attributes = 0;
  EXPECT_EQ(dos::getAttributes("C:\\NEW.TXT", attributes), 2);
}

// A program leaves its listing of a folder it changed in the machine for
// the next one; a change on the host between two programs' changes makes
// the next program read the folder again.
TEST(FolderListing, AListingLeftByAnotherProgramHoldsOnlyWhileTheFolderIsAsLeft) {
  auto found = [](const std::string& dosName) {
    uint8_t attributes = 0;
    return dos::getAttributes("C:\\" + dosName, attributes) == 0;
  };
  auto create = [](const std::string& path) {
    dos::Handle h = -1;
    ASSERT_EQ(dos::createFile(path, 0, h), 0) << path;
    dos::closeFile(h);
  };
  struct Case {
    const char* change;
    std::function<void(const std::string&)> apply;
    std::vector<std::string> present, absent;
    const char* listed;  // by the third program, in host-name order
  } cases[] = {
      {"added", [](const std::string& c) { dostest::writeHost(c + "/new.txt", "12"); }, {"NEW.TXT", "OLD.TXT"}, {},
       "MINE.TXT OURS.TXT NEW.TXT OLD.TXT"},
      {"removed", [](const std::string& c) { fs::remove(c + "/old.txt"); }, {"MINE.TXT"}, {"OLD.TXT"},
       "MINE.TXT OURS.TXT"},
      {"renamed", [](const std::string& c) { fs::rename(c + "/old.txt", c + "/aged.txt"); }, {"AGED.TXT"},
       {"OLD.TXT"}, "MINE.TXT OURS.TXT AGED.TXT"},
      {"ours removed", [](const std::string& c) { fs::remove(c + "/MINE.TXT"); }, {"OLD.TXT"}, {"MINE.TXT"},
       "OURS.TXT OLD.TXT"},
      {"long name added", [](const std::string& c) { dostest::writeHost(c + "/a long name.txt", "1"); },
       {"A_LONG~1.TXT"}, {}, "MINE.TXT OURS.TXT A_LONG~1.TXT OLD.TXT"},
  };
  for (const Case& c : cases) {
    testsupport::TestMachine m;
    std::string root = m.drive('C');
    dostest::writeHost(root + "/old.txt", "old");
    ASSERT_TRUE(found("OLD.TXT"));
    create("C:\\MINE.TXT");
    c.apply(root);
    startAsAnotherProgram();
    for (const std::string& name : c.present) EXPECT_TRUE(found(name)) << name << ", " << c.change;
    for (const std::string& name : c.absent) EXPECT_FALSE(found(name)) << name << ", " << c.change;
    create("C:\\OURS.TXT");
    startAsAnotherProgram();
    EXPECT_TRUE(found("OURS.TXT")) << c.change;
    EXPECT_EQ(dostest::names("C:\\*.*", 0), c.listed) << c.change;
  }
}

// A child of ours changes the folder the parent looked into: the parent's
// own listing is out of date, and it takes the one the child left.
TEST(FolderListing, AChildsChangeIsSeenByTheParentAtOnce) {
  testsupport::TestMachine m;
  fs::create_symlink(testsupport::binFolder() + "/namelist", m.drive('C') + "/NAMELIST.EXE");
  fs::create_directory(m.drive('C') + "/EMPTY");
  uint8_t attributes = 0;
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(dos::getAttributes("C:\\NAMES.TXT", attributes), 2) << "round " << round;
    int exitCode = -1;
    ASSERT_EQ(dos::exec("C:\\NAMELIST.EXE", " C:\\EMPTY C:\\NAMES.TXT", exitCode), 0);
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(dos::getAttributes("C:\\NAMES.TXT", attributes), 0) << "round " << round;
    EXPECT_EQ(dos::deleteFile("C:\\NAMES.TXT"), 0) << "round " << round;
  }
}

// A listing left in a damaged machine is read again from the folder, not
// taken as it stands.
TEST(FolderListing, ADamagedListingInTheMachineIsNotTaken) {
  struct Case {
    const char* damage;
    std::function<void(pcside::SharedListing&)> apply;
  } cases[] = {
      {"cut short", [](pcside::SharedListing& s) { s.used -= 1; }},
      {"longer than its room", [](pcside::SharedListing& s) { s.used = s.capacity + 1; }},
      {"room past the file's end", [](pcside::SharedListing& s) { s.offset = pcside::machine().fileBytes; }},
      {"room inside the fixed part", [](pcside::SharedListing& s) { s.offset = 0; }},
      {"entries zeroed",
       [](pcside::SharedListing& s) {
         std::memset(pcside::machineBytesAt(s.offset) + s.used / 2, 0, s.used - s.used / 2);
       }},
      {"entries scrambled",
       [](pcside::SharedListing& s) {
         char* bytes = pcside::machineBytesAt(s.offset);
         std::reverse(bytes + s.used / 3, bytes + s.used);
       }},
  };
  for (const Case& c : cases) {
    testsupport::TestMachine m;
    for (const char* name : {"alpha.txt", "beta.txt", "a long name.txt", "GAMMA.TXT"})
      dostest::writeHost(m.drive('C') + "/" + name);
    const std::string listed = dostest::names("C:\\*.*", 0);
    ASSERT_EQ(listed, "GAMMA.TXT A_LONG~1.TXT ALPHA.TXT BETA.TXT");
    pcside::SharedListing* left = nullptr;
    for (pcside::SharedListing& slot : pcside::machine().sharedListings.slots)
      if (slot.used > 0) left = &slot;
    ASSERT_NE(left, nullptr) << "the listing is left in the machine";
    c.apply(*left);
    startAsAnotherProgram();
    EXPECT_EQ(dostest::names("C:\\*.*", 0), listed) << c.damage;
    uint8_t attributes = 0;
    EXPECT_EQ(dos::getAttributes("C:\\A_LONG~1.TXT", attributes), 0) << c.damage;
  }
}

TEST(FolderListing, ASearchLeftOffGoesOnAfterTheFolderIsReadAgain) {
  testsupport::TestMachine m;
  for (const char* f : {"b.txt", "d.txt", "f.txt"}) dostest::writeHost(m.drive('C') + "/" + f);
  dos::SearchRecord r{};
  ASSERT_EQ(dos::findFirst("C:\\*.*", 0, r), 0);
  EXPECT_EQ(r.name, "B.TXT");
  dostest::writeHost(m.drive('C') + "/a.txt");
  dostest::writeHost(m.drive('C') + "/e.txt");
  EXPECT_EQ(dostest::names("C:\\*.*", 0), "A.TXT B.TXT D.TXT E.TXT F.TXT");  // reads the folder anew
  std::string rest;
  while (dos::findNext(r) == 0) rest += r.name + " ";
  EXPECT_EQ(rest, "D.TXT E.TXT F.TXT ");
}

// The names of a folder's entries by host name, as "host=DOS" pairs.
std::string shortNames(const std::string& folder, const std::vector<std::string>& hostNames) {
  std::string text;
  for (const std::string& host : hostNames) {
    std::string dosName = "?";
    dos::SearchRecord r{};
    for (int rc = dos::findFirst("C:\\*.*", 0x16, r); rc == 0; rc = dos::findNext(r)) {
      std::string hostPath;
      if (dos::hostPath("C:\\" + r.name, hostPath) == 0 && hostPath == folder + "/" + host) dosName = r.name;
    }
    text += (text.empty() ? "" : " ") + host + "=" + dosName;
  }
  return text;
}

TEST(ShortNames, AChangeAroundExistingNamesChangesNoneOfThem) {
  testsupport::TestMachine m;
  std::string c = m.drive('C');
  for (const char* f : {"report-2024-01.txt", "report-2024-02.txt", "report-2024-03.txt"})
    dostest::writeHost(c + "/" + f);
  const std::vector<std::string> old = {"report-2024-01.txt", "report-2024-02.txt", "report-2024-03.txt"};
  const std::string atBoot =
      "report-2024-01.txt=REPORT~1.TXT report-2024-02.txt=REPORT~2.TXT report-2024-03.txt=REPORT~3.TXT";
  ASSERT_EQ(shortNames(c, old), atBoot);

  // A name sorting before them takes the lowest free number instead of
  // pushing theirs up.
  dostest::writeHost(c + "/report-2024-00.txt");
  EXPECT_EQ(shortNames(c, old), atBoot);
  EXPECT_EQ(shortNames(c, {"report-2024-00.txt"}), "report-2024-00.txt=REPORT~4.TXT");

  // A name given up is free for the next newcomer; the others stay.
  fs::remove(c + "/report-2024-02.txt");
  dostest::writeHost(c + "/report-2024-99.txt");
  EXPECT_EQ(shortNames(c, {"report-2024-01.txt", "report-2024-03.txt", "report-2024-00.txt", "report-2024-99.txt"}),
            "report-2024-01.txt=REPORT~1.TXT report-2024-03.txt=REPORT~3.TXT report-2024-00.txt=REPORT~4.TXT "
            "report-2024-99.txt=REPORT~2.TXT");

  // Renamed on the host: the renamed file is new to DOS, the rest keep theirs.
  fs::rename(c + "/report-2024-01.txt", c + "/report-2024-50.txt");
  EXPECT_EQ(shortNames(c, {"report-2024-50.txt", "report-2024-03.txt", "report-2024-00.txt", "report-2024-99.txt"}),
            "report-2024-50.txt=REPORT~1.TXT report-2024-03.txt=REPORT~3.TXT report-2024-00.txt=REPORT~4.TXT "
            "report-2024-99.txt=REPORT~2.TXT");

  // A program started later on the machine sees the same names.
  startAsAnotherProgram();
  EXPECT_EQ(shortNames(c, {"report-2024-50.txt", "report-2024-03.txt", "report-2024-00.txt", "report-2024-99.txt"}),
            "report-2024-50.txt=REPORT~1.TXT report-2024-03.txt=REPORT~3.TXT report-2024-00.txt=REPORT~4.TXT "
            "report-2024-99.txt=REPORT~2.TXT");

  // A new power-on numbers the folder afresh, as at every boot.
  testsupport::TestMachine again;
  std::string d = again.drive('C');
  for (const char* f : {"report-2024-00.txt", "report-2024-01.txt"}) dostest::writeHost(d + "/" + f);
  EXPECT_EQ(shortNames(d, {"report-2024-00.txt", "report-2024-01.txt"}),
            "report-2024-00.txt=REPORT~1.TXT report-2024-01.txt=REPORT~2.TXT");
}

TEST(ShortNames, NewcomersNeverTakeANameAlreadyGiven) {
  struct Case {
    const char* why;
    std::vector<std::string> first;  // in the folder when it is first read
    std::vector<std::string> later;  // added on the host afterwards
    const char* names;               // host=DOS for first, then later
  } cases[] = {
      {"an upper-case twin of a lower-case 8.3 name", {"readme.txt"}, {"README.TXT"},
       "readme.txt=README.TXT README.TXT=README~1.TXT"},
      {"a host name spelt like a generated one", {"abcdefghi"}, {"ABCDEF~1"},
       "abcdefghi=ABCDEF~1 ABCDEF~1=ABCDEF~2"},
      {"the same stem sorting first", {"longname-b.doc", "longname-c.doc"}, {"longname-a.doc"},
       "longname-b.doc=LONGNA~1.DOC longname-c.doc=LONGNA~2.DOC longname-a.doc=LONGNA~3.DOC"},
      {"a mixed-case twin", {"Notes.txt"}, {"notes.txt", "NOTES.TXT"},
       "Notes.txt=NOTES.TXT notes.txt=NOTES~2.TXT NOTES.TXT=NOTES~1.TXT"},
      {"numbers past nine", {"long-name-1", "long-name-2", "long-name-3", "long-name-4", "long-name-5",
                             "long-name-6", "long-name-7", "long-name-8", "long-name-9"}, {"long-name-0"},
       "long-name-1=LONG-N~1 long-name-2=LONG-N~2 long-name-3=LONG-N~3 long-name-4=LONG-N~4 long-name-5=LONG-N~5 "
       "long-name-6=LONG-N~6 long-name-7=LONG-N~7 long-name-8=LONG-N~8 long-name-9=LONG-N~9 long-name-0=LONG-~10"},
  };
  for (const Case& c : cases) {
    testsupport::TestMachine m;
    std::string root = m.drive('C');
    for (const std::string& f : c.first) dostest::writeHost(root + "/" + f);
    dostest::names("C:\\*.*", 0x16);
    for (const std::string& f : c.later) dostest::writeHost(root + "/" + f);
    std::vector<std::string> all = c.first;
    all.insert(all.end(), c.later.begin(), c.later.end());
    EXPECT_EQ(shortNames(root, all), c.names) << c.why;
    startAsAnotherProgram();
    EXPECT_EQ(shortNames(root, all), c.names) << c.why << ", in a later program";
  }
}

}  // namespace
