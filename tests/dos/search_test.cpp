// Find first / find next: attribute masks, order, the volume label, and a
// folder that changes behind the layer's back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "dos_test_support.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

// A labelled drive C: whose root and sub-folder SUB hold one entry of each kind.
class SearchMasks : public ::testing::Test {
 protected:
  // Both folders get the same entries, so the root and a sub-folder can be compared mask by mask.
  // SUB itself comes into being on the second pass, when create_directories makes the parents of
  // SUB/DIR.
  SearchMasks() : m_({dostest::drive('C', "fixed", "WORKDISK")}) {
    for (std::string dir : {m_.drive('C'), m_.drive('C') + "/SUB"}) {
      fs::create_directories(dir + "/DIR");
      fs::create_directories(dir + "/HIDDIR");
      // Directory (0x10) plus hidden (0x02): a search needs both bits in its mask to find it.
      dostest::setHostXattr(dir + "/HIDDIR", "0x12");
      for (const char* f : {"PLAIN.TXT", "RDONLY.TXT", "HIDDEN.TXT", "SYSTEM.SYS", "BOTH.SYS", ".dotfile"})
        dostest::writeHost(dir + "/" + f);
      // This entry is read-only through its host permissions alone, with no attribute stored; the
      // attribute test expects it as 33 (0x21).
      chmod((dir + "/RDONLY.TXT").c_str(), 0444);
      dostest::setHostXattr(dir + "/HIDDEN.TXT", "0x22");
      dostest::setHostXattr(dir + "/SYSTEM.SYS", "0x24");
      dostest::setHostXattr(dir + "/BOTH.SYS", "0x26");
    }
  }
  testsupport::TestMachine m_;
};

