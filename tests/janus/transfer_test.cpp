// AREAD and AWRITE: files between the Amiga volumes and the DOS drives.
#include <gtest/gtest.h>

#include <string>

#include "janus/janus_fixture.h"
#include "outside/janus/utilities.h"
#include "pcside/dos/dos.h"
#include "support/test_machine.h"

namespace {

using janustest::RunUtility;
using janustest::ScreenLine;
using testsupport::screenRow;

// The length is given because the text holds zero bytes, at which a plain C string would end. The
// lone line feed, the lone carriage return, the 0x1A that DOS text files use as an end mark and
// the bytes above 0x7F would show up a conversion or an early stop. The space after \x80 ends the
// escape, since e is a hex digit too.
const std::string kBinary("FORM\0\0\r\n\n\r\x1a\xff\x80 end\n", 18);

class Transfers : public ::testing::Test {
 protected:
  janustest::JanusMachine m;

  void SetUp() override {
    pcside::dos::selectDrive(2);
    pcside::dos::changeDirectory("C:\\");
    janustest::PrepareScreen(0x07);
  }
};

TEST_F(Transfers, TextGoesAcrossWithLineEndsConvertedBothWays) {
  m.writeAmiga("dh0", "Work/notes.txt", "line one\nline two\n\nlast");
  ASSERT_EQ(RunUtility(janus::aread, " DH0:Work/notes.txt C:\\NOTES.TXT"), 0) << screenRow(1);
  EXPECT_EQ(m.readFile('C', "NOTES.TXT"), "line one\r\nline two\r\n\r\nlast");
  // The count is of the bytes written: 23 on the Amiga side plus one carriage return for each of
  // the three line ends gives 26.
  EXPECT_EQ(ScreenLine(1), "AREAD: DH0:Work/notes.txt -> C:\\NOTES.TXT (26 bytes, text)");

  ASSERT_EQ(RunUtility(janus::awrite, " NOTES.TXT DH0:Work/back.txt"), 0) << screenRow(2);
  EXPECT_EQ(m.readAmiga("dh0", "Work/back.txt"), "line one\nline two\n\nlast");
}

TEST_F(Transfers, BinaryGoesAcrossByteForByteBothWays) {
  m.writeAmiga("dh0", "logo.iff", kBinary);
  // LOGO.IFF finds logo.iff, as Amiga names match without regard to case, and the switch works as
  // /b or /B.
  ASSERT_EQ(RunUtility(janus::aread, " dh0:LOGO.IFF C:\\LOGO.IFF /b"), 0) << screenRow(1);
  EXPECT_EQ(m.readFile('C', "LOGO.IFF"), kBinary);
  ASSERT_EQ(RunUtility(janus::awrite, " C:\\LOGO.IFF DF0:copy.iff /B"), 0) << screenRow(2);
  EXPECT_EQ(m.readAmiga("df0", "copy.iff"), kBinary);
}

TEST_F(Transfers, AnExistingTargetIsReplacedKeepingItsName) {
  m.writeAmiga("dh0", "Work/notes.txt", "old amiga text\n");
  m.writeFile('C', "REPORT.TXT", "new\r\n");
  // Without /B this is a text transfer, so the carriage return of REPORT.TXT is dropped while the
  // old contents are replaced.
  ASSERT_EQ(RunUtility(janus::awrite, " REPORT.TXT DH0:WORK/NOTES.TXT"), 0) << screenRow(1);
  EXPECT_EQ(m.readAmiga("dh0", "Work/notes.txt"), "new\n");
  EXPECT_FALSE(m.amigaExists("dh0", "Work/NOTES.TXT")) << "the Amiga name keeps the case it had";

  m.writeFile('C', "PCDLIST.BBD", "an older list");
  m.writeAmiga("ram", "PCDLIST.BBD", "RAM:\r\n");
  // The list already has DOS line ends, and /B carries them over as they are.
  ASSERT_EQ(RunUtility(janus::aread, " RAM:PCDLIST.BBD PCDLIST.BBD /B"), 0) << screenRow(2);
  EXPECT_EQ(m.readFile('C', "PCDLIST.BBD"), "RAM:\r\n");
}

TEST_F(Transfers, AReadOnlyTargetIsRefusedAndLeftAlone) {
  m.writeAmiga("dh0", "notes.txt", "amiga\n");
  m.writeFile('C', "KEEP.TXT", "precious");
  ASSERT_EQ(pcside::dos::setAttributes("C:\\KEEP.TXT", pcside::dos::kReadOnly), 0);
  EXPECT_NE(RunUtility(janus::aread, " DH0:notes.txt C:\\KEEP.TXT"), 0);
  EXPECT_EQ(ScreenLine(1), "AREAD: C:\\KEEP.TXT: Access denied");
  EXPECT_EQ(m.readFile('C', "KEEP.TXT"), "precious");
}

TEST_F(Transfers, AFailedReadLeavesNoPartOfAFileBehind) {
  // A JLink drive of 16 K cannot take 64 K: nothing lands on it, and the
  // file that was there before keeps its bytes.
  m.writeAmiga("dh0", "big.bin", std::string(65536, 'b'));
  // This small file goes to F:\DATA.BIN first, so the failing read has an existing target to
  // spare.
  m.writeAmiga("dh0", "small.txt", "small\n");
  ASSERT_EQ(RunUtility(janus::jlink, " F: DH0:JL16 /C:16"), 0) << screenRow(1);
  ASSERT_EQ(RunUtility(janus::aread, " DH0:small.txt F:\\DATA.BIN"), 0) << screenRow(2);
  EXPECT_NE(RunUtility(janus::aread, " DH0:big.bin F:\\DATA.BIN /B"), 0);
  // Each run has printed one line so far: JLINK in row 1, the good read in row 2 and the refusal
  // in row 3.
  EXPECT_EQ(ScreenLine(3), "AREAD: Insufficient disk space for F:\\DATA.BIN");
  // The JLink drive is kept in the folder JL16.drive on DH0:, so its file can be checked from the
  // Amiga side without going through DOS.
  EXPECT_EQ(m.readAmiga("dh0", "JL16.drive/DATA.BIN"), "small\r\n");
  // The search mask 0x16 adds hidden (0x02), system (0x04) and directory (0x10) entries, so a
  // scratch file with such an attribute would be found too.
  pcside::dos::SearchRecord found{};
  ASSERT_EQ(pcside::dos::findFirst("F:\\*.*", 0x16, found), 0);
  EXPECT_EQ(found.name, "DATA.BIN");
  EXPECT_NE(pcside::dos::findNext(found), 0) << "no scratch file is left on F:";
}

TEST_F(Transfers, ADosPathWithoutDriveOrDirectoryLandsInTheCurrentDirectory) {
  // This file brings the directory DOCS into being. README has no extension, so it is a different
  // file from the README.TXT read below.
  m.writeFile('C', "DOCS/README", "");
  ASSERT_EQ(pcside::dos::changeDirectory("C:\\DOCS"), 0);
  m.writeAmiga("dh0", "readme.txt", "r\n");
  ASSERT_EQ(RunUtility(janus::aread, " DH0:readme.txt README.TXT"), 0) << screenRow(1);
  EXPECT_EQ(m.readFile('C', "DOCS/README.TXT"), "r\r\n");
}

TEST_F(Transfers, ADeviceTakesTheBytesDirectly) {
  m.writeAmiga("dh0", "notes.txt", "n\n");
  ASSERT_EQ(RunUtility(janus::aread, " DH0:notes.txt NUL"), 0) << screenRow(1);
  pcside::dos::SearchRecord found{};
  // C: starts empty here, so finding no entry shows that NUL was not made into a file.
  EXPECT_NE(pcside::dos::findFirst("C:\\*.*", 0x16, found), 0) << "no file and no scratch file on C:";
}

}  // namespace
