// Copy and Move: the box, where the copy lands, what is refused, and what a
// failure leaves on the disk (never a truncated copy, never a lost source).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "files_fixture.h"
#include "pcside/dos/dos.h"
#include "shell/shell_fixture.h"
#include "support/host_files.h"

namespace {

using filestest::FilesMachine;
using shelltest::Cell;
using shelltest::ListCell;
using shelltest::StatusText;

// Bigger than any single read, with every byte value.
std::string bigContent(size_t size) {
  // Multiplying by 7, an odd number, steps through the 256 byte values; i / 251 adds one more
  // every 251 bytes, so the pattern does not line up with 256-byte blocks. Byte 0 is 0, while byte
  // 256 is (1792 + 1) & 0xFF = 1. A block lost, repeated or swapped at such a boundary therefore
  // changes the content.
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

void setModificationTime(const std::string& hostPath, int year, int month, int day, int hour, int minute,
                         int second) {
  // The first entry is the access time, which UTIME_OMIT leaves alone; the second is the
  // modification time the copy has to carry over.
  struct timespec times[2] = {{0, UTIME_OMIT}, {testsupport::localTime(year, month, day, hour, minute, second), 0}};
  utimensat(AT_FDCWD, hostPath.c_str(), times, 0);
}

TEST(Copy, CopiesEveryByteWithTheDateAndRereadsTheList) {
  FilesMachine fm;
  const std::string content = bigContent(100000);
  fm.file("LETTER.TXT", content);
  // An old date is needed: a copy that simply took the current time would otherwise be hard to
  // tell from one that kept the date. The seconds are even because DOS file times count in steps
  // of two.
  setModificationTime(fm.m.drive('C') + "/LETTER.TXT", 2001, 2, 3, 4, 5, 6);
  shelltest::ShellRun run = fm.run(fm.select("LETTER.TXT") + "c<dump:box.txt>NEW.TXT<Enter>");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(run.bells, 0u);

  testsupport::Dump box = fm.dump("box.txt");
  ASSERT_TRUE(box.valid);
  EXPECT_EQ(box.text(56, 20, 14), "┤Copy TO File├");
  // The input field is 25 underscores wide and still empty, since the dump comes before the first
  // typed character.
  EXPECT_EQ(box.text(52, 21, 25), std::string(25 * 1, '_'));
  EXPECT_EQ(box.text(1, 25, 36), "Getting Input...                    ");

  EXPECT_EQ(fm.content("NEW.TXT"), content);
  EXPECT_EQ(fm.content("LETTER.TXT"), content);
  // Both times are read back from the host and compared with each other, so the check does not
  // depend on how the date was converted.
  EXPECT_EQ(filestest::ModificationTime(fm.m.drive('C') + "/NEW.TXT"),
            filestest::ModificationTime(fm.m.drive('C') + "/LETTER.TXT"));
  EXPECT_EQ(StatusText(), "File Copied.");
  EXPECT_TRUE(filestest::PopupAreaIsBlankPanel());
  // The copy appears between the two older entries without another key, which shows that the list
  // was read again after the command.
  EXPECT_EQ(ListCell(1), Cell("LETTER.TXT"));
  EXPECT_EQ(ListCell(2), Cell("NEW.TXT"));
  EXPECT_EQ(ListCell(3), Cell("VARNOKSW.CFG"));
}

TEST(Move, MovesToAnotherDriveAndTheSourceLeavesTheList) {
  FilesMachine fm;
  const std::string content = bigContent(40000);
  fm.file("LETTER.TXT", content);
  // A bare drive is typed, so the file has to arrive on A: under its own name.
  shelltest::ShellRun run = fm.run(fm.select("LETTER.TXT") + "m<dump:box.txt>A:<Enter>");
  EXPECT_EQ(run.exitCode, 124);
  testsupport::Dump box = fm.dump("box.txt");
  ASSERT_TRUE(box.valid);
  EXPECT_EQ(box.text(56, 20, 14), "┤Move TO File├");
  EXPECT_EQ(fm.content("LETTER.TXT", 'A'), content);
  EXPECT_FALSE(fm.exists("LETTER.TXT"));
  EXPECT_EQ(StatusText(), "File Moved.");
  // With the source gone the configuration moves up to the first slot, and the second must be
  // empty rather than show a leftover entry.
  EXPECT_EQ(ListCell(1), Cell("VARNOKSW.CFG"));
  EXPECT_EQ(ListCell(2), Cell(""));
}

// The key alone chooses the title; an empty answer stops the command.
struct TitleCase {
  const char* key;
  const char* title;
  const char* stopped;
};

class CopyOrMoveTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(CopyOrMoveTitle, TitleAndEmptyAnswer) {
  const TitleCase& c = GetParam();
  FilesMachine fm;
  fm.file("LETTER.TXT", "x");
  const auto before = fm.tree();
  fm.run(fm.select("LETTER.TXT") + c.key + "<dump:box.txt><Enter>");
  testsupport::Dump box = fm.dump("box.txt");
  ASSERT_TRUE(box.valid);
  EXPECT_EQ(box.text(56, 20, 14), c.title) << c.key;
  EXPECT_EQ(StatusText(), c.stopped) << c.key;
  // An empty answer must end the command before it touches the disk, so the names on C: are the
  // same as before the run.
  EXPECT_EQ(fm.tree(), before) << c.key;
  EXPECT_TRUE(filestest::PopupAreaIsBlankPanel()) << c.key;
}

INSTANTIATE_TEST_SUITE_P(FileCommands, CopyOrMoveTitle,
                         ::testing::Values(TitleCase{"c", "┤Copy TO File├", "Copy Stopped By User."},
                                           TitleCase{"C", "┤Copy TO File├", "Copy Stopped By User."},
                                           TitleCase{"m", "┤Move TO File├", "Move Stopped By User."},
                                           TitleCase{"M", "┤Move TO File├", "Move Stopped By User."},
                                           // blanks name nothing either
                                           TitleCase{"c   ", "┤Copy TO File├", "Copy Stopped By User."}));

// Where the copy lands for a typed destination: a drive or a directory gets
// the file's own name; letter case does not matter; long names are cut.
struct DestinationCase {
  const char* key;
  const char* typed;
  char drive;
  const char* hostPath;
};

class CopyOrMoveDestination : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(CopyOrMoveDestination, LandsThere) {
  const DestinationCase& c = GetParam();
  FilesMachine fm;
  fm.file("LETTER.TXT", "Dear Sir,\r\n");
  // The directory has to exist before the run, because several cases name it as part of the
  // destination and the commands do not create directories.
  std::filesystem::create_directories(fm.m.drive('C') + "/DOCS");
  fm.run(fm.select("LETTER.TXT") + c.key + c.typed + "<Enter>");
  const bool move = std::string(c.key) == "m";
  EXPECT_EQ(StatusText(), move ? "File Moved." : "File Copied.") << c.typed;
  EXPECT_EQ(fm.content(c.hostPath, c.drive), "Dear Sir,\r\n") << c.typed;
  // One check serves both commands: the source must still be there after a Copy and must be gone
  // after a Move.
  EXPECT_EQ(fm.exists("LETTER.TXT"), !move) << c.typed;
}

// "\DOCS\" ends in a backslash, so the file's own name is added to it. In "longfilename.text" the
// name is cut to eight characters and the extension to three, which gives LONGFILE.TEX.
INSTANTIATE_TEST_SUITE_P(
    FileCommands, CopyOrMoveDestination,
    ::testing::Values(DestinationCase{"c", "A:", 'A', "LETTER.TXT"}, DestinationCase{"m", "a:", 'A', "LETTER.TXT"},
                      DestinationCase{"c", "\\DOCS\\", 'C', "DOCS/LETTER.TXT"},
                      DestinationCase{"m", "DOCS\\NEW.TXT", 'C', "DOCS/NEW.TXT"},
                      DestinationCase{"c", "c:\\docs\\new.txt", 'C', "DOCS/NEW.TXT"},
                      DestinationCase{"c", "longfilename.text", 'C', "LONGFILE.TEX"}));

// A destination that exists in any form is refused before anything is written.
struct RefusalCase {
  const char* key;
  const char* typed;
};

class DestinationExists : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DestinationExists, RefusedAndNothingChanges) {
  const RefusalCase& c = GetParam();
  FilesMachine fm;
  fm.file("LETTER.TXT", "letter");
  fm.file("OTHER.CFG", "other");
  std::filesystem::create_directories(fm.m.drive('C') + "/DOCS");
  const auto before = fm.tree();
  fm.run(fm.select("LETTER.TXT") + c.key + c.typed + "<Enter>");
  EXPECT_EQ(StatusText(), "Destination Already Exists.") << c.key << " " << c.typed;
  EXPECT_EQ(fm.tree(), before) << c.key << " " << c.typed;
  // The comparison of trees sees names alone, so the contents are read too: a destination that was
  // opened for writing and emptied would keep its name.
  EXPECT_EQ(fm.content("LETTER.TXT"), "letter");
  EXPECT_EQ(fm.content("OTHER.CFG"), "other");
  EXPECT_TRUE(fm.tree('A').empty());
}

// "*.CFG" is refused because it matches OTHER.CFG and VARNOKSW.CFG. "\DOCS" without a closing
// backslash names the directory itself and is refused, unlike "\DOCS\" in the cases above, which
// puts the file inside. "letter.txt" finds LETTER.TXT because DOS names ignore case.
INSTANTIATE_TEST_SUITE_P(FileCommands, DestinationExists,
                         ::testing::Values(RefusalCase{"c", "OTHER.CFG"}, RefusalCase{"c", "LETTER.TXT"},
                                           RefusalCase{"m", "letter.txt"}, RefusalCase{"m", "C:\\LETTER.TXT"},
                                           RefusalCase{"c", "*.CFG"}, RefusalCase{"m", "\\DOCS"},
                                           RefusalCase{"m", "C:"},  // the file's own name again
                                           // devices exist in every directory: a Move into NUL would lose the file
                                           RefusalCase{"m", "NUL"}, RefusalCase{"m", "PRN.TXT"},
                                           RefusalCase{"c", "CON"}));

// A failing copy reports why, leaves no part of the copy behind and keeps a
// Move's source.
struct FailureCase {
  const char* key;
  const char* typed;  // key-script text
  const char* status;
};

class CopyOrMoveFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CopyOrMoveFailure, ReportsAndLosesNothing) {
  const FailureCase& c = GetParam();
  // Each extra drive brings about one failure: B: is not ready, G: is write protected and E: has
  // 8K of room. The source of 20000 bytes is larger than the 8192 that E: can hold, so the copy
  // cannot be completed there.
  FilesMachine fm({shelltest::Drive('B', "floppy", "", "", false), filestest::ReadOnlyDrive('G'),
                   shelltest::Drive('E', "ram", "", "8K")});
  const std::string content = bigContent(20000);
  fm.file("LETTER.TXT", content);
  const auto before = fm.tree();
  shelltest::ShellRun run = fm.run(fm.select("LETTER.TXT") + c.key + c.typed + "<Enter>");
  EXPECT_EQ(run.exitCode, 124) << c.typed;
  EXPECT_EQ(StatusText(), c.status) << c.typed;
  EXPECT_EQ(fm.tree(), before) << c.typed;
  EXPECT_EQ(fm.content("LETTER.TXT"), content) << c.typed;
  // On E: the destination can be created before the space runs out, so an empty tree means the
  // unfinished file was removed again.
  EXPECT_TRUE(fm.tree('E').empty()) << c.typed << ": a partial copy stayed on the full disk";
  EXPECT_TRUE(fm.tree('G').empty()) << c.typed;
  // After a failed Move the source must still be in the list as well as on the disk.
  EXPECT_EQ(ListCell(1), Cell("LETTER.TXT")) << c.typed;
}

