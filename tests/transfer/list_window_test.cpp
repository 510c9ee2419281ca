// The list window: drawing, the bar, paging, marks with Enter, the command
// codes it hands back, and the sorting of the list.
#include "transfer/list_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_machine.h"
#include "transfer/list_entry.h"
#include "transfer/main_screen.h"
#include "transfer/program_state.h"
#include "transfer/sort_entries.h"
#include "transfer/transfer_fixture.h"

namespace {

using namespace skelvor;
using transfertest::Entries;
using transfertest::Line57;

std::string Repeat(const std::string& piece, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += piece;
  return s;
}

// Files ENTRY01.TXT ... in the table.
void FillFiles(int count) {
  // The reset also clears the window place kept from an earlier browse; a test that wants a
  // remembered place sets it after this call.
  ResetState();
  for (int i = 1; i <= count; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "ENTRY%02d.TXT", i);
    // The blank in front is the mark column. Two-digit numbers let Shown read the entry number
    // from a fixed place.
    AddEntry(MakeEntry(" " + NameField(name, false) + "       100 01-01-80 01:00 "));
  }
}

class ListWindow : public ::testing::Test {
 protected:
  transfertest::TransferMachine m;
  void SetUp() override { transfertest::FreshProgram(); }

  // The command code, minus n for Enter on directory entry n, 0 for Esc.
  int Browse(const std::string& keys, const std::string& path = "DH0:", bool amiga = true) {
    // 99 is neither a command code nor a negated entry number, so it shows when BrowseList did not
    // return.
    int result = 99;
    int code = transfertest::RunWithKeys(m, keys, [&] {
      DrawMainScreen();
      ListChoice choice = BrowseList(path, amiga);
      // A choice is a command or a directory entry, not both; Esc leaves both at 0.
      EXPECT_FALSE(choice.command && choice.directoryEntry);
      result = choice.directoryEntry ? -choice.directoryEntry : choice.command;
    });
    EXPECT_EQ(code, 0) << "the keys ran out: " << keys;
    return result;
  }
  // Dumps are named shot*, apart from the machine's own folders.
  testsupport::Dump Dump(const std::string& name) const { return testsupport::readDump(m.folder() + "/" + name); }
};

// The entry number shown on a window row ("" for a blank row), and the
// window row (1-13) that carries the bar.
std::string Shown(const testsupport::Dump& d, int windowRow) {
  // Window row 1 is screen row 2. The seven characters from column 3 are "ENTRY" and the two
  // digits, which start at offset 5.
  std::string name = d.text(3, windowRow + 1, 7);
  return name == "       " ? "" : name.substr(5, 2);
}
int BarRow(const testsupport::Dump& d) {
  int bar = 0;
  for (int r = 1; r <= 13; ++r)
    if (d.attribute(2, r + 1) == 0x3F) bar = bar ? -1 : r;
  return bar;
}

TEST_F(ListWindow, PagingThroughThirtyEntries) {
  FillFiles(30);
  // With 13 rows the pages start at 1, 14 and 27, and a third PgDn has nowhere to go. CtrlEnd
  // fills the window with the last 13 entries, so it starts at 30 - 12 = 18.
  EXPECT_EQ(Browse("<PgDn><dump:shot1><PgDn><dump:shot2><PgDn><dump:shot3><CtrlEnd><dump:shot4><CtrlHome><dump:shot5>"
                   "<PgDn><PgUp><dump:shot6><Esc>"),
            0);
  struct Page {
    const char* dump;
    const char* first;
    const char* last;  // on window row 13, "" when blank
  };
  for (const Page& p : {Page{"shot1", "14", "26"}, Page{"shot2", "27", ""}, Page{"shot3", "27", ""},
                        Page{"shot4", "18", "30"}, Page{"shot5", "01", "13"}, Page{"shot6", "01", "13"}}) {
    testsupport::Dump d = Dump(p.dump);
    ASSERT_TRUE(d.valid) << p.dump;
    EXPECT_EQ(Shown(d, 1), p.first) << p.dump;
    EXPECT_EQ(Shown(d, 13), p.last) << p.dump;
    EXPECT_EQ(BarRow(d), 1) << p.dump << ": the bar starts on the page's first entry";
  }
  testsupport::Dump last = Dump("shot2");
  EXPECT_EQ(Shown(last, 4), "30");
  EXPECT_EQ(Shown(last, 5), "");
  // Attributes are two hex digits a cell: offset 2 skips the frame in column 1, and 114 digits are
  // the 57 cells of an entry.
  EXPECT_EQ(last.attributes[5].substr(2, 114), Repeat("1F", 57)) << "rows past the list are blank";
  EXPECT_EQ(State().WindowTop, 1);
}

