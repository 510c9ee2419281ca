// Every file command and viewer refuses an entry that is not an existing
// file, before asking anything or touching the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files_fixture.h"
#include "shell/shell_fixture.h"

namespace {

using filestest::FilesMachine;
using shelltest::Cell;
using shelltest::ListCell;
using shelltest::StatusText;

// Pairs one command key with the kind of entry the bar rests on; the suite sends the lower-case
// keys on a directory and the same letters in upper case on the placeholder.
struct GuardCase {
  const char* key;
  const char* selected;  // "directory" or "placeholder"
};

class GuardRefuses : public ::testing::TestWithParam<GuardCase> {};

TEST_P(GuardRefuses, InvalidOperationAndNothingAsked) {
  const GuardCase& c = GetParam();
  FilesMachine fm;
  fm.file("LETTER.TXT", "letter");
  std::filesystem::create_directories(fm.m.drive('C') + "/DOCS");
  std::string keys;
  if (std::string(c.selected) == "directory") {
    // The selection keys come first in the script, so the command key that follows acts on DOCS.
    // In the other branch keys stays empty and the command key is the first one sent.
    keys = fm.select("DOCS");
  } else {
    // LETTER.TXT does not match *.XYZ, which leaves the list with its NO FILES line while a real
    // file still lies on the disk.
    fm.file("VARNOKSW.CFG", shelltest::StandardConfig("*.XYZ"));
  }
  // Taken after the folder and the configuration are in place, so the later comparison shows just
  // what the shell run changed.
  const auto before = fm.tree();
  shelltest::ShellRun run = fm.run(keys + c.key);
  // The command key is the last of the script, so 124 means that the keys ran out with the shell
  // waiting for another.
  EXPECT_EQ(run.exitCode, 124) << c.key << " on the " << c.selected;
  EXPECT_EQ(StatusText(), "Invalid Operation...") << c.key << " on the " << c.selected;
  EXPECT_TRUE(filestest::PopupAreaIsBlankPanel()) << c.key << ": a box was drawn";
  EXPECT_EQ(fm.tree(), before) << c.key;
  EXPECT_EQ(fm.content("LETTER.TXT"), "letter");
  if (std::string(c.selected) == "directory")
    EXPECT_EQ(ListCell(1), Cell("\x19 DOCS")) << c.key << ": the list stays";
  else
    EXPECT_EQ(ListCell(1), Cell("\x01 NO FILES \x01")) << c.key << ": the list stays";
}

INSTANTIATE_TEST_SUITE_P(
    FileCommands, GuardRefuses,
    ::testing::Values(GuardCase{"a", "directory"}, GuardCase{"b", "directory"}, GuardCase{"c", "directory"},
                      GuardCase{"m", "directory"}, GuardCase{"l", "directory"}, GuardCase{"n", "directory"},
                      GuardCase{"d", "directory"}, GuardCase{"h", "directory"}, GuardCase{"A", "placeholder"},
                      GuardCase{"B", "placeholder"}, GuardCase{"C", "placeholder"}, GuardCase{"M", "placeholder"},
                      GuardCase{"L", "placeholder"}, GuardCase{"N", "placeholder"}, GuardCase{"D", "placeholder"},
                      GuardCase{"H", "placeholder"}));

}  // namespace
