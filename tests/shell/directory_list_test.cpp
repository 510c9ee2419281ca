// The directory list: layout, the selection bar, paging, the limits of the
// table, and what F6, F7 and F8 list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcside/dos/dos.h"
#include "shell/shell_fixture.h"
#include "shell/state.h"

namespace {

using shelltest::Cell;
using shelltest::HighlightedSlots;
using shelltest::ListCell;
using shelltest::ListCellAttributes;
using shelltest::MakeFiles;
using shelltest::RunShell;
using shelltest::StandardConfig;
using shelltest::StatusText;
using shelltest::Drive;
using testsupport::screenAttributes;
using testsupport::screenRow;
using testsupport::screenText;
using testsupport::TestMachine;

// Runs the shell with scripted keys on made-up drives and checks what it leaves behind. A test
// fills a TestMachine with a configuration and files, calls RunShell with a key script, then reads
// the screen and the varnok globals, which hold the state of the latest run. Files must therefore
// be written before the run that is to list them, and checks must follow that run. Entry numbers
// count from 1 through the whole list, while slots count from 1 to 75 on the page in view.
const std::string kNormal15 = "070707070707070707070707070707";
// Two hex digits per column, so thirty digits cover one 15-column cell.
const std::string kReverse15 = "707070707070707070707070707070";
const std::string kMarker = "\x19 ";
const std::string kPlaceholder = "\x01 NO FILES \x01";

// Four padded digits make name order equal number order, so entry n of a ListMachine is file n;
// the page checks depend on that.
std::string fileName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d.TXT", i);
  return name;
}

// A root of C: with count files F0001.TXT ... and a configuration that lists
// only them.
struct ListMachine {
  TestMachine m;
  explicit ListMachine(int count) {
    // The configuration file itself does not match *.TXT, so a count of 12 gives exactly "OF 12".
    m.writeFile('C', "VARNOKSW.CFG", StandardConfig("*.TXT"));
    MakeFiles(m, 'C', "", count);
  }
};

// Slot n sits at row 2 + (n - 1) / 5, column 2 + 15 * ((n - 1) % 5). Entry 7 gives row 3, column
// 17.
TEST(ListLayout, FiveToARowAtFixedColumns) {
  ListMachine lm(12);
  RunShell(lm.m, "");
  // One border, five cells of 15, three spare columns and the other border make up the 80 columns.
  EXPECT_EQ(screenRow(2), "\xB3" + Cell("F0001.TXT") + Cell("F0002.TXT") + Cell("F0003.TXT") + Cell("F0004.TXT") +
                              Cell("F0005.TXT") + "   \xB3");
  EXPECT_EQ(screenText(2, 3, 15), Cell("F0006.TXT"));
  EXPECT_EQ(screenText(17, 3, 15), Cell("F0007.TXT"));
  EXPECT_EQ(screenText(32, 3, 15), Cell("F0008.TXT"));
  EXPECT_EQ(screenText(47, 3, 15), Cell("F0009.TXT"));
  EXPECT_EQ(screenText(62, 3, 15), Cell("F0010.TXT"));
  EXPECT_EQ(screenText(2, 4, 30), Cell("F0011.TXT") + Cell("F0012.TXT"));
  EXPECT_EQ(screenText(32, 4, 47), std::string(47, ' '));
  // The bar: entry 1 in reverse over its 15 columns, the rest normal.
  EXPECT_EQ(screenAttributes(2, 2, 15), kReverse15);
  EXPECT_EQ(screenAttributes(17, 2, 15), kNormal15);
  // Comparing the whole vector also proves that no second slot is highlighted.
  EXPECT_EQ(HighlightedSlots(), std::vector<int>{1});
  EXPECT_EQ(StatusText(), "1-12 OF 12 Pattern:\"*.TXT\"");
}

