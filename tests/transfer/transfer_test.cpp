// Marking and copying: the DOS names of Amiga files, the exact command lines,
// and copy runs one command line per marked file.
#include "transfer/transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/key_input.h"
#include "transfer/list_entry.h"
#include "transfer/program_state.h"
#include "transfer/transfer_fixture.h"

namespace {

using namespace skelvor;
using transfertest::Entries;

// Builds a list row as the file list holds it, with size 7 and a fixed date. The blank at the end
// is the place of the mark.
ListEntry File(const std::string& name) {
  return MakeEntry(" " + NameField(name, false) + "         7 03/17/87 13:05 ");
}
// The name field puts the name in angle brackets, and "<DIR>" stands where a file has its size.
ListEntry Directory(const std::string& name) {
  return MakeEntry(" " + NameField(name, true) + "    <DIR> 03/17/87 13:05 ");
}

TEST(DosShortNameTest, EightThenADotAndThree) {
  struct Case {
    const char* amiga;
    const char* dos;
  };
  // The first dot splits the name, so "archive.tar.gz" keeps "tar". The front is cut to 8
  // characters and the extension to 3, and a short extension is filled with blanks: "a.c" becomes
  // "a.c" plus two blanks. Without a dot nothing is added. A leading dot does not count as the end
  // of the front, which gives ".cshrc.csh".
  const Case cases[] = {
      {"readme", "readme"},
      {"archive.tar.gz", "archive.tar"},
      {"LongFileName.text", "LongFile.tex"},
      {".cshrc", ".cshrc.csh"},
      {"Workbench.info", "Workbenc.inf"},
      {"a.c", "a.c  "},
      {"12345678.abc", "12345678.abc"},
      {"123456789", "12345678"},
      {"123456789.x", "12345678.x  "},
  };
  for (const Case& c : cases) EXPECT_EQ(DosShortName(File(c.amiga)), c.dos) << c.amiga;
}

// The recording interpreter stands in for COMMAND.COM, so no file is really copied; the tests
// judge a copy run by the command tails it logged.
class Transfers : public ::testing::Test {
 protected:
  transfertest::TransferMachine m;
  void SetUp() override {
    transfertest::FreshProgram();
    m.InstallRecordingInterpreter();
  }
  void Sides(const std::string& drive, const std::string& dosPath, const std::string& root, const std::string& sub) {
    ProgramState& s = State();
    s.DosDrive = drive;
    s.DosPath = dosPath;
    s.AmigaRoot = root;
    s.AmigaSubPath = sub;
  }
  int Copy(const std::string& keys = "") {
    return transfertest::RunWithKeys(m, keys, [] { CopyMarked(); });
  }
};

TEST_F(Transfers, CommandLinesBothWays) {
  Sides("C", "\\DOCS", "DH0:", "/Work");
  AddEntry(File("Workbench.info"));
  AddEntry(File("README.TXT"));
  AddEntry(File("a.c"));
  // Only the DOS name is shortened; the Amiga side keeps the full name. The sub path loses its
  // leading slash directly after the colon of "DH0:", but keeps it behind a root with a folder, as
  // in "DH0:Projects/Src/Lib" further down.
  EXPECT_EQ(AmigaToDosCommandLine(1), "AREAD DH0:Work/Workbench.info C:\\DOCS\\Workbenc.inf /B");
  EXPECT_EQ(DosToAmigaCommandLine(2), "AWRITE C:\\DOCS\\README.TXT DH0:Work/README.TXT /B");
  // Three blanks stand before /B: two fill the extension "c" to three characters and one separates
  // the arguments.
  EXPECT_EQ(AmigaToDosCommandLine(3), "AREAD DH0:Work/a.c C:\\DOCS\\a.c   /B");
  Sides("", "", "RAM:", "");
  EXPECT_EQ(AmigaToDosCommandLine(2), "AREAD RAM:README.TXT :\\README.TXT /B") << "no drive chosen yet";
  Sides("A", "", "DH0:Projects", "/Src/Lib");
  EXPECT_EQ(DosToAmigaCommandLine(2), "AWRITE A:\\README.TXT DH0:Projects/Src/Lib/README.TXT /B");
}

TEST_F(Transfers, MarkAllMarksFilesOnlyAndUnmarkAllClearsEvery) {
  AddEntry(MakeEntry(" <PARENT>                           <DIR> 00-00-00 00:00 "));
  AddEntry(Directory("GAMES"));
  AddEntry(Directory("DATA"));
  AddEntry(File("A.TXT"));
  AddEntry(File("B.TXT"));
  State().ListEntries[5] = File("B.TXT");
  // Entry 5 is marked beforehand, so a MarkAll that toggled instead of setting would clear it and
  // fail the comparison.
  ToggleMark(State().ListEntries[5]);
  MarkAll();
  std::vector<bool> marks;
  for (int i = 1; i <= State().ListCount; ++i) marks.push_back(IsMarked(State().ListEntries[i]));
  EXPECT_EQ(marks, (std::vector<bool>{false, false, false, true, true}));
  // The mark is character 04 in the last position of the row; the directory row checked next must
  // come through unchanged.
  EXPECT_EQ(Entries()[3].back(), '\x04');
  EXPECT_EQ(Entries()[1], " <GAMES>                            <DIR> 03/17/87 13:05 ");
  UnmarkAll();
  for (const std::string& e : Entries()) {
    EXPECT_EQ(e.front(), ' ');
    EXPECT_EQ(e.back(), ' ');
  }
}

TEST_F(Transfers, EachMarkedFileIsOneRunInListOrder) {
  Sides("C", "\\DOCS", "DH0:", "/Work");
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) AddEntry(File(name));
  ToggleMark(State().ListEntries[1]);
  ToggleMark(State().ListEntries[3]);
  ASSERT_EQ(Copy(), 0);
  EXPECT_EQ(m.Runs(), (std::vector<std::string>{" /C AREAD DH0:Work/one.txt C:\\DOCS\\one.txt /B",
                                                " /C AREAD DH0:Work/three.txt C:\\DOCS\\three.txt /B"}));
  EXPECT_TRUE(IsMarked(State().ListEntries[1])) << "a copy run leaves the marks";
  EXPECT_TRUE(IsMarked(State().ListEntries[3]));
  // The status line still shows the last command. With its leading blank it has 46 characters, so
  // the 50 columns compared end in 4 blanks.
  EXPECT_EQ(transfertest::Text(22, 1, 50),
            (" AREAD DH0:Work/three.txt C:\\DOCS\\three.txt /B" + std::string(10, ' ')).substr(0, 50));

