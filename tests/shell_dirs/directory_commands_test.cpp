// The directory commands: changing directory (G, RETURN, -, =, \) with the
// previous-directory rules, Make (K), Remove (O) and the file pattern (F10).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dirs_fixture.h"
#include "pcside/dos/dos.h"
#include "shell/commands/directory_change.h"
#include "shell/shell_fixture.h"
#include "shell/state.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using dirstest::DosCurrentPath;
using shelltest::Cell;
using shelltest::Drive;
using shelltest::ListCell;
using shelltest::RunShell;
using shelltest::StandardConfig;
using shelltest::StatusText;
using testsupport::screenAttributes;
using testsupport::screenText;
using testsupport::TestMachine;

// Directory entries carry this two-cell prefix in the list; files are listed without it.
const std::string kMarker = "\x19 ";

// C:\WORK lists: 1 ".", 2 "..", 3 EMPTY, 4 NOTES.TXT, 5 PROGRAMS.O (the cut
// name of PROGRAMS.OLD), 6 SUB, 7 VARNOKSW.CFG. E: is a RAM disk, A: a floppy
// drive without a diskette.
struct WorkMachine {
  TestMachine m{{Drive('A', "floppy", "", "", false), Drive('C', "fixed"), Drive('E', "ram")}};
  explicit WorkMachine(const std::string& pattern = "*.*") {
    // The shell is started in all three folders by one test or another, so each has its own
    // configuration. The file is also a list entry, which is why SUB counts 4 (".", "..",
    // INNER.TXT, VARNOKSW.CFG) and the root 2.
    for (const char* folder : {"", "WORK/", "WORK/SUB/"}) m.writeFile('C', std::string(folder) + "VARNOKSW.CFG", StandardConfig(pattern));
    m.writeFile('C', "WORK/NOTES.TXT", "notes");
    m.writeFile('C', "WORK/SUB/INNER.TXT", "inner");
    fs::create_directories(m.drive('C') + "/WORK/EMPTY");
    // With the marker in front, the 12-character name is cut to 10 in the list. This gives the
    // tests a real, empty folder whose listed name does not exist on the disk.
    fs::create_directories(m.drive('C') + "/WORK/PROGRAMS.OLD");
    m.writeFile('E', "DATA/X.DAT", "x");
  }
  // Looks at the host folder behind C:, past DOS and the shell. An empty path means the root of
  // the drive.
  bool hostFolder(const std::string& path) const { return fs::is_directory(m.drive('C') + "/" + path); }
};

// Moves the bar from slot 1 to slot n.
std::string select(int slot) {
  // Slots count from 1, so select(1) sends no key and select(6) sends five moves to the right.
  std::string keys;
  for (int i = 1; i < slot; ++i) keys += "<Right>";
  return keys;
}

struct ChangeCase {
  const char* what;
  const char* start;
  // Owns its text because select() returns a temporary, which a char pointer would outlive.
  std::string keys;
  const char* pathAfter;
  const char* status;
  // The value is "\" until a change has succeeded; from then on it is the full path that was left
  // last.
  const char* previous;
  const char* infoLine;  // row 18 from column 2
};

class DirectoryChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(DirectoryChange, PathListInfoLineAndPreviousDirectory) {
  const ChangeCase& c = GetParam();
  WorkMachine wm;
  RunShell(wm.m, c.keys, c.start);
  EXPECT_EQ(DosCurrentPath(), c.pathAfter);
  EXPECT_EQ(StatusText(), c.status);
  EXPECT_EQ(varnok::PreviousDirectory, c.previous);
  std::string infoLine = c.infoLine;
  // Padding to 20 cells makes letters left over from a longer directory name fail the comparison:
  // "DR: C DIR: SUB" is followed by 6 blanks.
  infoLine.resize(20, ' ');
  EXPECT_EQ(screenText(2, 18, 20), infoLine);
}