// 75 cells fill rows 2 to 16, directly above the menu panel. Output that ran on after the last
// cell could scroll the screen, which the frame corners in rows 1 and 17 would reveal.
TEST(ListLayout, FullPageFillsFifteenRowsWithoutScrolling) {
  ListMachine lm(80);
  RunShell(lm.m, "");
  EXPECT_EQ(ListCell(1), Cell("F0001.TXT"));
  EXPECT_EQ(ListCell(75), Cell("F0075.TXT"));
  EXPECT_EQ(screenText(1, 1, 1), "\xDA");   // the frame did not scroll away
  EXPECT_EQ(screenText(1, 17, 1), "\xDA");
  EXPECT_EQ(screenText(77, 16, 4), "   \xB3");
  EXPECT_EQ(StatusText(), "1-75 OF 80 Pattern:\"*.TXT\"");
}

TEST(ListLayout, StatusTextNamesRangeCountAndPattern) {
  ListMachine lm(120);
  RunShell(lm.m, "");
  EXPECT_EQ(StatusText(), "1-75 OF 120 Pattern:\"*.TXT\"");
}

// Keys after start-up, then the page, the selection and the status line.
struct PagingCase {
  const char* what;
  int count;
  const char* keys;
  // Entry numbers in the whole list, not slots on the page.
  int first, last;  // entries shown
  int selected;
};

// Pages begin at entries 1, 76, 151 and 226. PgDn and PgUp move the selection by 75 and hold it
// between 1 and the count: in the third case the selection goes 1, 76, 77, and then 152 is cut to
// 150. With 255 entries four PgDn give 76, 151, 226 and, cut from 301, 255.
TEST(ListPaging, PageKeys) {
  PagingCase cases[] = {
      {"150: End shows 76-150, last selected", 150, "<End>", 76, 150, 150},
      {"150: PgDn moves on by 75", 150, "<Right><Right><PgDn>", 76, 150, 78},
      {"150: PgDn on the last page keeps the page, selection to the last", 150, "<PgDn><Right><PgDn>", 76, 150, 150},
      {"150: PgUp after End", 150, "<End><PgUp>", 1, 75, 75},
      {"150: Home after End", 150, "<End><Home>", 1, 75, 1},
      {"76: End shows one entry", 76, "<End>", 76, 76, 76},
      {"76: PgUp goes back by 75", 76, "<End><PgUp>", 1, 75, 1},
      {"76: PgDn limits the selection", 76, "<Down><PgDn>", 76, 76, 76},
      {"76: PgUp keeps at least 1", 76, "<PgUp>", 1, 75, 1},
      {"255: End on the last page", 255, "<End>", 226, 255, 255},
      {"255: PgDn three times", 255, "<PgDn><PgDn><PgDn><PgDn>", 226, 255, 255},
      {"40: End on a single page", 40, "<End>", 1, 40, 40},
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE(c.what);
    ListMachine lm(c.count);
    RunShell(lm.m, c.keys);
    const int shown = c.last - c.first + 1;
    EXPECT_EQ(ListCell(1), Cell(fileName(c.first)));
    EXPECT_EQ(ListCell(shown), Cell(fileName(c.last)));
    // A full page has no slot 76 to look at, so the blank after the last entry is checked on short
    // pages only.
    if (shown < 75) {
      EXPECT_EQ(ListCell(shown + 1), std::string(15, ' '));
    }
    // Turns an entry number into a slot: entry 150 on the page that starts at 76 is slot 75.
    EXPECT_EQ(HighlightedSlots(), std::vector<int>{c.selected - c.first + 1});
    EXPECT_EQ(varnok::SelectedIndex, c.selected);
    EXPECT_EQ(StatusText(), std::to_string(c.first) + "-" + std::to_string(c.last) + " OF " +
                                std::to_string(c.count) + " Pattern:\"*.TXT\"");
  }
}