// A single "<" opens a key name such as <Enter> in the script, hence the doubled one in
// "A<<B.TXT". "NEW?.TXT" matches no file, so it fails as a bad name; a pattern with a match is
// reported as an existing destination instead. Q: is not among the drives of this machine.
INSTANTIATE_TEST_SUITE_P(
    FileCommands, CopyOrMoveFailure,
    ::testing::Values(FailureCase{"c", "E:", "Copy Failed: Disk Full."},
                      FailureCase{"m", "E:BIG.DAT", "Move Failed: Disk Full."},
                      FailureCase{"c", "B:", "Copy Failed: Drive Not Ready."},
                      FailureCase{"m", "B:", "Move Failed: Drive Not Ready."},
                      FailureCase{"c", "G:", "Copy Failed: Write Protected."},
                      FailureCase{"m", "G:X.TXT", "Move Failed: Write Protected."},
                      FailureCase{"c", "\\NODIR\\X.TXT", "Copy Failed: Bad Path Or Name."},
                      FailureCase{"m", "A<<B.TXT", "Move Failed: Bad Path Or Name."},
                      FailureCase{"m", "NEW?.TXT", "Move Failed: Bad Path Or Name."},
                      FailureCase{"c", "Q:X.TXT", "Copy Failed: Invalid Drive."}));

