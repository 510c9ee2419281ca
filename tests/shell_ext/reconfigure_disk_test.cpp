// Saving the configuration (F5, then S) on a disk that runs full, and after
// a save that was interrupted: VARNOKSW.CFG is either the whole new file or
// the old one untouched, and the status says which.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcside/dos/dos.h"
#include "shell/shell_fixture.h"
#include "shell_ext/ext_fixture.h"

namespace {

using exttest::ExtMachine;
using exttest::RootFiles;
using exttest::Status;
using shelltest::RunShell;

std::string Keys(int enters) {
  std::string keys;
  for (int i = 0; i < enters; ++i) keys += "<Enter>";
  return keys;
}

// Every tool path 40 characters long, so the file takes more than one
// 512-byte cluster and a full disk can cut it short.
std::vector<std::string> LongValues() {
  std::vector<std::string> values = exttest::ConfigValues("*.TXT", "55");
  for (size_t i = 2; i < values.size(); ++i) {
    std::string path = "C:\\TOOLS\\T" + std::to_string(i) + "\\";
    values[i] = path + std::string(36 - path.size(), 'P') + ".COM";
  }
  return values;
}

// The pattern *.TXT becomes *.DOC; everything else is kept.
const std::string kChangePattern = "<F5><Del><Del><Del><Del><Del>*.DOC<Enter>" + Keys(13) + "S";

// Drive C: of 64K on RAM-disk clusters of 512 bytes, filled up to leave
// room bytes free.
struct SmallDisk {
  ExtMachine m{LongValues(), false, "", {shelltest::Drive('A', "floppy"), shelltest::Drive('C', "ram", "", "64K")}};
  explicit SmallDisk(uint64_t room) {
    pcside::dos::DiskSpace space{};
    EXPECT_EQ(pcside::dos::diskSpace(3, space), 0);
    EXPECT_EQ(space.bytesPerSector * space.sectorsPerCluster, 512u);
    EXPECT_GE(space.freeBytes, room);
    m.writeFile('C', "FILLER.BIN", std::string(space.freeBytes - room, 'f'));
    EXPECT_EQ(pcside::dos::diskSpace(3, space), 0);
    EXPECT_EQ(space.freeBytes, room);
  }
};

TEST(ConfigurationSaveOnAFullDisk, ASaveThatDoesNotFitKeepsTheOldFileAndSaysSo) {
  const std::string before = shelltest::ConfigText(LongValues());
  std::vector<std::string> changed = LongValues();
  changed[0] = "*.DOC";
  const std::string after = shelltest::ConfigText(changed);
  ASSERT_GT(after.size(), 512u);
  ASSERT_LE(after.size(), 1024u);
  struct Case {
    uint64_t room;
    bool saved;
  } cases[] = {{0, false}, {512, false}, {1024, true}};
  for (const Case& c : cases) {
    SmallDisk disk(c.room);
    ExtMachine& m = disk.m;
    ASSERT_EQ(m.readFile('C', "VARNOKSW.CFG"), before);
    RunShell(m, kChangePattern);
    EXPECT_EQ(Status(), c.saved ? "Changes Used and Saved!" : "Changes Used, NOT Saved! ERROR!") << c.room;
    EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), c.saved ? after : before) << c.room;
    EXPECT_EQ(RootFiles(m), (std::vector<std::string>{"FILLER.BIN", "VARNOKSW.CFG"}))
        << "no scratch file is left, room " << c.room;
  }
}

TEST(ConfigurationSaveAfterAnInterruptedSave, LeftOverScratchFilesDoNotStopIt) {
  std::vector<std::string> changed = LongValues();
  changed[0] = "*.DOC";
  struct Case {
    const char* name;
    bool newLeft, oldLeft;
  } cases[] = {{"half-written new file", true, false}, {"old file kept aside", false, true}, {"both", true, true}};
  for (const Case& c : cases) {
    ExtMachine m(LongValues(), false);
    // A new file cut short in the middle, longer than the one about to be
    // written so that a save writing over it without cutting would leave a tail.
    if (c.newLeft) m.writeFile('C', "VARNOKSW.$$$", shelltest::ConfigText({}) + std::string(2000, 'x'));
    if (c.oldLeft) m.writeFile('C', "VARNOKSW.$OL", shelltest::ConfigText({}) + "OLD\r\n");
    RunShell(m, kChangePattern);
    EXPECT_EQ(Status(), "Changes Used and Saved!") << c.name;
    EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), shelltest::ConfigText(changed)) << c.name;
    EXPECT_EQ(RootFiles(m), (std::vector<std::string>{"VARNOKSW.CFG"})) << c.name;
    // The next save works as well.
    RunShell(m, "<F5><Del><Del><Del><Del><Del>*.BAK<Enter>" + Keys(13) + "S");
    EXPECT_EQ(Status(), "Changes Used and Saved!") << c.name;
    changed[0] = "*.BAK";
    EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), shelltest::ConfigText(changed)) << c.name;
    changed[0] = "*.DOC";
  }
}

TEST(ConfigurationSave, TheNewFileKeepsTheOldOnesAttributesAndIsMarkedChanged) {
  ExtMachine m(LongValues(), false);
  ASSERT_EQ(pcside::dos::setAttributes("C:\\VARNOKSW.CFG", pcside::dos::kHidden | pcside::dos::kSystem), 0);
  RunShell(m, kChangePattern);
  EXPECT_EQ(Status(), "Changes Used and Saved!");
  uint8_t attributes = 0;
  ASSERT_EQ(pcside::dos::getAttributes("C:\\VARNOKSW.CFG", attributes), 0);
  EXPECT_EQ(attributes, pcside::dos::kHidden | pcside::dos::kSystem | pcside::dos::kArchive);
}

}  // namespace