// Left and Right step by one, Up and Down by five, and a step past either edge lands on the page's
// last or first slot, whatever the column. With 20 entries Down visits 6, 11, 16 and then 1; with
// 18, Up from slot 5 would reach 0 and goes to 18. The arrows do not turn the page: Right on slot
// 75 of 150 returns to slot 1, not to entry 76.
TEST(ListSelection, ArrowsWrapWithinThePage) {
  struct Case {
    const char* what;
    int count;
    const char* keys;
    // Counted on the page in view, so entry 76 on the second page is slot 1.
    int selectedSlot;
  } cases[] = {
      {"Right", 20, "<Right>", 2},
      {"Down", 20, "<Down>", 6},
      {"Left on the first wraps to the last", 20, "<Left>", 20},
      {"Up from entry 3 wraps to the last", 20, "<Right><Right><Up>", 20},
      {"Right on the last wraps to the first", 20, "<Left><Right>", 1},
      {"Down past the last wraps to the first", 20, "<Down><Down><Down><Down>", 1},
      {"full page: Right on 75", 150, "<Left><Right>", 1},
      {"second page: Left on its first", 150, "<PgDn><Left>", 75},
      {"second page: Down past its end", 150, "<End><Down>", 1},
      // Each arrow once inside the page, once past each edge of it.
      {"Left inside", 20, "<Right><Right><Left>", 2},
      {"Up inside", 20, "<Down><Right><Right><Up>", 3},
      {"Down onto the last", 20, "<Down><Down><Down><Right><Right><Right><Right>", 20},
      {"Down from the last row's first entry", 18, "<Down><Down><Down><Down>", 1},
      {"Up from the first row's last entry", 18, "<Right><Right><Right><Right><Up>", 18},
      {"Right onto the last of a full page", 75, "<Left><Left><Right>", 75},
      {"Down past the page's last row", 75, "<Left><Down>", 1},
      {"Up from a short second page", 80, "<PgDn><Up>", 5},
      {"Left on a one-entry page", 76, "<End><Left>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListMachine lm(c.count);
    RunShell(lm.m, c.keys);
    EXPECT_EQ(HighlightedSlots(), std::vector<int>{c.selectedSlot});
  }
}

TEST(ListSelection, ReReadKeepsAnIndexBeyondThePage) {
  ListMachine lm(150);
  // Entry 100 selected on page 2; SPACE re-reads and brings the bar into page 1.
  RunShell(lm.m, "<PgDn><Right><Right><Right><Right>");
  // PgDn takes the selection from 1 to 76, and four Rights take it to 80.
  EXPECT_EQ(varnok::SelectedIndex, 80);
  // A run starts afresh, so the script repeats the keys that lead to page 2 before the SPACE.
  RunShell(lm.m, "<PgDn><Right><Right><Right><Right> ");
  EXPECT_EQ(ListCell(1), Cell("F0001.TXT"));
  EXPECT_EQ(HighlightedSlots(), std::vector<int>{1});
  EXPECT_EQ(varnok::SelectedIndex, 1);
}

// The marker takes two of the twelve characters kept for a name, so PROGRAMS.OLD loses its last
// two letters. Sub-directories stand among the files by their bare names; the marker does not move
// them to the front.
TEST(ListEntries, SubDirectoriesCarryTheMarkerAndAreCut) {
  TestMachine m;
  m.writeFile('C', "WORK/VARNOKSW.CFG", StandardConfig());
  m.writeFile('C', "WORK/PROGRAMS.OLD/X.TXT", "x");
  m.writeFile('C', "WORK/SRC/Y.TXT", "y");
  m.writeFile('C', "WORK/A.TXT", "a");
  RunShell(m, "", "C:\\WORK");
  EXPECT_EQ(ListCell(1), Cell(kMarker + "."));
  EXPECT_EQ(ListCell(2), Cell(kMarker + ".."));
  EXPECT_EQ(ListCell(3), Cell("A.TXT"));
  EXPECT_EQ(ListCell(4), Cell(kMarker + "PROGRAMS.O"));
  EXPECT_EQ(ListCell(5), Cell(kMarker + "SRC"));
  EXPECT_EQ(ListCell(6), Cell("VARNOKSW.CFG"));
  // The table is indexed from 1 like the slots, so index 4 is the entry drawn in slot 4.
  EXPECT_EQ(varnok::DirectoryEntries[4].Name, kMarker + "PROGRAMS.O");
  // Bit 16 is the DOS attribute for a sub-directory.
  EXPECT_EQ(varnok::DirectoryEntries[4].Attribute & 16, 16);
  EXPECT_EQ(varnok::DirectoryEntries[3].Size, 1);
}

TEST(ListEntries, NothingFoundShowsThePlaceholder) {
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig("*.XYZ"));
  RunShell(m, "");
  EXPECT_EQ(ListCell(1), Cell(kPlaceholder));
  EXPECT_EQ(ListCellAttributes(1), kReverse15);
  EXPECT_EQ(StatusText(), "1-1 OF 1 Pattern:\"*.XYZ\"");
  // The placeholder is stored as an entry and counted, which is why the status line says "1-1 OF
  // 1" and not "1-0 OF 0".
  EXPECT_EQ(varnok::EntryCount, 1);
  // The first read of a run leaves what the message did not cover.
  EXPECT_EQ(screenText(2, 2, 24), kPlaceholder + "   IRECTORY!");
  // A re-read clears the area first.
  RunShell(m, " ");
  // The second cell, from column 17, is blank now.
  EXPECT_EQ(screenText(2, 2, 24), Cell(kPlaceholder) + std::string(9, ' '));
}