const char* kRootInfo = "DR: C DIR: <<ROOT>>";

INSTANTIATE_TEST_SUITE_P(
    Dirs, DirectoryChange,
    ::testing::Values(
        ChangeCase{"G into a sub-directory", "C:\\WORK", select(6) + "G", "C:\\WORK\\SUB", "1-4 OF 4 Pattern:\"*.*\"",
                   "C:\\WORK", "DR: C DIR: SUB"},
        ChangeCase{"RETURN into a sub-directory", "C:\\WORK", select(6) + "<Enter>", "C:\\WORK\\SUB",
                   "1-4 OF 4 Pattern:\"*.*\"", "C:\\WORK", "DR: C DIR: SUB"},
        ChangeCase{"RETURN on .. goes up like -", "C:\\WORK", select(2) + "<Enter>", "C:\\", "1-2 OF 2 Pattern:\"*.*\"",
                   "C:\\WORK", kRootInfo},
        ChangeCase{"- to the parent", "C:\\WORK\\SUB", "-", "C:\\WORK", "1-7 OF 7 Pattern:\"*.*\"", "C:\\WORK\\SUB",
                   "DR: C DIR: WORK"},
        ChangeCase{"- in the root is refused", "C:\\", "-", "C:\\", "Path NOT Changed.", "\\", kRootInfo},
        ChangeCase{"\\ to the root", "C:\\WORK\\SUB", "\\", "C:\\", "1-2 OF 2 Pattern:\"*.*\"", "C:\\WORK\\SUB", kRootInfo},
        ChangeCase{"G on . stays, and DOS accepted it", "C:\\WORK", "G", "C:\\WORK", "1-7 OF 7 Pattern:\"*.*\"", "C:\\WORK",
                   "DR: C DIR: WORK"},
        ChangeCase{"= right after start-up: the root", "C:\\WORK", "=", "C:\\", "1-2 OF 2 Pattern:\"*.*\"", "C:\\WORK",
                   kRootInfo},
        ChangeCase{"= twice: back where it was first pressed", "C:\\WORK", "==", "C:\\WORK", "1-7 OF 7 Pattern:\"*.*\"",
                   "C:\\", "DR: C DIR: WORK"},
        ChangeCase{"= after an ALT drive change: drive and directory", "C:\\WORK", "<Alt-E>=", "C:\\WORK",
                   "1-7 OF 7 Pattern:\"*.*\"", "E:\\", "DR: C DIR: WORK"},
        ChangeCase{"= to another drive", "C:\\WORK", select(6) + "G<Alt-E>=", "C:\\WORK\\SUB",
                   "1-4 OF 4 Pattern:\"*.*\"", "E:\\", "DR: C DIR: SUB"},
        ChangeCase{"a failed change keeps the previous directory", "C:\\WORK", "\\-", "C:\\", "Path NOT Changed.",
                   "C:\\WORK", kRootInfo},
        ChangeCase{"a failed drive change keeps it too", "C:\\WORK", "-<Alt-D>", "C:\\", "Possible Problem With Drive D:",
                   "C:\\WORK", kRootInfo},
        ChangeCase{"G on a cut name asks DOS for the cut name", "C:\\WORK", select(5) + "G", "C:\\WORK",
                   "Path NOT Changed.", "\\", "DR: C DIR: WORK"},
        ChangeCase{"G on a file", "C:\\WORK", select(4) + "G", "C:\\WORK", "Sub-Directory NOT Selected...", "\\",
                   "DR: C DIR: WORK"}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return "Case" + std::to_string(info.index); });

