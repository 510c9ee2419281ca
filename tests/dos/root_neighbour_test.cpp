// A host folder beside a drive's folder whose name starts like it (c-other
// beside c) lies outside the drive: links into it are neither shown nor
// followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dos_test_support.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

TEST(Confinement, AFolderNamedLikeTheDrivesFolderIsOutsideIt) {
  testsupport::TestMachine m;
  const std::string c = m.drive('C');
  const std::string neighbour = c + "-other";
  const std::string longer = c + "x";
  fs::create_directories(neighbour);
  fs::create_directories(longer);
  dostest::writeHost(neighbour + "/SECRET.TXT", "secret");
  dostest::writeHost(longer + "/KEY.TXT", "key");
  fs::create_symlink(neighbour, c + "/PEER");
  fs::create_symlink(neighbour + "/SECRET.TXT", c + "/PEER.TXT");
  fs::create_symlink("../" + fs::path(longer).filename().string(), c + "/PX");
  dostest::writeHost(c + "/MINE.TXT", "mine");
  EXPECT_EQ(dostest::names("C:\\*.*", 0x3F), "MINE.TXT");
  dos::Handle h = -1;
  EXPECT_EQ(dos::openFile("C:\\PEER.TXT", dos::kOpenRead, h), 2);
  EXPECT_EQ(dos::openFile("C:\\PEER\\SECRET.TXT", dos::kOpenRead, h), 3);
  EXPECT_EQ(dos::changeDirectory("C:\\PEER"), 3);
  EXPECT_EQ(dos::changeDirectory("C:\\PX"), 3);
  EXPECT_NE(dos::createFile("C:\\PEER\\NEW.TXT", 0, h), 0);
  EXPECT_FALSE(fs::exists(neighbour + "/NEW.TXT"));
  EXPECT_EQ(testsupport::readHostFile(neighbour + "/SECRET.TXT"), "secret");
}

}  // namespace
