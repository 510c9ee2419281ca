// Backup: NAME.BAK beside the file, never over an existing file.
#include <gtest/gtest.h>

#include <string>

#include "files_fixture.h"
#include "shell/shell_fixture.h"

namespace {

using filestest::FilesMachine;
using shelltest::Cell;
using shelltest::ListCell;
using shelltest::StatusText;

// The extension is replaced, not appended: A.B gives A.BAK, and README, which has none, gains one.
struct BackupCase {
  const char* file;
  const char* backup;
};

class BackupName : public ::testing::TestWithParam<BackupCase> {};

TEST_P(BackupName, CopyBesideTheFile) {
  const BackupCase& c = GetParam();
  FilesMachine fm;
  fm.file(c.file, "contents\r\n");
  shelltest::ShellRun run = fm.run(fm.select(c.file) + "b");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(fm.content(c.backup), "contents\r\n") << c.file;
  EXPECT_EQ(fm.content(c.file), "contents\r\n") << c.file;
  EXPECT_EQ(StatusText(), std::string("Backup Made: ") + c.backup) << c.file;
  EXPECT_TRUE(filestest::PopupAreaIsBlankPanel()) << c.file << ": Backup asks nothing";
  // The list is re-read: the backup stands in it.
  bool listed = false;
  // At most three files are on the disk (the configuration, the file and its backup), so four
  // slots cover the list. The loop accepts the backup in any of them because its place depends on
  // the DOS search order.
  for (int slot = 1; slot <= 4; ++slot) listed |= ListCell(slot) == Cell(c.backup);
  EXPECT_TRUE(listed) << c.backup;
}

INSTANTIATE_TEST_SUITE_P(FileCommands, BackupName,
                         ::testing::Values(BackupCase{"LETTER.TXT", "LETTER.BAK"}, BackupCase{"README", "README.BAK"},
                                           BackupCase{"A.B", "A.BAK"}));

struct BackupRefusal {
  const char* selected;
  const char* status;
};

class BackupRefused : public ::testing::TestWithParam<BackupRefusal> {};

TEST_P(BackupRefused, NothingIsWrittenOver) {
  const BackupRefusal& c = GetParam();
  FilesMachine fm;
  fm.file("LETTER.TXT", "new letter");
  fm.file("LETTER.BAK", "old backup");
  fm.file("OLD.BAK", "a backup");
  // The tree holds names without contents, so it shows that nothing was added or removed; an
  // overwritten backup shows up in the two content checks below.
  const auto before = fm.tree();
  fm.run(fm.select(c.selected) + "b");
  EXPECT_EQ(StatusText(), c.status) << c.selected;
  EXPECT_EQ(fm.tree(), before) << c.selected;
  EXPECT_EQ(fm.content("LETTER.BAK"), "old backup");
  EXPECT_EQ(fm.content("OLD.BAK"), "a backup");
}

// OLD.BAK would be backed up as OLD.BAK, so there the selected file is itself the existing
// destination. LETTER.TXT meets a separate LETTER.BAK.
INSTANTIATE_TEST_SUITE_P(FileCommands, BackupRefused,
                         ::testing::Values(BackupRefusal{"LETTER.TXT", "Destination Already Exists."},
                                           BackupRefusal{"OLD.BAK", "Destination Already Exists."}));

TEST(Backup, WriteProtectedDiskIsReported) {
  FilesMachine fm({filestest::ReadOnlyDrive('G')});
  fm.file("VARNOKSW.CFG", shelltest::StandardConfig("*.*"), 'G');
  fm.file("LETTER.TXT", "letter", 'G');
  // The bar starts on the first entry, which has to be LETTER.TXT here, because select() searches
  // C: and cannot be used for G:.
  shelltest::ShellRun run = shelltest::RunShell(fm.m, "b", "G:\\");
  EXPECT_EQ(run.exitCode, 124);
  EXPECT_EQ(StatusText(), "Backup Failed: Write Protected.");
  // A refused backup must not leave an empty or partial file under the new name.
  EXPECT_FALSE(fm.exists("LETTER.BAK", 'G'));
}

}  // namespace