// GoogleTest registers the parameterised suite as Dirs/DirectoryChange, so a plain TEST can use
// the same suite name without mixing fixtures.
TEST(DirectoryChange, ListAndInfoLineShowTheNewDirectory) {
  WorkMachine wm;
  RunShell(wm.m, select(6) + "G", "C:\\WORK");
  EXPECT_EQ(ListCell(1), Cell(kMarker + "."));
  EXPECT_EQ(ListCell(2), Cell(kMarker + ".."));
  EXPECT_EQ(ListCell(3), Cell("INNER.TXT"));
  EXPECT_EQ(ListCell(4), Cell("VARNOKSW.CFG"));
  // C:\WORK filled seven slots, so an empty fifth one shows that the longer old list was wiped.
  EXPECT_EQ(ListCell(5), Cell(""));
  // The blanks matter: "WORK" is one letter longer than "SUB", and its K would otherwise remain.
  EXPECT_EQ(screenText(2, 18, 16), "DR: C DIR: SUB  ");
}

TEST(DirectoryChange, RefusalsOnTheEmptyListPlaceholder) {
  struct Case {
    const char* keys;
    const char* status;
  } cases[] = {
      {"G", "Sub-Directory NOT Selected..."},
      {"O", "No Sub-Directory Selected..."},
      {"<Enter>", "Invalid Operation..."},  // not a directory: the file information screen's guard
  };
  // No name matches this pattern, so slot 1 holds the placeholder, which the commands must not
  // take for a directory. One machine serves all the cases because none of them changes the disk.
  WorkMachine wm("*.XYZ");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    RunShell(wm.m, c.keys, "C:\\WORK");
    EXPECT_EQ(StatusText(), c.status);
    EXPECT_EQ(ListCell(1), Cell("\x01 NO FILES \x01"));
    EXPECT_EQ(DosCurrentPath(), "C:\\WORK");
  }
}

TEST(DirectoryChange, GAndOOnTheSameFileGiveTwoTexts) {
  WorkMachine wm;
  RunShell(wm.m, select(4) + "G", "C:\\WORK");
  EXPECT_EQ(StatusText(), "Sub-Directory NOT Selected...");
  RunShell(wm.m, select(4) + "O", "C:\\WORK");
  EXPECT_EQ(StatusText(), "No Sub-Directory Selected...");
}

TEST(EnterDirectory, ARefusedChangeOnAnotherDriveLeavesTheCurrentDrive) {
  WorkMachine wm;
  pcside::dos::selectDrive(2);
  pcside::dos::changeDirectory("C:\\WORK");
  // A: already fails at the drive, whereas E:\NOWHERE fails at the directory on a drive that can
  // be reached. Either way DOS must be back in C:\WORK afterwards, with the drive restored as well
  // as the path.
  EXPECT_FALSE(varnok::EnterDirectory("A:\\"));  // no diskette
  EXPECT_EQ(DosCurrentPath(), "C:\\WORK");
  EXPECT_FALSE(varnok::EnterDirectory("E:\\NOWHERE"));
  EXPECT_EQ(DosCurrentPath(), "C:\\WORK");
  EXPECT_TRUE(varnok::EnterDirectory("e:\\DATA"));
  EXPECT_EQ(DosCurrentPath(), "E:\\DATA");
}

// ---- Make -----------------------------------------------------------------

TEST(MakeDirectory, AsksInTheInputBox) {
  WorkMachine wm;
  // No key ends the field, so the script runs out while the box is still open and can be read from
  // the screen.
  RunShell(wm.m, "K", "C:\\WORK");
  EXPECT_EQ(screenText(55, 20, 16), "\xB4Make Directory\xC3");
  EXPECT_EQ(screenText(52, 21, 25), std::string(25, '_'));
  EXPECT_EQ(screenAttributes(52, 21, 2), "0E0E");
  EXPECT_EQ(StatusText(), "Getting Input...");
}

struct MakeCase {
  const char* typed;
  const char* status;
  const char* createdFolder;  // below C:, "" when nothing may be created
};

class MakeDirectory : public ::testing::TestWithParam<MakeCase> {};