// If the placeholder kept the attribute of ADIR, it would pass for a sub-directory. The four Del
// keys remove the four characters of "A*.*" before the new pattern is typed.
TEST(ListEntries, ThePlaceholderInheritsNothingFromTheEntryItReplaces) {
  TestMachine m;
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig("A*.*"));
  m.writeFile('C', "ADIR/INNER.TXT", "i");
  // ADIR, a sub-directory, is entry 1; then a pattern that finds nothing.
  RunShell(m, "<F10><Del><Del><Del><Del>*.NONE<Enter>");
  EXPECT_EQ(ListCell(1), Cell(kPlaceholder));
  EXPECT_FALSE(varnok::SelectedIsSubDirectory());
  EXPECT_EQ(varnok::SelectedEntry().Attribute, 0);
}

// One file above the limit of 255 cuts the list to a single entry, not to the first 255.
TEST(ListEntries, MoreThan255ShowsOnlyTheFirst) {
  ListMachine lm(256);
  RunShell(lm.m, "");
  EXPECT_EQ(varnok::EntryCount, 1);
  EXPECT_EQ(ListCell(1), Cell("F0001.TXT"));
  EXPECT_EQ(ListCell(2), Cell("IRECTORY!"));  // the rest of the message
  EXPECT_EQ(ListCell(3), std::string(15, ' '));
  EXPECT_EQ(StatusText(), "1-1 OF 1 Pattern:\"*.TXT\"");
}

TEST(ListEntries, Exactly255AreAllListed) {
  ListMachine lm(255);
  RunShell(lm.m, "<End>");
  EXPECT_EQ(varnok::EntryCount, 255);
  // The last page starts at entry 226, so entry 255 is in slot 30.
  EXPECT_EQ(ListCell(30), Cell("F0255.TXT"));
}