TEST_F(ListWindow, AShortListDoesNotPage) {
  FillFiles(5);
  // All five entries fit, so the paging keys and CtrlEnd leave the bar on the first; End does move
  // it. The closing 7 returns as a command, and the cursor it leaves behind is still 5.
  EXPECT_EQ(Browse("<PgDn><PgUp><CtrlEnd><dump:shot1><End><dump:shot2>7"), 7);
  EXPECT_EQ(Shown(Dump("shot1"), 1), "01");
  EXPECT_EQ(BarRow(Dump("shot1")), 1);
  EXPECT_EQ(BarRow(Dump("shot2")), 5);
  EXPECT_EQ(State().WindowCursor, 5);
  EXPECT_EQ(State().WindowTop, 1);
}

TEST_F(ListWindow, TheBarScrollsTheWindowOneEntryAtATime) {
  FillFiles(30);
  // Twelve Downs reach window row 13 and the thirteenth scrolls, so entry 14 sits at the bottom
  // and 02 on top. Of the 14 Ups, 13 lead back to entry 1 and the last does nothing. At the other
  // end the two Downs after End have no effect either.
  std::string keys = Repeat("<Down>", 13) + "<dump:shotdown>" + "<Up><Up>" + Repeat("<Up>", 12) + "<dump:shotup>" +
                     "<CtrlEnd><End><Down><Down><dump:shotend>M";
  EXPECT_EQ(Browse(keys), 5);
  testsupport::Dump down = Dump("shotdown");
  EXPECT_EQ(Shown(down, 1), "02");
  EXPECT_EQ(Shown(down, 13), "14");
  EXPECT_EQ(BarRow(down), 13);
  testsupport::Dump up = Dump("shotup");
  EXPECT_EQ(Shown(up, 1), "01");
  EXPECT_EQ(BarRow(up), 1);
  testsupport::Dump end = Dump("shotend");
  EXPECT_EQ(Shown(end, 13), "30");
  EXPECT_EQ(BarRow(end), 13);
  EXPECT_EQ(State().WindowCursor, 30);
  EXPECT_EQ(State().WindowTop, 18);
}

TEST_F(ListWindow, AnEmptyListShowsABlankBarAndStillTakesCommands) {
  ResetState();
  EXPECT_EQ(Browse("<Enter><Down><End>3", "C:", false), 3);
  // Screen text read in the process comes as raw code page bytes, hence \xC8 and \xCD, while the
  // dumps hold the same characters as UTF-8. The frame fills up to 25 columns: 2 + 13 + 10.
  EXPECT_EQ(transfertest::Text(15, 1, 25), "\xC8\xCD[ 0 - items ]" + std::string(10, '\xCD'));
  // The bar keeps its colour on the first row though there is no entry under it; the second row
  // has the plain list colour.
  EXPECT_EQ(transfertest::Attributes(2, 2, 57), Repeat("3F", 57));
  EXPECT_EQ(transfertest::Attributes(3, 2, 57), Repeat("1F", 57));
  EXPECT_EQ(transfertest::Text(2, 2, 57), std::string(57, ' '));
}

TEST_F(ListWindow, CommandKeysAndTheirCodes) {
  struct Case {
    const char* key;
    int code;
  };
  // A digit and a letter in either case share a code. S gives 8, yet the key "8" is no command.
  // Keys expected to give 0 are passed over, and the 0 comes from the Esc that follows.
  const Case cases[] = {{"1", 1}, {"a", 1}, {"A", 1}, {"2", 2}, {"d", 2}, {"3", 3},    {"r", 3},     {"4", 4},
                        {"v", 4}, {"5", 5}, {"m", 5}, {"6", 6}, {"u", 6}, {"7", 7},    {"c", 7},     {"S", 8},
                        {"s", 8}, {"8", 0}, {" ", 0}, {"~", 0}, {"!", 0}, {"<F1>", 0}, {"<Left>", 0}};
  for (const Case& c : cases) {
    FillFiles(3);
    EXPECT_EQ(Browse(std::string(c.key) + "<Esc>"), c.code) << "key " << c.key;
  }
}