  // With the DOS pane shown, the same marks are copied the other way. The log goes on from the
  // first run, so entries 0 and 1 are the old lines and entry 2 is the first AWRITE.
  State().AmigaPaneShown = false;
  ASSERT_EQ(Copy(), 0);
  EXPECT_EQ(m.Runs().size(), 4u);
  EXPECT_EQ(m.Runs()[2], " /C AWRITE C:\\DOCS\\one.txt DH0:Work/one.txt /B");
}

TEST_F(Transfers, NothingMarkedStartsNothing) {
  AddEntry(File("one.txt"));
  AddEntry(Directory("Sub"));
  ASSERT_EQ(Copy(), 0);
  EXPECT_TRUE(m.Runs().empty());
}

// Esc waits from the start, yet the first file is still run: the key is looked at after a file,
// not before. The marks stay, so the copy can be started again.
TEST_F(Transfers, EscDuringARunStopsAfterTheCurrentFile) {
  Sides("C", "", "RAM:", "");
  for (const char* name : {"one", "two", "three"}) AddEntry(File(name));
  MarkAll();
  ASSERT_EQ(Copy("<now><Esc>"), 0);
  EXPECT_EQ(m.Runs(), (std::vector<std::string>{" /C AREAD RAM:one C:\\one /B"}));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(IsMarked(State().ListEntries[i]));
}

TEST_F(Transfers, AnotherKeyDuringARunIsLost) {
  Sides("C", "", "RAM:", "");
  for (const char* name : {"one", "two"}) AddEntry(File(name));
  MarkAll();
  int next = 0;
  // The x is taken during the copy and dropped without stopping it, so both files run. The y must
  // still be there for the next key request.
  ASSERT_EQ(transfertest::RunWithKeys(m, "<now>xy",
                                      [&] {
                                        CopyMarked();
                                        next = WaitKeyCode();
                                      }),
            0);
  EXPECT_EQ(m.Runs().size(), 2u);
  EXPECT_EQ(next, 'y');
}

TEST_F(Transfers, NamesTheInterpreterWouldSplitOrRedirectAreNotSent) {
  Sides("C", "", "DH0:", "");
  // A blank would split the argument, ">" and "|" would redirect or pipe, and backslashes with
  // ".." would lead to another folder. Such names are skipped one by one, and the run goes on to
  // "fine.txt".
  for (const char* name : {"my letter.txt", "a>C:\\AUTOEXEC.BAT", "pipe|more", "..\\..\\up.txt", "fine.txt"})
    AddEntry(File(name));
  MarkAll();
  ASSERT_EQ(Copy(), 0);
  EXPECT_EQ(m.Runs(), (std::vector<std::string>{" /C AREAD DH0:fine.txt C:\\fine.txt /B"}));

  // The log is emptied because it only grows. The marks are still set from the copy above, so the
  // next runs do have files to try, and an empty log means each one was held back.
  m.writeFile('C', "RUNS.LOG", "");
  Sides("C", "", "Work Disk:", "");
  ASSERT_EQ(Copy(), 0);
  EXPECT_TRUE(m.Runs().empty()) << "a root with a blank splits every line";
  State().AmigaPaneShown = false;
  ASSERT_EQ(Copy(), 0);
  EXPECT_TRUE(m.Runs().empty());
}

}  // namespace
