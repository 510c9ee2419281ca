// Changing a floppy image through the volume: replacing, deleting and
// renaming files, the space that goes and comes back, a full disk, and
// protection bits that refuse a change.
#include <gtest/gtest.h>

#include <string>

#include "amiga/hand_disk.h"
#include "amiga/image_fixture.h"
#include "outside/amiga/adf/image_volume.h"
#include "support/host_files.h"

namespace {

// The parameter is true for the fast file system and false for the original one. Each test starts
// with a new, empty double-density disk open in v; tests that need special blocks overwrite the
// image and open it again.
class ImageChanges : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_EQ(amiga::adf::createImageFile(image, GetParam(), false, "Changes"), "");
    v = imagetest::OpenImage(image);
    ASSERT_TRUE(v);
  }
  uint64_t Free() {
    uint64_t free = 0;
    EXPECT_EQ(v->freeBytes(free), "");
    return free;
  }
  // Gives the contents or, on failure, the error text, so one comparison can check either outcome.
  std::string Read(const amiga::NamePath& path) {
    std::string bytes;
    std::string error = imagetest::Get(*v, path, bytes);
    return error.empty() ? bytes : error;
  }
  bool Has(const amiga::NamePath& folder, const std::string& name) {
    std::optional<amiga::ObjectInfo> found;
    EXPECT_EQ(v->find(folder, name, found), "");
    return found.has_value();
  }

  // The order matters: image is built from tmp, and on destruction v is let go before the folder
  // is removed.
  imagetest::TempFolder tmp;
  std::string image = tmp / "disk.adf";
  std::shared_ptr<amiga::Volume> v;
};

TEST_P(ImageChanges, AnEmptyDiskHasEveryBlockButRootAndBitmapFree) {
  // Of 1760 blocks, two are boot blocks and two are root and bitmap, which leaves 1756, or 899072
  // bytes.
  EXPECT_EQ(Free(), (1760u - 2 - 2) * 512u);
}

TEST_P(ImageChanges, DeletingAFileGivesItsBlocksBackAndRenamingMovesIt) {
  uint64_t empty = Free();
  ASSERT_EQ(v->makeDirectory({"Dir"}), "");
  ASSERT_EQ(imagetest::Put(*v, {"big"}, std::string(60000, 'b'), 0), "");
  // Strictly less, because the directory, the file header and the extension blocks take space
  // beyond the 60000 bytes of data.
  EXPECT_LT(Free(), empty - 60000);
  ASSERT_EQ(v->rename({"BIG"}, {"Dir", "Moved"}), "");
  EXPECT_FALSE(Has({}, "big"));
  EXPECT_EQ(Read({"Dir", "moved"}), std::string(60000, 'b'));
  // The directory can go only after the file moved into it, so the removals below run from the
  // inside out.
  EXPECT_EQ(v->remove({"Dir"}), "Directory not empty: DF0:Dir");
  ASSERT_EQ(v->remove({"Dir", "Moved"}), "");
  ASSERT_EQ(v->remove({"Dir"}), "");
  EXPECT_EQ(Free(), empty);
  // The disk as saved says the same.
  auto again = imagetest::OpenImage(image);
  uint64_t saved = 0;
  ASSERT_EQ(again->freeBytes(saved), "");
  EXPECT_EQ(saved, empty);
}

TEST_P(ImageChanges, ReplacingAFileKeepsItsNameCaseProtectionAndComment) {
  imagetest::HandDisk d(1760, GetParam() ? 1 : 0, "Kept");
  d.file(900, d.root(), "Notes", "old", {901});
  d.setProtection(900, 0x10);  // archived
  d.setComment(900, "keep me");
  imagetest::WriteHostFile(image, d.bytes());
  // The file under the volume opened by SetUp has been replaced, so v must be opened anew to see
  // the hand-made disk.
  v = imagetest::OpenImage(image);
  ASSERT_EQ(imagetest::Put(*v, {"NOTES"}, "new text", testsupport::localTime(2024, 2, 3, 4, 5)), "");
  std::optional<amiga::ObjectInfo> found;
  ASSERT_EQ(v->find({}, "notes", found), "");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "Notes");
  EXPECT_EQ(found->protection, 0x10u);
  EXPECT_EQ(found->comment, "keep me");
  EXPECT_EQ(found->modified, testsupport::localTime(2024, 2, 3, 4, 5));
  EXPECT_EQ(Read({"Notes"}), "new text");
}

