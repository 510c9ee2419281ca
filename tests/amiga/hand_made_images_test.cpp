// Disks our writer did not make, assembled block by block: the international
// and directory-cache modes, both file systems and densities, extension
// blocks, dates, protection and comments read right.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "amiga/hand_disk.h"
#include "amiga/image_fixture.h"
#include "support/host_files.h"

namespace {

using imagetest::HandDisk;

std::string Sample(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 31 + i / 512);
  return s;
}

std::optional<amiga::ObjectInfo> Find(amiga::Volume& v, const amiga::NamePath& folder, const std::string& name) {
  std::optional<amiga::ObjectInfo> found;
  EXPECT_EQ(v.find(folder, name, found), "") << name;
  return found;
}

class HandMadeImages : public ::testing::Test {
 protected:
  imagetest::TempFolder tmp;
  std::string image = tmp / "hand.adf";
};

TEST_F(HandMadeImages, InternationalOfsDiskWithADirectoryCommentsProtectionAndDates) {
  HandDisk d(1760, 2, "Workbench");
  d.directory(883, d.root(), "Docs");
  d.setDate(883, 12000, 0, 0);
  const std::string text = Sample(600);  // two data blocks of the original file system
  d.file(884, 883, "Read.Me", text, {885, 886});
  d.setDate(884, 16000, 600, 150);
  d.setProtection(884, 0x05);
  d.setComment(884, "first words");
  d.file(900, d.root(), "\xC4rger", "abc", {901});
  imagetest::WriteHostFile(image, d.bytes());

  // The fixture is a disk the Debian peer reads the same way.
  std::string listing;
  ASSERT_EQ(imagetest::Unadf({"-lr", image}, listing), 0) << listing;
  EXPECT_NE(listing.find("    600  2021/10/22  10:00:03  Docs/Read.Me"), std::string::npos) << listing;

  auto v = imagetest::OpenImage(image);
  ASSERT_TRUE(v);
  std::vector<amiga::ObjectInfo> root;
  ASSERT_EQ(v->list({}, root), "");
  ASSERT_EQ(root.size(), 2u);
  // Latin-1 capital A with diaeresis is code page 437's 0x8E; the
  // international mode finds it by its small letter (0x84) too.
  std::optional<amiga::ObjectInfo> anger = Find(*v, {}, "\x84rger");
  ASSERT_TRUE(anger);
  EXPECT_EQ(anger->name, "\x8Erger");
  std::optional<amiga::ObjectInfo> docs = Find(*v, {}, "DOCS");
  ASSERT_TRUE(docs);
  EXPECT_TRUE(docs->isDirectory);
  EXPECT_EQ(docs->modified, testsupport::localTime(2010, 11, 9, 0, 0));

  std::optional<amiga::ObjectInfo> readMe = Find(*v, {"Docs"}, "read.me");
  ASSERT_TRUE(readMe);
  EXPECT_EQ(readMe->name, "Read.Me");
  EXPECT_EQ(readMe->size, 600u);
  EXPECT_EQ(readMe->modified, testsupport::localTime(2021, 10, 22, 10, 0, 3));
  EXPECT_EQ(readMe->protection, 0x05u);
  EXPECT_EQ(readMe->comment, "first words");
  std::string bytes;
  ASSERT_EQ(imagetest::Get(*v, {"Docs", "Read.Me"}, bytes), "");
  EXPECT_EQ(bytes, text);
  ASSERT_EQ(imagetest::Get(*v, {"\x8Erger"}, bytes), "");
  EXPECT_EQ(bytes, "abc");
}

TEST_F(HandMadeImages, DirectoryCacheFfsDiskWithAnExtensionBlockIsReadButNotWritten) {
  HandDisk d(1760, 5, "Cached");
  // The cache block the root names is left to the disk's own file system.
  d.set(d.root(), 0x1F8, 882);
  d.set(882, 0, 33);
  std::vector<uint32_t> data(80);
  for (uint32_t i = 0; i < 80; ++i) data[i] = 1000 + i;
  const std::string content = Sample(80 * 512 - 100);
  d.file(999, d.root(), "c", content, data, {998});
  imagetest::WriteHostFile(image, d.bytes());

  auto v = imagetest::OpenImage(image);
  ASSERT_TRUE(v);
  std::string bytes;
  ASSERT_EQ(imagetest::Get(*v, {"C"}, bytes), "");
  EXPECT_EQ(bytes, content);
  EXPECT_EQ(imagetest::Put(*v, {"new"}, "x", 0), "DF0: is a directory cache disk, which is only read here");
  EXPECT_EQ(testsupport::readHostFile(image), d.bytes());
}

TEST_F(HandMadeImages, HighDensityFfsDiskGivesItsFreeSpaceFromTheBitmap) {
  HandDisk d(3520, 1, "Big");
  d.file(1762, d.root(), "Tiny", "ten bytes!", {1763});
  imagetest::WriteHostFile(image, d.bytes());
  auto v = imagetest::OpenImage(image);
  ASSERT_TRUE(v);
  uint64_t free = 0;
  ASSERT_EQ(v->freeBytes(free), "");
  EXPECT_EQ(free, (3520u - 2 - 4) * 512u);  // root, bitmap, header and data block taken
  std::string bytes;
  ASSERT_EQ(imagetest::Get(*v, {"tiny"}, bytes), "");
  EXPECT_EQ(bytes, "ten bytes!");
}

}  // namespace
