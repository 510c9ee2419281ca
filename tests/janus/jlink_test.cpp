// JLINK: JLink drive files on the Amiga side linked as DOS drives D: to G:.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "janus/janus_fixture.h"
#include "outside/janus/utilities.h"
#include "pcside/dos/dos.h"
#include "pcside/machine.h"

namespace {

using janustest::RunUtility;
using janustest::ScreenLine;

// Each test gets a new machine with C: current and the folder DH0:JL ready to hold drive files.
// Results are checked in three places: the message on the screen, the drive slot in the machine
// and the files on the host.
class JLink : public ::testing::Test {
 protected:
  janustest::JanusMachine m;

  void SetUp() override {
    pcside::dos::selectDrive(2);
    pcside::dos::changeDirectory("C:\\");
    janustest::PrepareScreen(0x07);
    mkdir(m.amigaHost("dh0", "JL").c_str(), 0777);
  }

  // Takes an upper-case letter, 'F' being index 5. It returns a reference into the running
  // machine, so a call after JLINK sees what JLINK changed.
  const pcside::DriveSlot& slot(char letter) { return pcside::machine().drives[letter - 'A']; }

  // Resolves links in the path, so that it compares equal to the resolved path in the slot even if
  // the machine's folder is reached through a link. A path that does not exist gives an empty
  // string.
  std::string real(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? buffer : "";
  }