TEST_F(ListWindow, EnterMarksAFileAtBothEndsAndMovesDown) {
  FillFiles(3);
  // The first Enter marks entry 1 and moves the bar to 2; Up goes back, and the second Enter
  // clears the mark and moves down again. Marks stand in columns 2 and 58, the first and last of
  // the 57.
  EXPECT_EQ(Browse("<Enter><dump:shotmarked><Up><Enter><dump:shotunmarked><Esc>"), 0);
  testsupport::Dump marked = Dump("shotmarked");
  EXPECT_EQ(marked.text(2, 2, 1), "♦");
  EXPECT_EQ(marked.text(58, 2, 1), "♦");
  EXPECT_EQ(BarRow(marked), 2);
  testsupport::Dump unmarked = Dump("shotunmarked");
  EXPECT_EQ(unmarked.text(2, 2, 1), " ");
  EXPECT_EQ(unmarked.text(58, 2, 1), " ");
  EXPECT_EQ(BarRow(unmarked), 2);
  EXPECT_FALSE(IsMarked(State().ListEntries[1]));
}

TEST_F(ListWindow, MarkingTheLastEntryShowsTheMarkWhereTheBarStays) {
  FillFiles(2);
  // Enter cannot move the bar past the last entry, so it stays there with the new mark. The dump
  // is taken after Up, with the bar off that row.
  EXPECT_EQ(Browse("<End><Enter><Up><dump:shot><Esc>"), 0);
  EXPECT_EQ(Dump("shot").text(2, 3, 1), "♦");
  EXPECT_TRUE(IsMarked(State().ListEntries[2]));
}

TEST_F(ListWindow, EnterOnADirectoryHandsItBack) {
  ResetState();
  AddEntry(MakeEntry(" <PARENT>                           <DIR> 00-00-00 00:00 "));
  AddEntry(MakeEntry(" <GAMES>                            <DIR> 09-21-92 00:00 "));
  AddEntry(MakeEntry(" README.TXT                           512 03-17-87 13:05 "));
  EXPECT_EQ(Browse("<Enter>", "C:", false), -1);
  // Entry 0 lies outside the window, so the next browse starts at the top and one Down reaches the
  // second entry.
  State().WindowCursor = 0;
  EXPECT_EQ(Browse("<Down><Enter>", "C:", false), -2);
  EXPECT_EQ(State().WindowCursor, 2);
  EXPECT_EQ(EntryText(State().ListEntries[2]), " <GAMES>                            <DIR> 09-21-92 00:00 ")
      << "directories are never marked";
}

TEST_F(ListWindow, TheWindowComesBackWhereItWasAndEscKeepsTheCursor) {
  FillFiles(30);
  // Cursor and top are both entry numbers: the bar belongs on window row 9 - 5 + 1 = 5.
  State().WindowTop = 5;
  State().WindowCursor = 9;
  EXPECT_EQ(Browse("<dump:shot><Esc>"), 0);
  EXPECT_EQ(Shown(Dump("shot"), 1), "05");
  EXPECT_EQ(BarRow(Dump("shot")), 5);
  EXPECT_EQ(State().WindowCursor, 9);
  EXPECT_EQ(State().WindowTop, 5);
}

TEST_F(ListWindow, HeadersAndPaths) {
  FillFiles(30);
  Browse("<Esc>", "DH0:/Work", true);
  EXPECT_EQ(transfertest::Text(1, 1, 20), "\xC9\xCD[ AMY DIRECTORY ]\xCD");
  EXPECT_EQ(transfertest::Attributes(1, 3, 17), Repeat("1A", 17));
  EXPECT_EQ(transfertest::Text(15, 1, 25), "\xC8\xCD[ 30 - items ]" + std::string(9, '\xCD'));
  // The slash after the colon is not shown. The path takes 57 columns and blanks the 17 after it,
  // up to column 76.
  EXPECT_EQ(transfertest::Text(17, 3, 74), Line57("DH0:Work") + std::string(17, ' '));
  EXPECT_EQ(transfertest::Attributes(17, 3, 74), Repeat("1A", 74));
  struct Case {
    const char* path;
    const char* shown;
  };
  // A path that ends at the drive gets a backslash, others stay as they are. The lone backslash
  // comes right after C:\GAMES, and the comparison is padded to ten columns, so remains of the
  // longer path would show.
  for (const Case& c : {Case{"C:", "C:\\"}, Case{":", ":\\"}, Case{"C:\\GAMES", "C:\\GAMES"}, Case{"", "\\"}}) {
    Browse("<Esc>", c.path, false);
    EXPECT_EQ(transfertest::Text(20, 3, 10), (c.shown + std::string(10, ' ')).substr(0, 10)) << c.path;
  }
  EXPECT_EQ(transfertest::Text(1, 3, 17), "[ DOS DIRECTORY ]");
}

