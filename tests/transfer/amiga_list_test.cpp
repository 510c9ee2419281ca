// The Amiga list: list-file lines, the reading of one directory from the
// local copy, the recovery without a copy, and directory changes.
#include "transfer/amiga_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/list_entry.h"
#include "transfer/program_state.h"
#include "transfer/text_lines.h"
#include "transfer/transfer.h"
#include "transfer/transfer_fixture.h"

namespace {

using namespace skelvor;
using transfertest::Entries;
using transfertest::ListFile;
using transfertest::ListLine;

// The parent entry carries a fixed date of its own, not one from the list file, and has the same
// column layout as the other entries.
const char* const kParent = " <PARENT>                           <DIR> 01/01/80 12:00 ";

TEST(AmigaLine, NameOfALineInADirectory) {
  struct Case {
    const char* path;
    const char* subPath;
    const char* name;  // nullptr: the line shows nothing there
    bool directory;
  };
  // The sub path must match whole names and exact case: "/Sr" begins "/Src/x.c" but isn't followed
  // by a slash there, so it shows nothing. What follows the sub path up to the next slash is the
  // name, and a further slash makes it a directory. An empty name, as in "/" or "//x", shows
  // nothing.
  const Case cases[] = {
      {"/a.txt", "", "a.txt", false},
      {"/Src/x.c", "", "Src", true},
      {"/Src/x.c", "/Src", "x.c", false},
      {"/Src/Deep/y.c", "/Src", "Deep", true},
      {"/Src/x.c", "/Sr", nullptr, false},
      {"/Srcs/x.c", "/Src", nullptr, false},
      {"/src/x.c", "/Src", nullptr, false},
      {"/a.txt", "/Src", nullptr, false},
      {"/name with blanks.txt", "", "name with blanks.txt", false},
      {"/", "", nullptr, false},
      {"//x", "", nullptr, false},
  };
  for (const Case& c : cases) {
    std::string line = ListLine(12, "03/17/87 13:05", c.path);
    std::optional<AmigaName> n = AmigaNameOfLine(line, c.subPath);
    SCOPED_TRACE(std::string(c.path) + " in '" + c.subPath + "'");
    if (!c.name) {
      EXPECT_FALSE(n);
      continue;
    }
    ASSERT_TRUE(n);
    EXPECT_EQ(n->name, c.name);
    EXPECT_EQ(n->directory, c.directory);
  }
  // A line too short to reach the path column must be refused, not read past its end.
  EXPECT_FALSE(AmigaNameOfLine("short line", ""));
}

TEST(AmigaLine, EntriesKeepTheLinesSizeAndDate) {
  std::string line = ListLine(4096, "12/24/91 18:30", "/Src/main.c");
  // The size is right-aligned and ends directly before the date with no blank between, so 4096 and
  // 12/24/91 run together.
  EXPECT_EQ(EntryText(AmigaEntry({"main.c", false}, line)),
            " main.c                               409612/24/91 18:30 ");
  EXPECT_EQ(EntryText(AmigaEntry({"Src", true}, line)), " <Src>                              <DIR> 12/24/91 18:30 ");
  // Thirty letters and two brackets need 32 places, one more than the name field has.
  // DirectoryName must therefore manage without the closing bracket.
  std::string thirty(30, 'D');
  ListEntry longDir = AmigaEntry({thirty, true}, line);
  EXPECT_EQ(EntryText(longDir).substr(1, 31), "<" + thirty) << "the > is cut off";
  EXPECT_EQ(DirectoryName(longDir), thirty);
}

TEST(TextLinesTest, CarriageReturnsEndLines) {
  transfertest::TransferMachine m;
  // A carriage return ends a line, and a line feed right after it is dropped. A lone return also
  // ends one without eating the c that follows. A line feed with no return before it stays in the
  // text, giving "c\n", and the last line needs no ending.
  m.writeFile('C', "LINES.TXT", "a\r\nb\rc\n\r\n\r\nd");
  // DOS numbers drives from 0, so 2 is C.
  pcside::dos::selectDrive(2);
  TextLines file;
  ASSERT_EQ(file.Open("C:\\LINES.TXT"), 0);
  std::vector<std::string> lines;
  for (std::string line; file.Next(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c\n", "", "d"}));
  EXPECT_NE(file.Open("C:\\NONE.TXT"), 0);
}

class AmigaList : public ::testing::Test {
 protected:
  transfertest::TransferMachine m;
  void SetUp() override { transfertest::FreshProgram(); }
  // Every line gets size 7 and the same date, which is why the expected entries show 7 joined to
  // 03/17/87. Without a call to List there is no local copy.
  void List(const std::string& root, const std::vector<std::string>& paths) {
    std::vector<std::string> lines;
    for (const std::string& p : paths) lines.push_back(ListLine(7, "03/17/87 13:05", p));
    m.writeFile('C', "PCDLIST.BBD", ListFile(root, lines));
  }
  // ReadAmigaList takes the directory from the program state, so the sub path is set first. The
  // result is the program's exit code.
  int Read(const std::string& subPath, const std::string& keys = "") {
    State().AmigaSubPath = subPath;
    return transfertest::RunWithKeys(m, keys, [] { ReadAmigaList(); });
  }
  // Entries count from 1 up to and including ListCount. Directory names keep their brackets here.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 1; i <= State().ListCount; ++i) names.push_back(EntryName(State().ListEntries[i]));
    return names;
  }
};

TEST_F(AmigaList, TheRootAndASubDirectory) {
  List("DH0:", {"/a.txt", "/Src/x.c", "/Src/y.c", "/b"});
  ASSERT_EQ(Read(""), 0);
  EXPECT_EQ(State().AmigaRoot, "DH0:");
  EXPECT_EQ(Entries(), (std::vector<std::string>{
                           " a.txt                                   703/17/87 13:05 ",
                           " <Src>                              <DIR> 03/17/87 13:05 ",
                           " b                                       703/17/87 13:05 ",
                       }));
  // The second read uses the same file; just the sub path differs. Below the root the parent entry
  // comes first.
  ASSERT_EQ(Read("/Src"), 0);
  EXPECT_EQ(Entries(), (std::vector<std::string>{
                           kParent,
                           " x.c                                     703/17/87 13:05 ",
                           " y.c                                     703/17/87 13:05 ",
                       }));
}

TEST_F(AmigaList, OnlyARepeatOfTheLastNameIsSuppressed) {
  // A name is compared with the one listed just before it. /z.txt stands between the two Src
  // lines, so <Src> appears twice, while the directory "same" directly follows the file "same" and
  // is dropped although its kind differs.
  List("RAM:", {"/Src/x.c", "/z.txt", "/Src/y.c", "/same", "/same/inner.c"});
  ASSERT_EQ(Read(""), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"<Src>", "z.txt", "<Src>", "same"}));
  EXPECT_FALSE(IsDirectoryEntry(State().ListEntries[4])) << "the first of the two names is kept";
}