  // Returns the DOS error of the step that failed, or 0. The handle is closed whether or not the
  // write succeeded.
  int write(const std::string& dosPath, const std::string& text) {
    pcside::dos::Handle h = -1;
    int error = pcside::dos::createFile(dosPath, 0, h);
    if (error) return error;
    size_t done = 0;
    error = pcside::dos::writeFile(h, text.data(), text.size(), done);
    pcside::dos::closeFile(h);
    return error;
  }
};

TEST_F(JLink, CreatesADriveFileAndLinksItAsADosDrive) {
  // The folder is typed as jl and reported as JL, the name it has on the host.
  ASSERT_EQ(RunUtility(janus::jlink, " F: DH0:jl/F /C:160"), 0) << ScreenLine(1);
  EXPECT_EQ(ScreenLine(1), "JLINK: DH0:JL/F created (160K) and linked as F:");
  // The drive file itself holds only this header, with the size in bytes: 160 * 1024 = 163840. The
  // contents live beside it in the folder F.drive.
  EXPECT_EQ(m.readAmiga("dh0", "JL/F"), "JLINK DRIVE\nSIZE 163840\n");
  EXPECT_EQ(slot('F').kind, pcside::DriveKind::JLink);
  EXPECT_EQ(slot('F').sizeBytes, 163840u);
  EXPECT_EQ(slot('F').readOnly, 0);
  EXPECT_EQ(std::string(slot('F').hostPath), real(m.amigaHost("dh0", "JL/F.drive")));

  ASSERT_EQ(write("F:\\HELLO.TXT", "hi"), 0);
  EXPECT_EQ(m.readAmiga("dh0", "JL/F.drive/HELLO.TXT"), "hi");
  pcside::dos::DiskSpace space{};
  // Drives count from A: as 1 in this call, so F: is 6, while selectDrive counts from 0 and would
  // take 6 as G:.
  ASSERT_EQ(pcside::dos::diskSpace(6, space), 0);
  EXPECT_LE(space.totalBytes, 163840u);
  // Strictly less, because HELLO.TXT already takes up room.
  EXPECT_LT(space.freeBytes, space.totalBytes);
}

TEST_F(JLink, ListsTheLinkedDrives) {
  ASSERT_EQ(RunUtility(janus::jlink, ""), 0);
  EXPECT_EQ(ScreenLine(1), "JLINK: no JLink drives are linked");
  // G: is linked before D: to show that the list goes by letter and not by the order of linking.
  // /C without a number makes the 160K seen below.
  ASSERT_EQ(RunUtility(janus::jlink, " g: DH0:JL/G /C"), 0);
  ASSERT_EQ(RunUtility(janus::jlink, " D: DH0:JL/D /C:64"), 0);
  ASSERT_EQ(RunUtility(janus::jlink, " G: /U"), 0);
  // No size is given on linking again; it comes from the drive file.
  ASSERT_EQ(RunUtility(janus::jlink, " G: DH0:JL/G /R"), 0);
  janustest::PrepareScreen(0x07);
  ASSERT_EQ(RunUtility(janus::jlink, " "), 0);
  EXPECT_EQ(ScreenLine(1), "JLink drives:");
  EXPECT_EQ(ScreenLine(2), "  D:  DH0:JL/D  64K  read/write");
  EXPECT_EQ(ScreenLine(3), "  G:  DH0:JL/G  160K  read-only");
  EXPECT_EQ(ScreenLine(4), "");
}

TEST_F(JLink, AReadOnlyDriveRefusesWritesWithTheWriteProtectError) {
  ASSERT_EQ(RunUtility(janus::jlink, " E: DH0:JL/E /C:32"), 0);
  // Written while the drive is still writable, so that there is a file for the refused deletion to
  // leave alone.
  ASSERT_EQ(write("E:\\KEEP.TXT", "kept"), 0);
  ASSERT_EQ(RunUtility(janus::jlink, " E: DH0:JL/E /U"), 0);
  EXPECT_EQ(slot('E').kind, pcside::DriveKind::None);
  ASSERT_EQ(RunUtility(janus::jlink, " E: DH0:JL/E /R"), 0);
  // Row 3, because creating, unlinking and linking again each wrote one line on the same screen.
  EXPECT_EQ(ScreenLine(3), "JLINK: DH0:JL/E (32K) linked as E: read-only");
  EXPECT_EQ(write("E:\\NEW.TXT", "x"), pcside::dos::kWriteProtected);
  EXPECT_EQ(pcside::dos::deleteFile("E:\\KEEP.TXT"), pcside::dos::kWriteProtected);
  EXPECT_EQ(m.readAmiga("dh0", "JL/E.drive/KEEP.TXT"), "kept");
}

// A command tail for JLINK and the line it must answer with on row 1.
struct Refusal {
  const char* tail;
  const char* message;
};

TEST_F(JLink, RefusesWhatWouldBreakALinkOrADrive) {
  ASSERT_EQ(RunUtility(janus::jlink, " F: DH0:JL/F /C:16"), 0);
  ASSERT_EQ(RunUtility(janus::jlink, " D: DH0:JL/D /C:16"), 0);
  // D: is unlinked again, which leaves DH0:JL/D as a valid drive file that is not in use. The
  // cases naming it are therefore refused because of F: and not because of the file.
  ASSERT_EQ(RunUtility(janus::jlink, " D: /U"), 0);
  m.writeAmiga("dh0", "JL/notes.txt", "not a drive");
  const Refusal cases[] = {
      {" F: DH0:JL/D", "JLINK: F: is already linked; unlink it first (/U)"},
      {" F: DH0:JL/NEW /C:16", "JLINK: F: is already linked; unlink it first (/U)"},
      {" E: DH0:JL/F", "JLINK: DH0:JL/F is already linked as F:"},
      {" E: DH0:JL/F /C", "JLINK: DH0:JL/F already exists"},
      {" E: DH0:JL/notes.txt /C", "JLINK: DH0:JL/notes.txt already exists"},
      {" E: DH0:JL/notes.txt", "JLINK: DH0:JL/notes.txt is not a JLink drive file"},
      {" F: DH0:JL/D /U", "JLINK: F: is not linked to DH0:JL/D"},
      {" C: DH0:JL/F", "JLINK: The JLink drive must be D:, E:, F: or G:"},
      {" E: DH0:JL/missing", "JLINK: Object not found: DH0:JL/missing"},
      {" E: DH0:/JL/F /C", "JLINK: Amiga path leaves its volume: DH0:/JL/F"},
      {" E:", "JLINK: Usage: JLINK [D:|E:|F:|G: [AmigaDrive:path/file] [/C[:KB]|/R|/U]]"},
  };
  // The links are not set up anew between cases, so each case also relies on the refusals before
  // it having changed nothing.
  for (const Refusal& c : cases) {
    janustest::PrepareScreen(0x07);
    EXPECT_NE(RunUtility(janus::jlink, c.tail), 0) << c.tail;
    EXPECT_EQ(ScreenLine(1), c.message) << c.tail;
  }
  EXPECT_EQ(m.readAmiga("dh0", "JL/notes.txt"), "not a drive");
  EXPECT_EQ(slot('E').kind, pcside::DriveKind::None);
  EXPECT_EQ(slot('F').kind, pcside::DriveKind::JLink);
}

TEST_F(JLink, TheCurrentDriveIsNotUnlinkedUnderTheUser) {
  ASSERT_EQ(RunUtility(janus::jlink, " G: DH0:JL/G /C:16"), 0);
  // Counted from 0, drive 6 is G:, the drive about to be unlinked.
  ASSERT_EQ(pcside::dos::selectDrive(6), 0);
  janustest::PrepareScreen(0x07);
  EXPECT_NE(RunUtility(janus::jlink, " G: DH0:JL/G /U"), 0);
  EXPECT_EQ(ScreenLine(1), "JLINK: G: is the current drive; change to another drive first");
  EXPECT_EQ(slot('G').kind, pcside::DriveKind::JLink);
}

// Uses the plain test machine, because JanusMachine has no D: of its own. The folder for DH0: must
// then be made by hand.
TEST(JLinkOnAMachineWithDriveD, LeavesThatDriveAlone) {
  testsupport::TestMachine other({{'C', "fixed"}, {'D', "fixed"}}, "[amiga]\nDH0 = dh0\n");
  mkdir((other.folder() + "/dh0").c_str(), 0777);
  janustest::PrepareScreen(0x07);
  EXPECT_NE(RunUtility(janus::jlink, " D: DH0:DRIVE /C"), 0);
  EXPECT_EQ(ScreenLine(1), "JLINK: D: is a drive of its own");
  // The refusal has to come before the drive file is created, or a useless file would stay on the
  // volume.
  EXPECT_FALSE(janustest::HostExists(other.folder() + "/dh0/DRIVE")) << "nothing made on the Amiga side";
}

}  // namespace
