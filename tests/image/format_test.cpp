// A freshly formatted image has the layout mkfs.fat gives a disk of that
// size, and fsck.fat finds nothing wrong with it.
#include <gtest/gtest.h>

#include <string>

#include "image_test_support.h"
#include "pcside/dos/disk_image.h"
#include "support/host_files.h"

namespace {

using namespace imagetest;

// Bytes/sector, sectors/cluster, reserved, FATs, root entries, total sectors
// (16 and 32 bit), media byte, sectors/FAT: boot sector bytes 11 to 23 and 32 to 35.
std::string layoutFields(const std::string& image) {
  std::string boot = testsupport::readHostFile(image).substr(0, 36);
  return boot.substr(11, 13) + boot.substr(32, 4);
}

class FormatSizes : public ::testing::TestWithParam<int> {};

TEST_P(FormatSizes, MatchMkfsAndPassFsck) {
  Scratch scratch;
  std::string ours = scratch.path("ours.img"), theirs = scratch.path("theirs.img");
  ASSERT_EQ(pcside::dos::image::createImage(ours, uint64_t(GetParam()) * 1024, "FRESH", 7), "");
  mkfs(theirs, GetParam());
  EXPECT_EQ(layoutFields(ours), layoutFields(theirs));
  EXPECT_EQ(testsupport::readHostFile(ours).size(), testsupport::readHostFile(theirs).size());
  EXPECT_EQ(fsckProblems(ours), "");
  EXPECT_NE(mtools("mlabel -s", ours, "::").find("FRESH"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FormatSizes, ::testing::Values(360, 720, 1200, 1440, 2880, 4096, 10240, 20480, 32768));

}  // namespace