TEST_P(MakeDirectory, CreatesOrRefuses) {
  const MakeCase& c = GetParam();
  WorkMachine wm;
  // Counts everything under the machine's folder and not just WORK, so a directory made in an
  // unexpected place, as "..\..\OUTSIDE" might do, is noticed too.
  const auto before = std::distance(fs::recursive_directory_iterator(wm.m.folder()), fs::recursive_directory_iterator());
  RunShell(wm.m, std::string("K") + c.typed + "<Enter>", "C:\\WORK");
  EXPECT_EQ(StatusText(), c.status);
  const auto after = std::distance(fs::recursive_directory_iterator(wm.m.folder()), fs::recursive_directory_iterator());
  if (*c.createdFolder) {
    EXPECT_TRUE(wm.hostFolder(c.createdFolder));
    // Exactly one new entry: neither a second folder nor a stray file may come with it.
    EXPECT_EQ(after, before + 1);
  } else {
    EXPECT_EQ(after, before) << "nothing may be created";
  }
  EXPECT_EQ(screenText(51, 20, 28), std::string(28, ' ')) << "box removed";
}

// C:\WORK starts with 7 entries, so NEWDIR makes 8, while SUB\DEEPER leaves 7 because it appears
// one level down. Lower case is turned into upper case, both for the new name and when looking for
// an existing one. Blanks alone count as no input. A path that climbs above the root or has a
// missing parent is refused by the same message as a wildcard.
INSTANTIATE_TEST_SUITE_P(
    Dirs, MakeDirectory,
    ::testing::Values(MakeCase{"NEWDIR", "1-8 OF 8 Pattern:\"*.*\"", "WORK/NEWDIR"},
                      MakeCase{"newdir", "1-8 OF 8 Pattern:\"*.*\"", "WORK/NEWDIR"},
                      MakeCase{"SUB\\DEEPER", "1-7 OF 7 Pattern:\"*.*\"", "WORK/SUB/DEEPER"},
                      MakeCase{"NOTES.TXT", "Destination Already Exists.", ""},
                      MakeCase{"notes.txt", "Destination Already Exists.", ""},
                      MakeCase{"SUB", "Destination Already Exists.", ""},
                      MakeCase{"", "Make Directory Stopped By User.", ""},
                      MakeCase{"   ", "Make Directory Stopped By User.", ""},
                      MakeCase{"A*B", "Directory NOT Created.", ""},
                      MakeCase{"..\\..\\OUTSIDE", "Directory NOT Created.", ""},
                      MakeCase{"NO\\SUCH\\PLACE", "Directory NOT Created.", ""}),
    [](const ::testing::TestParamInfo<MakeCase>& info) { return "Case" + std::to_string(info.index); });

TEST(MakeDirectory, TheNewDirectoryIsListed) {
  WorkMachine wm;
  RunShell(wm.m, "KNEWDIR<Enter>", "C:\\WORK");
  // The list is in name order, so NEWDIR comes between EMPTY and NOTES.TXT.
  EXPECT_EQ(ListCell(4), Cell(kMarker + "NEWDIR"));
}

// ---- Remove ---------------------------------------------------------------

struct RemoveCase {
  int slot;
  const char* status;
  const char* folder;  // below C:
  bool removed;
};

class RemoveDirectory : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveDirectory, RemovesOnlyAnEmptySubDirectory) {
  const RemoveCase& c = GetParam();
  WorkMachine wm;
  RunShell(wm.m, select(c.slot) + "O", "C:\\WORK");
  EXPECT_EQ(StatusText(), c.status);
  // Works in both directions: a removed folder must be gone from the host, and a refused one must
  // still be there.
  EXPECT_EQ(wm.hostFolder(c.folder), !c.removed);
  EXPECT_EQ(DosCurrentPath(), "C:\\WORK");
}