// An entry is left out if it has a hidden (0x02), system (0x04) or directory (0x10) bit that the
// mask lacks. BOTH.SYS (0x26) is therefore missing for 0x02 and for 0x04 and appears with 0x06;
// HIDDIR (0x12) is missing for 0x10 and appears with 0x12. Mask 0x08 on its own gives just the
// label, while 0x18 adds the label to what 0x10 finds.
TEST_F(SearchMasks, AnEntryIsFoundWhenItsHiddenSystemAndDirectoryBitsAreInTheMask) {
  // Host order: ".dotfile" (DOTFIL~1), BOTH.SYS, DIR, HIDDEN.TXT, HIDDIR, PLAIN.TXT, RDONLY.TXT, SUB, SYSTEM.SYS.
  struct Case {
    uint8_t mask;
    const char* root;
    // Differs from the root's list in three ways: "." and ".." appear once directories are asked
    // for, there is no label, and SUB doesn't contain itself.
    const char* sub;
  } cases[] = {
      {0x00, "PLAIN.TXT RDONLY.TXT", "PLAIN.TXT RDONLY.TXT"},
      {0x21, "PLAIN.TXT RDONLY.TXT", "PLAIN.TXT RDONLY.TXT"},  // read-only and archive bits are ignored
      {0x02, "DOTFIL~1 HIDDEN.TXT PLAIN.TXT RDONLY.TXT", "DOTFIL~1 HIDDEN.TXT PLAIN.TXT RDONLY.TXT"},
      {0x04, "PLAIN.TXT RDONLY.TXT SYSTEM.SYS", "PLAIN.TXT RDONLY.TXT SYSTEM.SYS"},
      {0x06, "DOTFIL~1 BOTH.SYS HIDDEN.TXT PLAIN.TXT RDONLY.TXT SYSTEM.SYS",
       "DOTFIL~1 BOTH.SYS HIDDEN.TXT PLAIN.TXT RDONLY.TXT SYSTEM.SYS"},
      {0x10, "DIR PLAIN.TXT RDONLY.TXT SUB", ". .. DIR PLAIN.TXT RDONLY.TXT"},
      {0x12, "DOTFIL~1 DIR HIDDEN.TXT HIDDIR PLAIN.TXT RDONLY.TXT SUB",
       ". .. DOTFIL~1 DIR HIDDEN.TXT HIDDIR PLAIN.TXT RDONLY.TXT"},
      {0x08, "WORKDISK", ""},  // the label alone; a sub-folder has none
      {0x3F, "WORKDISK DOTFIL~1 BOTH.SYS DIR HIDDEN.TXT HIDDIR PLAIN.TXT RDONLY.TXT SUB SYSTEM.SYS",
       ". .. DOTFIL~1 BOTH.SYS DIR HIDDEN.TXT HIDDIR PLAIN.TXT RDONLY.TXT SYSTEM.SYS"},
      {0x18, "WORKDISK DIR PLAIN.TXT RDONLY.TXT SUB", ". .. DIR PLAIN.TXT RDONLY.TXT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dostest::names("C:\\*.*", c.mask), c.root) << "root, mask " << int(c.mask);
    EXPECT_EQ(dostest::names("C:\\SUB\\*.*", c.mask), c.sub) << "SUB, mask " << int(c.mask);
  }
}

TEST_F(SearchMasks, EntriesReportTheirAttributes) {
  std::string got;
  for (const dostest::Found& f : dostest::search("C:\\SUB\\*.*", 0x3F))
    got += f.name + "=" + std::to_string(f.attribute) + " ";
  // The values are decimal: 34 is 0x22, 38 is 0x26, 18 is 0x12. PLAIN.TXT has nothing stored and
  // reports the archive bit, 32 (0x20); the dot file reports hidden as well, from its name alone.
  EXPECT_EQ(got, ".=16 ..=16 DOTFIL~1=34 BOTH.SYS=38 DIR=16 HIDDEN.TXT=34 HIDDIR=18 PLAIN.TXT=32 "
                 "RDONLY.TXT=33 SYSTEM.SYS=36 ");
  auto root = dostest::search("C:\\*.*", 0x08);
  ASSERT_EQ(root.size(), 1u);
  EXPECT_EQ(root[0].attribute, 8);
}

// 18 is DOS's "no more files" and 3 its "path not found". A folder that exists but holds no match,
// or no label, gives 18; a path that doesn't lead to a folder gives 3.
TEST_F(SearchMasks, NothingFoundIsEighteenAndABadPathIsThree) {
  dos::SearchRecord r{};
  EXPECT_EQ(dos::findFirst("C:\\*.XYZ", 0x3F, r), 18);
  EXPECT_EQ(dos::findFirst("C:\\SUB\\*.*", 0x08, r), 18);
  EXPECT_EQ(dos::findFirst("C:\\NOSUCH\\*.*", 0x3F, r), 3);
  EXPECT_EQ(dos::findFirst("C:\\PLAIN.TXT\\*.*", 0x3F, r), 3);  // a file is no folder
  ASSERT_EQ(dos::findFirst("C:\\PLAIN.TXT", 0, r), 0);
  EXPECT_EQ(dos::findNext(r), 18);
  // A search that has ended stays ended: asking again repeats 18 and doesn't start over.
  EXPECT_EQ(dos::findNext(r), 18);
}

// A search splits the 11 characters as 8 and 3 with a dot between them, while volumeLabel returns
// the label unsplit. Drive number 3 is C.
TEST(Search, LongLabelsReadLikeFileNames) {
  testsupport::TestMachine m({dostest::drive('C', "fixed", "ABCDEFGHIJK")});
  EXPECT_EQ(dostest::names("C:\\*.*", 8), "ABCDEFGH.IJK");
  std::string label;
  ASSERT_EQ(dos::volumeLabel(3, label), 0);
  EXPECT_EQ(label, "ABCDEFGHIJK");
  testsupport::TestMachine unlabelled({dostest::drive('C')});
  EXPECT_EQ(dostest::names("C:\\*.*", 8), "");
}

TEST(Search, AFolderChangedBehindTheLayersBackIsSeenAtTheNextSearch) {
  testsupport::TestMachine m;
  std::string c = m.drive('C');
  dostest::writeHost(c + "/one.txt");
  EXPECT_EQ(dostest::names("C:\\*.*", 0x16), "ONE.TXT");
  dostest::writeHost(c + "/two.txt");
  fs::rename(c + "/one.txt", c + "/uno.txt");
  fs::create_directory(c + "/NEWDIR");
  // The new names must come out in sorted order, and ONE.TXT must be gone from opens as well as
  // from searches: 2 is DOS's "file not found".
  EXPECT_EQ(dostest::names("C:\\*.*", 0x16), "NEWDIR TWO.TXT UNO.TXT");
  dos::Handle h = -1;
  EXPECT_EQ(dos::openFile("C:\\ONE.TXT", dos::kOpenRead, h), 2);
  ASSERT_EQ(dos::openFile("C:\\UNO.TXT", dos::kOpenRead, h), 0);
  dos::closeFile(h);
  // An entry removed in the middle of a search is passed over.
  dos::SearchRecord r{};
  // Mask 0 and the pattern leave TWO.TXT and UNO.TXT. With UNO.TXT deleted after the first match,
  // the next call has nothing left and ends with 18.
  ASSERT_EQ(dos::findFirst("C:\\*.TXT", 0, r), 0);
  EXPECT_EQ(r.name, "TWO.TXT");
  fs::remove(c + "/uno.txt");
  EXPECT_EQ(dos::findNext(r), 18);
}

// The inner search runs to its end between two steps of the outer one. If they shared a position,
// the outer loop would lose its place after A and never reach B.
TEST(Search, SearchesNestWithoutDisturbingEachOther) {
  testsupport::TestMachine m;
  for (const char* f : {"A/1.TXT", "A/2.TXT", "B/3.TXT"}) m.writeFile('C', f, "");
  std::string walk;
  dos::SearchRecord outer{};
  for (int r = dos::findFirst("C:\\*.*", 0x10, outer); r == 0; r = dos::findNext(outer)) {
    walk += outer.name + ":";
    dos::SearchRecord copy = outer;  // records are plain data: a copy goes on where the original was
    for (const dostest::Found& f : dostest::search("C:\\" + copy.name + "\\*.TXT", 0)) walk += f.name + " ";
  }
  EXPECT_EQ(walk, "A:1.TXT 2.TXT B:3.TXT ");
}

// No file called NUL or CON exists in SUB; the device answers by name. An extension is ignored, so
// con.txt is found as CON, but the folder must exist, or the result is 3.
TEST(Search, DevicesAreFoundInEveryFolder) {
  testsupport::TestMachine m;
  fs::create_directory(m.drive('C') + "/SUB");
  auto found = dostest::search("C:\\SUB\\NUL", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "NUL");
  EXPECT_EQ(dostest::names("C:\\SUB\\con.txt", 0), "CON");
  dos::SearchRecord r{};
  EXPECT_EQ(dos::findFirst("C:\\NOSUCH\\NUL", 0, r), 3);
}

}  // namespace
