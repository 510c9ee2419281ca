// The DOS list: DIR's output lines taken apart by columns, the reading of
// the output file, the drive prompt and directory changes.
#include "transfer/dos_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/program_state.h"
#include "transfer/transfer_fixture.h"

namespace {

using namespace skelvor;
using transfertest::Entries;
using transfertest::Line57;
using transfertest::Text;

// An entry is 57 columns: a blank at each end for the mark, the name from column 2. The date is
// all zeros; the one DIR prints for ".." is not carried over.
const char* const kParent = " <PARENT>                           <DIR> 00-00-00 00:00 ";

// DIR's fields go by position: name from column 1, extension from 10, size up to 21, date up to
// 31. That is how "A        C" becomes A.C. The 12-hour clock turns 12:00a into 00:00, 12:00p into
// 12:00 and 11:59p into 23:59; an hour of 0 or missing minutes leave the time blank. Lines that
// start with a blank give no entry, nor does the program's own output file.
TEST(DirLine, ColumnsBecomeAnEntry) {
  struct Case {
    const char* line;
    const char* entry;  // nullptr: no entry
  };
  const Case cases[] = {
      {"README   TXT      512   3-17-87   1:05p", " README.TXT                           512 03-17-87 13:05 "},
      {"NOTES    TXT       10  11-02-93   9:30a", " NOTES.TXT                             10 11-02-93 09:30 "},
      {"GAMES        <DIR>      9-21-92  12:00a", " <GAMES>                            <DIR> 09-21-92 00:00 "},
      {"COMMAND  COM    25307   3-17-87  12:00p", " COMMAND.COM                        25307 03-17-87 12:00 "},
      {"LONGNAME EXT 12345678  12-31-99  11:59p", " LONGNAME.EXT                    12345678 12-31-99 23:59 "},
      {"NOEXT             100   1-01-80   1:00a", " NOEXT                                100 01-01-80 01:00 "},
      {"A        C          1   1-01-80   1:00a", " A.C                                    1 01-01-80 01:00 "},
      {"NOTIME   TXT       10   1-01-80", " NOTIME.TXT                            10 01-01-80       "},
      {"ZERO     TXT       10   1-01-80   0:00a", " ZERO.TXT                              10 01-01-80       "},
      {"NOMINS   TXT       10   1-01-80   3   p", " NOMINS.TXT                            10 01-01-80       "},
      {"$$~~DIR$            0   1-01-80   1:00a", nullptr},
      {"        2 File(s)  20480000 bytes free", nullptr},
      {"  anything after two blanks", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<ListEntry> e = DosEntryFromDirLine(c.line);
    if (!c.entry) {
      EXPECT_FALSE(e) << c.line;
      continue;
    }
    // An assertion, because the next line dereferences the optional; a missing entry ends the
    // whole table here.
    ASSERT_TRUE(e) << c.line;
    EXPECT_EQ(EntryText(*e), c.entry) << c.line;
  }
}

// The interpreter here records its command tails for Runs() and produces no DIR output, so a test
// has to call DirOutput before Read.
class DosList : public ::testing::Test {
 protected:
  transfertest::TransferMachine m;
  void SetUp() override {
    transfertest::FreshProgram();
    m.InstallRecordingInterpreter();
  }
  // DIR's output as the interpreter would have left it.
  void DirOutput(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    m.writeFile('C', "$$~~DIR$", text);
  }
  // Gives the exit code: 0 when the reading came to its end, otherwise the code the program
  // stopped with.
  int Read() {
    return transfertest::RunWithKeys(m, "", [] { ReadDosDirectory(); });
  }
};

// Four lines come before the first entry in DIR's output. The reader needs a fifth: an entry, a
// "." line or, in an empty directory, the summary.
const std::vector<std::string> kHeader = {"", " Volume in drive C is PCSIDE", " Directory of  C:\\GAMES", ""};

TEST_F(DosList, ASubDirectoryGetsOneParentEntryAndTheOutputFileIsDeleted) {
  State().DosDrive = "C";
  State().DosPath = "\\GAMES";
  std::vector<std::string> out = kHeader;
  for (const char* l : {".            <DIR>      3-17-87   1:05p", "..           <DIR>      3-17-87   1:05p",
                        "DATA         <DIR>      3-18-87  10:00a", "$$~~DIR$            0   3-19-87   2:00p",
                        "CHESS    EXE    40112   3-17-87   1:05p", "        4 File(s)   1234567 bytes free"})
    out.push_back(l);
  DirOutput(out);
  ASSERT_EQ(Read(), 0);
  // The drive, the path and a closing backslash are joined from the state. The redirection creates
  // the file before DIR runs, which is why DIR lists $$~~DIR$ itself.
  EXPECT_EQ(m.Runs(), (std::vector<std::string>{" /C DIR >$$~~DIR$ C:\\GAMES\\"}));
  // Six lines after the header leave three entries: "." and ".." together make one parent, while
  // the output file and the summary drop out.
  EXPECT_EQ(Entries(), (std::vector<std::string>{
                           kParent,
                           " <DATA>                             <DIR> 03-18-87 10:00 ",
                           " CHESS.EXE                          40112 03-17-87 13:05 ",
                       }));
  EXPECT_FALSE(m.exists(m.drive('C') + "/$$~~DIR$"));
}

// The header still names C:\GAMES, as in the test above, so the parent entry does not depend on
// that text.
TEST_F(DosList, ARootHasNoParentEntry) {
  std::vector<std::string> out = kHeader;
  out.push_back("AUTOEXEC BAT       50   1-01-80   1:00a");
  out.push_back("        1 File(s)   1234567 bytes free");
  DirOutput(out);
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(m.Runs(), (std::vector<std::string>{" /C DIR >$$~~DIR$ \\"})) << "no drive chosen: no drive in the text";
  EXPECT_EQ(Entries(), (std::vector<std::string>{" AUTOEXEC.BAT                          50 01-01-80 01:00 "}));
}

TEST_F(DosList, AnEmptyDirectoryListsNothing) {
  std::vector<std::string> out = kHeader;
  out.push_back("        0 File(s)   1234567 bytes free");
  DirOutput(out);
  ASSERT_EQ(Read(), 0);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(DosList, FourHundredEntriesAtMostWithTheParentCounted) {
  std::vector<std::string> out = kHeader;
  out.push_back(".            <DIR>      3-17-87   1:05p");
  out.push_back("..           <DIR>      3-17-87   1:05p");
  // The parent takes entry 1, so files F0000000 to F0000398 fill 2 to 400 and the last 51 are
  // dropped. Seven padded digits make the order by name the same as DIR's order.
  for (int i = 0; i < 450; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "F%07d TXT       10   1-01-80   1:00a", i);
    out.push_back(line);
  }
  DirOutput(out);
  ASSERT_EQ(Read(), 0);
  // Entries count from 1, so 400 is the last index used; the assertion stops the test before it is
  // read from a shorter list.
  ASSERT_EQ(State().ListCount, 400);
  EXPECT_EQ(EntryText(State().ListEntries[1]), kParent);
  EXPECT_EQ(EntryName(State().ListEntries[400]), "F0000398.TXT");
}

TEST_F(DosList, OutputEndingWithinItsFiveLinesIsAGeneralFailure) {
  // The file ends where the fifth line is due, so the program stops with 100 and prints that code
  // on row 23.
  DirOutput(kHeader);
  EXPECT_EQ(Read(), 100);
  EXPECT_EQ(Text(23, 1, 4), "100 ");
}

// A missing file gives 2, so the exit code tells it from output that was cut short.
TEST_F(DosList, NoOutputFileIsAGeneralFailure) { EXPECT_EQ(Read(), 2); }

TEST_F(DosList, DriveKeysInEitherCaseOthersIgnored) {
  struct Case {
    const char* keys;
    bool taken;
    const char* drive;
  };
  // Q and F1 are passed over and the prompt waits on; Esc gives up. The preset D and \OLD show
  // that giving up changes neither drive nor path, while a choice clears the path and turns to the
  // DOS pane.
  const Case cases[] = {{"c", true, "C"}, {"C", true, "C"}, {"Q<F1>a", true, "A"},
                        // Up and F7 have the scan codes of "H" and "A".
                        {"<Up><F7>c", true, "C"}, {"<Esc>", false, "D"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ResetState();
    State().DosDrive = "D";
    State().DosPath = "\\OLD";
    bool taken = false;
    ASSERT_EQ(transfertest::RunWithKeys(m, c.keys, [&] { taken = SelectDosDrive(); }), 0);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(State().DosDrive, c.drive);
    EXPECT_EQ(State().DosPath, c.taken ? "" : "\\OLD");
    EXPECT_EQ(State().AmigaPaneShown, !c.taken);
  }
}

// One key is enough for a clean return, so a refused letter ends the prompt rather than asking
// again. Starting taken at true makes sure the false comes from the call.
TEST_F(DosList, AMissingDriveIsRefusedWithItsLetter) {
  bool taken = true;
  ASSERT_EQ(transfertest::RunWithKeys(m, "b", [&] { taken = SelectDosDrive(); }), 0);
  EXPECT_FALSE(taken);
  EXPECT_EQ(State().DosDrive, "");
  EXPECT_TRUE(State().AmigaPaneShown);
  EXPECT_TRUE(DriveExists('C'));
  EXPECT_TRUE(DriveExists('A'));
  EXPECT_FALSE(DriveExists('B'));
}

TEST_F(DosList, DirectoryChangesGoDownAndUp) {
  ProgramState& s = State();
  // DosPath has a backslash before each directory and none at the end; the root is the empty
  // string. DosDirectoryText adds the closing one: "\GAMES\DATA" becomes C:\GAMES\DATA\.
  s.DosDrive = "C";
  ChangeDosDirectory(MakeEntry(" <GAMES>                            <DIR> 09-21-92 00:00 "));
  ChangeDosDirectory(MakeEntry(" <DATA>                             <DIR> 09-21-92 00:00 "));
  EXPECT_EQ(s.DosPath, "\\GAMES\\DATA");
  EXPECT_EQ(DosDirectoryText(), "C:\\GAMES\\DATA\\");
  ChangeDosDirectory(DosParentEntry());
  EXPECT_EQ(s.DosPath, "\\GAMES");
  ChangeDosDirectory(MakeEntry(" <PARENT>                           <DIR> 09-21-92 00:00 "));
  EXPECT_EQ(s.DosPath, "") << "a directory named PARENT is the parent entry";
  // Going up from the root stays at the root.
  ChangeDosDirectory(DosParentEntry());
  EXPECT_EQ(s.DosPath, "");
  EXPECT_EQ(DosDirectoryText(), "C:\\");
}

}  // namespace