TEST_F(AmigaList, FourHundredNamesAtMostWithTheParentCounted) {
  std::vector<std::string> paths;
  for (int i = 0; i < 450; ++i) paths.push_back("/Big/file" + std::to_string(i));
  List("DH0:", paths);
  ASSERT_EQ(Read("/Big"), 0);
  ASSERT_EQ(State().ListCount, 400);
  EXPECT_EQ(EntryText(State().ListEntries[1]), kParent);
  // The parent takes entry 1, so entry n holds file n - 2 and the 400th is file398. The remaining
  // 51 files are left out.
  EXPECT_EQ(EntryName(State().ListEntries[400]), "file398");
}

TEST_F(AmigaList, AThirtyCharacterNameKeepsItsLastCharacter) {
  const std::string file = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters, the longest an Amiga name has
  const std::string folder = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012Z";
  List("DH0:", {"/" + file, "/" + folder + "/inner.c"});
  ASSERT_EQ(Read(""), 0);
  ASSERT_EQ(State().ListCount, 2);
  EXPECT_EQ(Entries()[0], " " + file + std::string(10, ' ') + "703/17/87 13:05 ");
  EXPECT_EQ(EntryName(State().ListEntries[1]), file) << "the name a transfer sends";
  // The length covers "AREAD " (6), "DH0:" (4) and the name with the blank behind it (31), so a
  // name cut short or run into the next argument would fail.
  EXPECT_EQ(AmigaToDosCommandLine(1).substr(0, 6 + 4 + 31), "AREAD DH0:" + file + " ");
  EXPECT_EQ(Entries()[1].substr(0, 33), " <" + folder + " ") << "the > gives way, not the name";
  EXPECT_EQ(DirectoryName(State().ListEntries[2]), folder);
  // The name taken from the clipped entry must still match the paths in the list file, or the
  // directory would read as empty.
  ASSERT_EQ(Read("/" + folder), 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"<PARENT>", "inner.c"}));
}