// PgDn moves the top by 13 as long as that lands before the last entry: from 1 to 14 with 15
// entries, but not with 14, nor from 14 to 27 with 27. PgUp stops at 1: after CtrlEnd on 14
// entries the top goes from 2 to 1.
TEST_F(ListWindow, PagingWithJustOneEntryMoreThanTheWindowHolds) {
  struct Case {
    int count;
    const char* keys;
    const char* first;  // entry on window row 1
    const char* last;   // on window row 13, "" when blank
    int barRow;
  } cases[] = {
      // Fourteen entries: the window plus one. PgDn pages only while more
      // than the shown entries follow, so it stays; the bar still reaches 14.
      {14, "<PgDn>", "01", "13", 1},
      {14, "<End><Down>", "02", "14", 13},
      {14, "<CtrlEnd>", "02", "14", 1},
      {14, "<CtrlEnd><PgUp>", "01", "13", 1},
      {14, "<CtrlEnd><End>", "02", "14", 13},
      // Fifteen: PgDn shows the last two, PgUp goes back to the first page.
      {15, "<PgDn>", "14", "", 1},
      {15, "<PgDn><End>", "14", "", 2},
      {15, "<PgDn><PgUp>", "01", "13", 1},
      {15, "<PgDn><Up>", "13", "", 1},
      // Twenty-seven: the second page ends with the last entry, so no third.
      {27, "<PgDn><PgDn>", "14", "26", 1},
      {27, "<PgDn><End><Down>", "15", "27", 13},
  };
  for (const Case& c : cases) {
    FillFiles(c.count);
    EXPECT_EQ(Browse(std::string(c.keys) + "<dump:shot><Esc>"), 0) << c.count << " " << c.keys;
    testsupport::Dump d = Dump("shot");
    ASSERT_TRUE(d.valid);
    EXPECT_EQ(Shown(d, 1), c.first) << c.count << " " << c.keys;
    EXPECT_EQ(Shown(d, 13), c.last) << c.count << " " << c.keys;
    EXPECT_EQ(BarRow(d), c.barRow) << c.count << " " << c.keys;
  }
}

TEST_F(ListWindow, ARememberedPlaceCountsOnlyWhileItIsInTheWindowAndTheList) {
  struct Case {
    int count, windowTop, windowCursor;
    const char* keys;
    const char* first;
    int barRow;
  } cases[] = {
      {5, 1, 5, "", "01", 5},                // the last entry itself
      {1, 1, 2, "", "01", 1},                // past the end of a one-entry list
      {30, 5, 17, "", "05", 13},             // the window's last row
      {30, 5, 18, "", "05", 1},              // one row below the window
      {30, 5, 4, "", "05", 1},               // one row above it
      {30, 18, 20, "<CtrlEnd>", "18", 1},    // the jump keys start at the top
      {30, 18, 20, "<CtrlHome>", "01", 1},
      {30, 14, 16, "<PgUp>", "01", 1},
      {30, 1, 3, "<PgDn>", "14", 1},
  };
  // The remembered row is cursor - top + 1 and has to lie within 1 to 13, with the cursor inside
  // the list: 17 - 5 + 1 = 13 holds, 18 gives 14 and 4 gives 0. Otherwise the bar falls back to
  // row 1 while the top stays.
  for (const Case& c : cases) {
    FillFiles(c.count);
    State().WindowTop = c.windowTop;
    State().WindowCursor = c.windowCursor;
    EXPECT_EQ(Browse(std::string(c.keys) + "<dump:shot><Esc>"), 0);
    testsupport::Dump d = Dump("shot");
    EXPECT_EQ(Shown(d, 1), c.first) << c.count << " " << c.windowTop << " " << c.windowCursor << " " << c.keys;
    EXPECT_EQ(BarRow(d), c.barRow) << c.count << " " << c.windowTop << " " << c.windowCursor << " " << c.keys;
  }
}