// The only match is the volume label, which goes to VolumeLabel and not into the table. The count
// is then 0 and no placeholder is drawn, unlike a search that matches nothing, where the count is
// 1.
TEST(ListEntries, LabelOnlySearchListsNothing) {
  TestMachine m({Drive('C', "fixed", "WORKDISK")});
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig("WORKDISK"));
  RunShell(m, "");
  EXPECT_EQ(varnok::EntryCount, 0);
  EXPECT_EQ(varnok::SelectedIndex, 0);
  EXPECT_EQ(varnok::VolumeLabel, "WORKDISK");
  EXPECT_EQ(StatusText(), "1-0 OF 0 Pattern:\"WORKDISK\"");
  // Nothing drawn: the first read leaves "Reading..." where it was written.
  EXPECT_EQ(ListCell(1), Cell("Reading..."));
  // Slot 1 still holds the message, so this loop starts at 2; after the re-read below, slot 1 must
  // be blank too.
  for (int slot = 2; slot <= 75; ++slot) EXPECT_EQ(ListCell(slot), std::string(15, ' ')) << slot;
  RunShell(m, " ");
  for (int slot = 1; slot <= 75; ++slot) EXPECT_EQ(ListCell(slot), std::string(15, ' ')) << slot;
  EXPECT_EQ(StatusText(), "1-0 OF 0 Pattern:\"WORKDISK\"");
  // Nothing to select: the arrows keep index 0, and the selected entry is
  // the placeholder, never a stale entry.
  RunShell(m, "<Right><Down>");
  EXPECT_EQ(varnok::SelectedIndex, 0);
  EXPECT_TRUE(HighlightedSlots().empty());
  EXPECT_EQ(varnok::SelectedEntry().Name, kPlaceholder);
  EXPECT_FALSE(varnok::SelectedIsSubDirectory());
  // End on the empty list stays on the first page.
  RunShell(m, "<End>");
  EXPECT_EQ(StatusText(), "1-0 OF 0 Pattern:\"WORKDISK\"");
  EXPECT_EQ(varnok::SelectedIndex, 0);
}

TEST(ListModes, F6F7F8ChooseWhatIsListed) {
  TestMachine m({Drive('C', "fixed", "WORKDISK")});
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  m.writeFile('C', "HIDDEN.SYS", "h");
  m.writeFile('C', "PLAIN.TXT", "p");
  // X is there only to give C: the sub-directory SUB.
  m.writeFile('C', "SUB/X", "");
  // Stops the test on failure: without these attributes HIDDEN.SYS would be an ordinary file, and
  // the F6 and F7 rows would mean nothing.
  ASSERT_EQ(pcside::dos::setAttributes("C:\\HIDDEN.SYS", pcside::dos::kHidden | pcside::dos::kSystem), 0);
  struct Case {
    const char* keys;
    std::vector<std::string> names;
    const char* status;
    const char* label;
  } cases[] = {
      {"", {"HIDDEN.SYS", "PLAIN.TXT", kMarker + "SUB", "VARNOKSW.CFG"}, "1-4 OF 4 Pattern:\"*.*\"", "WORKDISK"},
      {"<F6>", {"PLAIN.TXT", "VARNOKSW.CFG"}, "Regular Files ONLY!", ""},
      {"<F7>", {"PLAIN.TXT", kMarker + "SUB", "VARNOKSW.CFG"}, "Regular Files/SubDirectories.", ""},
      {"<F6><F8>", {"HIDDEN.SYS", "PLAIN.TXT", kMarker + "SUB", "VARNOKSW.CFG"}, "ALL Files/SubDirectories.",
       "WORKDISK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RunShell(m, c.keys);
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(ListCell(static_cast<int>(i) + 1), Cell(c.names[i]));
    // Names alone would not show an extra entry; the slot after the last one must be empty.
    EXPECT_EQ(ListCell(static_cast<int>(c.names.size()) + 1), std::string(15, ' '));
    EXPECT_EQ(StatusText(), c.status);
    EXPECT_EQ(varnok::VolumeLabel, c.label);
    EXPECT_EQ(varnok::EntryCount, static_cast<int>(c.names.size()));
  }
}

// An empty label adds no characters after "VOL: ", so the eight letters of WORKDISK stay on the
// screen although VolumeLabel is already empty.
TEST(ListModes, F6WritesTheEmptyLabelOverTheOldOne) {
  TestMachine m({Drive('C', "fixed", "WORKDISK")});
  m.writeFile('C', "VARNOKSW.CFG", StandardConfig());
  RunShell(m, "");
  EXPECT_EQ(screenText(26, 18, 13), "VOL: WORKDISK");
  RunShell(m, "<F6>");
  // "VOL: " again, the old label still behind it.
  EXPECT_EQ(screenText(26, 18, 13), "VOL: WORKDISK");
  EXPECT_EQ(varnok::VolumeLabel, "");
}

}  // namespace