TEST_F(AmigaList, AnEmptyListFileIsAGeneralFailure) {
  m.writeFile('C', "PCDLIST.BBD", "");
  // An empty file is not treated like a missing one: it has no root line to read, and the program
  // ends with 100 instead of asking for a drive.
  EXPECT_EQ(Read(""), 100);
}

TEST_F(AmigaList, WithoutACopyADosDriveMustBeChosen) {
  // The flag claims a list is ready, but no list file was written. The read has to find that out
  // and clear the flag itself.
  State().AmigaListReady = true;
  // Esc only asks again; a missing drive is refused and asked again.
  ASSERT_EQ(Read("", "<Esc>bc"), 0);
  EXPECT_EQ(State().DosDrive, "C");
  EXPECT_EQ(State().AmigaRoot, "RAM:");
  EXPECT_FALSE(State().AmigaPaneShown);
  EXPECT_FALSE(State().AmigaListReady);
}

TEST_F(AmigaList, FetchingAsksAReadForTheListFile) {
  // The recorder must be in place before the fetch, as it is what notes the command line checked
  // below.
  m.InstallRecordingInterpreter();
  ASSERT_EQ(transfertest::RunWithKeys(m, "", [] { FetchAmigaList(); }), 0);
  EXPECT_EQ(m.Runs(), (std::vector<std::string>{" /C AREAD RAM:PCDLIST.BBD PCDLIST.BBD /B"}));
}

TEST_F(AmigaList, DirectoryChangesGoDownAndUpWithoutFetching) {
  ProgramState& s = State();
  ChangeAmigaDirectory(MakeEntry(" <Work>                             <DIR> 03/17/87 13:05 "));
  ChangeAmigaDirectory(MakeEntry(" <Src>                              <DIR> 03/17/87 13:05 "));
  EXPECT_EQ(s.AmigaSubPath, "/Work/Src");
  ChangeAmigaDirectory(AmigaParentEntry());
  EXPECT_EQ(s.AmigaSubPath, "/Work");
  // The entry is recognised by its name alone; its date differs from the real parent entry's.
  ChangeAmigaDirectory(MakeEntry(" <PARENT>                           <DIR> 03/17/87 13:05 "));
  EXPECT_EQ(s.AmigaSubPath, "") << "an Amiga directory named PARENT is the parent entry";
  // Going up from the root must leave the path empty.
  ChangeAmigaDirectory(AmigaParentEntry());
  EXPECT_EQ(s.AmigaSubPath, "");
  std::string thirty = "ADirectoryNameOfThirtyLettersX";
  ASSERT_EQ(thirty.size(), 30u);
  // The name comes from the first argument; the line supplies just size and date, so its path "/x"
  // has no effect. The entry has lost its closing bracket, yet the full thirty letters must reach
  // the path.
  ChangeAmigaDirectory(AmigaEntry({thirty, true}, transfertest::ListLine(0, "03/17/87 13:05", "/x")));
  EXPECT_EQ(s.AmigaSubPath, "/" + thirty);
}

}  // namespace