// A source that cannot be removed stays beside its copy; the message stays
// within the status line, so the next one leaves nothing of it behind.
TEST(Move, ASourceThatCannotGoIsCopiedAndKept) {
  {
    FilesMachine fm;
    fm.file("LETTER.TXT", "letter");
    // The attribute does not stop the file from being read, so the copy succeeds and the refusal
    // comes when the source is to be deleted.
    ASSERT_EQ(pcside::dos::setAttributes("C:\\LETTER.TXT", pcside::dos::kReadOnly), 0);
    fm.run(fm.select("LETTER.TXT") + "mA:<Enter>");
    EXPECT_EQ(StatusText(), "Source Kept: Access Denied.");
    EXPECT_EQ(fm.content("LETTER.TXT"), "letter");
    EXPECT_EQ(fm.content("LETTER.TXT", 'A'), "letter");
    EXPECT_EQ(ListCell(1), Cell("LETTER.TXT"));
  }
  FilesMachine fm({filestest::ReadOnlyDrive('G')});
  fm.file("VARNOKSW.CFG", shelltest::StandardConfig("*.*"), 'G');
  fm.file("LETTER.TXT", "letter", 'G');
  // This shell starts on G:, so the source is on the protected drive and the copy goes to C:,
  // which can be written. The first entry of G: is taken without arrow keys.
  shelltest::RunShell(fm.m, "mC:\\<Enter>", "G:\\");
  EXPECT_EQ(StatusText(), "Source Kept: Write Protected.");
  // The other tests read the status line as columns 1 to 36, so column 37 is the first cell a
  // message that is too long would spill into.
  EXPECT_EQ(testsupport::screenText(37, 25, 1), " ");
  EXPECT_EQ(fm.content("LETTER.TXT", 'G'), "letter");
  EXPECT_EQ(fm.content("LETTER.TXT"), "letter");
}

TEST(Copy, HostNameWithOddCharactersIsCopiedByItsDosName) {
  FilesMachine fm;
  fm.file("my notes (1).txt", "notes");
  std::string dosName;
  pcside::dos::SearchRecord r{};
  // The host name has blanks, brackets and more than eight characters, so the machine shows it to
  // DOS under another name. The test does not assume which: it takes the name the search returns
  // beside the configuration.
  for (int err = pcside::dos::findFirst("C:\\*.*", 63, r); err == 0; err = pcside::dos::findNext(r))
    if (r.name != "VARNOKSW.CFG") dosName = r.name;
  ASSERT_FALSE(dosName.empty());
  fm.run(fm.select(dosName) + "cCOPY.TXT<Enter>");
  EXPECT_EQ(StatusText(), "File Copied.");
  EXPECT_EQ(fm.content("COPY.TXT"), "notes");
  // The source must keep its host name, even though the shell knew the file by its DOS name alone.
  EXPECT_EQ(fm.content("my notes (1).txt"), "notes");
}

}  // namespace
