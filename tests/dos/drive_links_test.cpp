// Drives linked at run time: a free letter takes a folder and becomes a
// drive with its size and protection; taken letters, the current drive and
// drives that are no links are refused with DOS's codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pcside/dos/dos.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

constexpr int kA = 0, kC = 2, kD = 3, kE = 4;

TEST(DriveLinks, ALinkedFolderIsADriveUntilItIsUnlinked) {
  testsupport::TestMachine m;
  std::string folder = m.folder() + "/linked";
  fs::create_directories(folder);

  ASSERT_EQ(dos::linkDrive(kD, folder, 160 * 1024, true), dos::kOk);
  EXPECT_TRUE(dos::driveExists(kD));
  EXPECT_TRUE(dos::isLinkedDrive(kD));
  EXPECT_EQ(dos::driveLinkedTo(folder + "/."), kD) << "the same folder by another path";
  EXPECT_EQ(dos::driveLinkedTo(m.drive('C')), -1);
  dos::DiskSpace space;
  ASSERT_EQ(dos::diskSpace(kD + 1, space), dos::kOk);

  struct Case {
    const char* what;
    int result, want;
  };
  const Case refusals[] = {
      {"a letter already linked", dos::linkDrive(kD, folder, 1024, false), dos::kInvalidDrive},
      {"a drive of the machine's own", dos::linkDrive(kC, folder, 1024, false), dos::kInvalidDrive},
      {"a path that does not fit", dos::linkDrive(kE, "/" + std::string(2000, 'x'), 1024, false), dos::kPathNotFound},
      {"unlinking a drive of its own", dos::unlinkDrive(kA), dos::kInvalidDrive},
      {"unlinking a free letter", dos::unlinkDrive(kE), dos::kInvalidDrive},
  };
  for (const Case& c : refusals) EXPECT_EQ(c.result, c.want) << c.what;
  EXPECT_FALSE(dos::driveExists(kE));

  ASSERT_EQ(dos::selectDrive(kD), dos::kOk);
  EXPECT_EQ(dos::unlinkDrive(kD), dos::kRemoveCurrentDirectory) << "the current drive stays";
  ASSERT_EQ(dos::selectDrive(kC), dos::kOk);
  EXPECT_EQ(dos::unlinkDrive(kD), dos::kOk);
  EXPECT_FALSE(dos::driveExists(kD));
  EXPECT_EQ(dos::driveLinkedTo(folder), -1);
}

}  // namespace