TEST_F(ListWindow, KeysOutsideTheListFamilyLeaveTheBarWhereItIs) {
  // Two Downs put the bar on entry 3 first, so a key that moved it, scrolled or marked would show.
  for (const char* key : {"<Left>", "<Right>", "<Ins>", "<Del>", "<F1>", "<Tab>", "<Bksp>", "x", " "}) {
    FillFiles(20);
    EXPECT_EQ(Browse(std::string("<Down><Down>") + key + "<dump:shot><Esc>"), 0) << key;
    testsupport::Dump d = Dump("shot");
    EXPECT_EQ(Shown(d, 1), "01") << key;
    EXPECT_EQ(BarRow(d), 3) << key;
    EXPECT_FALSE(IsMarked(State().ListEntries[3])) << key;
  }
}

TEST(SortEntriesTest, DirectoriesFirstThenFilesWithoutRegardToCase) {
  ResetState();
  // By byte value "<SUB>" would come before "<abc>"; ignoring case turns them round. "a" precedes
  // "A.TXT" because the shorter of two names alike so far goes first.
  for (const char* text : {" b.txt", " A.TXT", " a", " <SUB>", " !bang", " <Zoo>", " <abc>"}) AddEntry(MakeEntry(text));
  SortEntries(SortStart());
  std::vector<std::string> names;
  for (const std::string& e : Entries()) names.push_back(EntryName(MakeEntry(e)));
  EXPECT_EQ(names, (std::vector<std::string>{"<abc>", "<SUB>", "<Zoo>", "!bang", "a", "A.TXT", "b.txt"}));
}

TEST(SortEntriesTest, TheParentEntryStaysFirst) {
  ResetState();
  for (const char* text : {" <PARENT>", " <A>", " .hidden", " <B>"}) AddEntry(MakeEntry(text));
  // Sorting starts at entry 2 and leaves the parent out; taken along, <PARENT> would land behind
  // <A> and <B>.
  EXPECT_EQ(SortStart(), 2);
  SortEntries(SortStart());
  std::vector<std::string> names;
  for (const std::string& e : Entries()) names.push_back(EntryName(MakeEntry(e)));
  EXPECT_EQ(names, (std::vector<std::string>{"<PARENT>", "<A>", "<B>", ".hidden"}));
  ResetState();
  AddEntry(MakeEntry(" PARENT.TXT"));
  // In an ordinary file name the P stands in column 2, where the parent entry has its "<".
  EXPECT_EQ(SortStart(), 1) << "only the parent entry has PARENT from column 3";
}

TEST(ListEntryTest, NamesMarksAndPaths) {
  // The text breaks off within the time, so the mark at the end tests the padding to 57 columns.
  // Toggling twice has to give the padded text back.
  const std::string text = " notes.txt                               7 03/17/87 13:0";
  ListEntry file = MakeEntry(text);
  EXPECT_EQ(EntryName(file), "notes.txt");
  ToggleMark(file);
  EXPECT_EQ(EntryText(file).front(), '\x04');
  EXPECT_EQ(EntryText(file).back(), '\x04');
  ToggleMark(file);
  EXPECT_EQ(EntryText(file), Line57(text));
  ListEntry dir = MakeEntry(" <Src>                              <DIR> 03/17/87 13:05 ");
  ToggleMark(dir);
  EXPECT_FALSE(IsMarked(dir));
  EXPECT_EQ(DirectoryName(dir), "Src");
  // Just the slash right after the first colon goes: "A:/b:/c" keeps its second one. The path is
  // changed in place, so each case works on a copy.
  for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"RAM:/Work", "RAM:Work"}, {"DH0:Work/Src", "DH0:Work/Src"}, {"", ""}, {"A:/b:/c", "A:b:/c"}}) {
    std::string path = in;
    StripRootSlash(path);
    EXPECT_EQ(path, out);
  }
}

}  // namespace