INSTANTIATE_TEST_SUITE_P(Dirs, RemoveDirectory,
                         ::testing::Values(RemoveCase{3, "1-6 OF 6 Pattern:\"*.*\"", "WORK/EMPTY", true},
                                           RemoveCase{6, "Directory NOT Removed.", "WORK/SUB", false},
                                           RemoveCase{1, "Directory NOT Removed.", "WORK", false},
                                           RemoveCase{2, "Directory NOT Removed.", "", false},
                                           RemoveCase{5, "Directory NOT Removed.", "WORK/PROGRAMS.OLD", false},
                                           RemoveCase{4, "No Sub-Directory Selected...", "WORK", false}));

TEST(RemoveDirectory, TheListIsReadAgain) {
  WorkMachine wm;
  RunShell(wm.m, select(3) + "O", "C:\\WORK");
  // NOTES.TXT moves up from slot 4 to the place of EMPTY, and the last of the seven slots falls
  // empty.
  EXPECT_EQ(ListCell(3), Cell("NOTES.TXT"));
  EXPECT_EQ(ListCell(7), Cell(""));
}

// ---- New file pattern (F10) ---------------------------------------------

TEST(NewFilePattern, TheFieldStartsWithTheCurrentPattern) {
  WorkMachine wm("*.CFG");
  RunShell(wm.m, "<F10>", "C:\\WORK");
  EXPECT_EQ(screenText(54, 20, 18), "\xB4New Pattern Spec\xC3");
  EXPECT_EQ(screenText(52, 21, 25), "*.CFG" + std::string(20, '_'));
  EXPECT_EQ(screenAttributes(52, 21, 5), "0E0E0E0E0E");
  EXPECT_EQ(StatusText(), "Getting Input...");
}

struct PatternCase {
  const char* typed;  // after the current "*.*" was deleted
  const char* end;    // the key that ends the field
  const char* status;
  const char* pattern;
  const char* firstCell;
};

class NewFilePattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(NewFilePattern, SetsThePatternAndReadsTheList) {
  const PatternCase& c = GetParam();
  WorkMachine wm;
  // Three deletions clear the "*.*" that the field starts with, so the typed text stands alone.
  RunShell(wm.m, std::string("<F10><Del><Del><Del>") + c.typed + c.end, "C:\\WORK");
  EXPECT_EQ(StatusText(), c.status);
  EXPECT_EQ(varnok::FilePattern, c.pattern);
  EXPECT_EQ(ListCell(1), Cell(c.firstCell));
  EXPECT_EQ(screenText(51, 21, 28), std::string(28, ' ')) << "box removed";
}

INSTANTIATE_TEST_SUITE_P(
    Dirs, NewFilePattern,
    ::testing::Values(
        PatternCase{"*.TXT", "<Enter>", "1-1 OF 1 Pattern:\"*.TXT\"", "*.TXT", "NOTES.TXT"},
        PatternCase{"NOTES???.TXT", "<Enter>", "1-1 OF 1 Pattern:\"NOTES???.TXT\"", "NOTES???.TXT", "NOTES.TXT"},
        PatternCase{"ABCDEFGH.TXTX", "<Enter>", "Invalid File Specification.", "*.*", "\x19 ."},
        PatternCase{"", "<Enter>", "1-7 OF 7 Pattern:\"*.*\"", "*.*", "\x19 ."},
        PatternCase{"N*.*", "<Esc>", "1-1 OF 1 Pattern:\"N*.*\"", "N*.*", "NOTES.TXT"},
        PatternCase{"*.CFG", "<Tab>", "1-1 OF 1 Pattern:\"*.CFG\"", "*.CFG", "VARNOKSW.CFG"},
        PatternCase{"SUB\\*.*", "<Enter>", "1-4 OF 4 Pattern:\"SUB\\*.*\"", "SUB\\*.*", "\x19 ."},
        PatternCase{"*.NONE", "<Enter>", "1-1 OF 1 Pattern:\"*.NONE\"", "*.NONE", "\x01 NO FILES \x01"}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