TEST_P(ImageChanges, AFileTooBigForTheDiskLeavesTheDiskAsItWas) {
  ASSERT_EQ(imagetest::Put(*v, {"keep"}, "kept", 0), "");
  std::string before = testsupport::readHostFile(image);
  EXPECT_EQ(imagetest::Put(*v, {"huge"}, std::string(900000, 'h'), 0), "Disk DF0: is full");
  // Replacing is the harder case: the old file must survive when its successor does not fit.
  EXPECT_EQ(imagetest::Put(*v, {"keep"}, std::string(3000000, 'h'), 0), "Disk DF0: is full");
  EXPECT_EQ(testsupport::readHostFile(image), before);
  EXPECT_EQ(Read({"keep"}), "kept");
  // What is left can be filled to the last block.
  uint64_t free = Free();
  size_t perBlock = GetParam() ? 512 : 488;
  // One block goes to the file header. With 1754 blocks free that leaves 1753.
  uint64_t dataBlocks = free / 512 - 1;
  // The header names the first 72 data blocks, and each extension block costs one block to name up
  // to 72 more, hence groups of 73. Of 1753 blocks, 1752 / 73 = 24 become extensions and 1729 hold
  // data, which is 24 * 72 + 1 and so needs just those 24.
  dataBlocks -= (dataBlocks - 1) / 73;  // extension blocks
  EXPECT_EQ(imagetest::Put(*v, {"fill"}, std::string(dataBlocks * perBlock, 'f'), 0), "");
  EXPECT_EQ(Free(), 0u);
  EXPECT_EQ(Read({"fill"}).size(), dataBlocks * perBlock);
}

TEST_P(ImageChanges, ProtectionBitsRefuseWhatTheyForbid) {
  imagetest::HandDisk d(1760, GetParam() ? 1 : 0, "Guarded");
  d.file(900, d.root(), "Secret", "s", {901});
  d.setProtection(900, 0x08);  // not readable
  d.file(902, d.root(), "Fixed", "f", {903});
  d.setProtection(902, 0x05);  // neither writable nor deletable
  imagetest::WriteHostFile(image, d.bytes());
  v = imagetest::OpenImage(image);
  EXPECT_EQ(Read({"Secret"}), "DF0:Secret is protected from reading");
  EXPECT_EQ(imagetest::Put(*v, {"Fixed"}, "x", 0), "DF0:Fixed is protected from writing");
  EXPECT_EQ(v->remove({"Fixed"}), "DF0:Fixed is protected from deletion");
  // The refused write and removal left the contents alone, and bits 0x05 do not stop reading.
  EXPECT_EQ(Read({"Fixed"}), "f");
}

TEST_P(ImageChanges, NamesTheDiskCannotHoldAreRefused) {
  // Amiga names hold at most 30 characters, so 31 is the shortest length that must fail.
  EXPECT_EQ(imagetest::Put(*v, {std::string(31, 'n')}, "x", 0), "Bad Amiga name \"" + std::string(31, 'n') + "\"");
  EXPECT_EQ(imagetest::Put(*v, {"Nowhere", "f"}, "x", 0), "Object not found: DF0:Nowhere");
  ASSERT_EQ(v->makeDirectory({"D"}), "");
  // Names match without regard to case, so "d" meets the directory "D".
  EXPECT_EQ(imagetest::Put(*v, {"d"}, "x", 0), "DF0:d is a directory");
  // A directory cannot be moved into itself; the volume reports this as a target that already
  // exists.
  EXPECT_EQ(v->rename({"D"}, {"D", "Inside"}), "DF0:D/Inside already exists");
}

INSTANTIATE_TEST_SUITE_P(FileSystems, ImageChanges, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Ffs" : "Ofs"); });

}  // namespace
