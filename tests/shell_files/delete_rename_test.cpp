// Delete and Rename: the confirmation and the name box, what they refuse,
// and the files on disk afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files_fixture.h"
#include "pcside/dos/dos.h"
#include "shell/shell_fixture.h"

namespace {

using filestest::FilesMachine;
using shelltest::Cell;
using shelltest::ListCell;
using shelltest::StatusText;

// The screen is taken after the command key and before the answer, so it shows the question while
// the file is still there. The checks after it cover the result of the y.
TEST(Delete, ConfirmationBoxThenTheFileIsGone) {
  FilesMachine fm;
  fm.file("LETTER.TXT", "letter");
  shelltest::ShellRun run = fm.run(fm.select("LETTER.TXT") + "l<dump:box.txt>y");
  EXPECT_EQ(run.exitCode, 124);
  testsupport::Dump box = fm.dump("box.txt");
  ASSERT_TRUE(box.valid);
  EXPECT_EQ(box.text(55, 20, 16), "┤Confirm Delete├");
  EXPECT_EQ(box.text(52, 21, 25), "   Delete File: [y/N]?   ");
  EXPECT_EQ(box.text(1, 25, 36), "Getting [y/N] Response...           ");
  EXPECT_FALSE(fm.exists("LETTER.TXT"));
  EXPECT_EQ(StatusText(), "File Deleted.");
  EXPECT_TRUE(filestest::PopupAreaIsBlankPanel());
  // LETTER.TXT was the first entry, so the configuration takes its place once the list is read
  // again.
  EXPECT_EQ(ListCell(1), Cell("VARNOKSW.CFG"));
}

// The parameter is key-script text sent after the command key, so a case can be one key or
// several.
class DeleteDeclined : public ::testing::TestWithParam<const char*> {};

TEST_P(DeleteDeclined, StoppedAndKept) {
  FilesMachine fm;
  fm.file("LETTER.TXT", "letter");
  shelltest::ShellRun run = fm.run(fm.select("LETTER.TXT") + "L" + GetParam());
  EXPECT_EQ(run.exitCode, 124) << GetParam();
  EXPECT_EQ(StatusText(), "Delete Stopped By User.") << GetParam();
  EXPECT_EQ(fm.content("LETTER.TXT"), "letter") << GetParam();
  EXPECT_TRUE(filestest::PopupAreaIsBlankPanel()) << GetParam();
}

// Enter takes the default of [y/N], which is no. In "x<Esc>" the x does not answer the question,
// so the box stays until Esc declines it.
INSTANTIATE_TEST_SUITE_P(FileCommands, DeleteDeclined, ::testing::Values("n", "N", "<Enter>", "<Esc>", "x<Esc>"));

TEST(Delete, ReadOnlyFileIsKeptAndTheRefusalShown) {
  FilesMachine fm;
  fm.file("LETTER.TXT", "letter");
  // The attribute makes DOS refuse the deletion. The question is still asked and answered with y
  // first, so this status differs from that of a declined Delete.
  ASSERT_EQ(pcside::dos::setAttributes("C:\\LETTER.TXT", pcside::dos::kReadOnly), 0);
  fm.run(fm.select("LETTER.TXT") + "ly");
  EXPECT_EQ(StatusText(), "Delete Failed: Access Denied.");
  EXPECT_EQ(fm.content("LETTER.TXT"), "letter");
  EXPECT_EQ(ListCell(1), Cell("LETTER.TXT"));
}

TEST(Rename, NewNameOnDiskAndInTheList) {
  FilesMachine fm;
  fm.file("LETTER.TXT", "letter");
  // The name is typed in lower case and expected as ANSWER.TXT, both on the disk and in the list.
  shelltest::ShellRun run = fm.run(fm.select("LETTER.TXT") + "n<dump:box.txt>answer.txt<Enter>");
  EXPECT_EQ(run.exitCode, 124);
  testsupport::Dump box = fm.dump("box.txt");
  ASSERT_TRUE(box.valid);
  EXPECT_EQ(box.text(58, 20, 10), "┤New Name├");
  EXPECT_EQ(box.text(52, 21, 25), std::string(25, '_'));
  EXPECT_EQ(StatusText(), "File Renamed.");
  EXPECT_FALSE(fm.exists("LETTER.TXT"));
  EXPECT_EQ(fm.content("ANSWER.TXT"), "letter");
  EXPECT_EQ(ListCell(1), Cell("ANSWER.TXT"));
}

// The typed text includes its closing key, unlike in the Copy and Move cases, so that a box left
// with Esc can be tested beside one ended with Enter.
struct RenameCase {
  const char* typed;
  const char* status;
};

class RenameRefused : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenameRefused, NothingChanges) {
  const RenameCase& c = GetParam();
  FilesMachine fm;
  fm.file("LETTER.TXT", "letter");
  fm.file("OTHER.TXT", "other");
  // DOCS is there for the case that types its name: a directory blocks a new name just as a file
  // does.
  std::filesystem::create_directories(fm.m.drive('C') + "/DOCS");
  const auto before = fm.tree();
  fm.run(fm.select("LETTER.TXT") + "n" + c.typed);
  EXPECT_EQ(StatusText(), c.status) << c.typed;
  EXPECT_EQ(fm.tree(), before) << c.typed;
  // A rename cannot cross drives. An empty A: shows that "A:NEW.TXT" was refused and not carried
  // out as a copy.
  EXPECT_TRUE(fm.tree('A').empty()) << c.typed;
  EXPECT_EQ(fm.content("LETTER.TXT"), "letter");
  EXPECT_EQ(fm.content("OTHER.TXT"), "other");
}

// "letter.txt" is the file's own name, which counts as an existing destination too.
// "\NODIR\NEW.TXT" fails because its directory is missing, whereas a path through an existing
// directory is accepted.
INSTANTIATE_TEST_SUITE_P(
    FileCommands, RenameRefused,
    ::testing::Values(RenameCase{"OTHER.TXT<Enter>", "Destination Already Exists."},
                      // DOS names are case-blind
                      RenameCase{"other.txt<Enter>", "Destination Already Exists."},
                      RenameCase{"letter.txt<Enter>", "Destination Already Exists."},
                      RenameCase{"DOCS<Enter>", "Destination Already Exists."},
                      RenameCase{"<Enter>", "Rename Stopped By User."},
                      RenameCase{"<Esc>", "Rename Stopped By User."},
                      RenameCase{"A:NEW.TXT<Enter>", "Rename Failed: Not Same Drive."},
                      RenameCase{"NEW|.TXT<Enter>", "Rename Failed: Bad Path Or Name."},
                      RenameCase{"\\NODIR\\NEW.TXT<Enter>", "Rename Failed: Bad Path Or Name."}));

TEST(Rename, IntoASubDirectoryOfTheSameDrive) {
  FilesMachine fm;
  fm.file("LETTER.TXT", "letter");
  std::filesystem::create_directories(fm.m.drive('C') + "/DOCS");
  // The path is relative to the root of C:, where the shell runs. Renaming to a name in another
  // directory of the same drive moves the file there, so it must be gone from the root.
  fm.run(fm.select("LETTER.TXT") + "nDOCS\\KEPT.TXT<Enter>");
  EXPECT_EQ(StatusText(), "File Renamed.");
  EXPECT_EQ(fm.content("DOCS/KEPT.TXT"), "letter");
  EXPECT_FALSE(fm.exists("LETTER.TXT"));
}

}  // namespace
