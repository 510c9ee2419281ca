// SKELVOR started by the launcher on a machine folder, with the Amiga list
// written by the Amiga-side program: real files copied both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_machine.h"
#include "transfer/transfer_fixture.h"

namespace {

// 264 bytes with every byte value in them, among them zero, control-Z and line ends in several
// orders. A copy that converts text or stops at an end-of-file mark would differ.
std::string Binary() {
  std::string bytes = "FORM";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes + "\r\n\n\r";
}

class EndToEnd : public ::testing::Test {
 protected:
  transfertest::TransferMachine m;
  void SetUp() override {
    m.InstallPrograms();
    m.writeAmiga("dh0", "Work/notes.txt", "Notes kept on the Amiga side.\nLine ends are line feeds.\n");
    m.writeAmiga("dh0", "Work/picture.bin", Binary());
    m.writeAmiga("dh0", "Work/gone.txt", "listed, then deleted\n");
    m.writeFile('C', "DOCS/REPORT.TXT", "A DOS report.\r\n\x1a");
    std::string out;
    ASSERT_EQ(testsupport::runCommand(
                  "'" + testsupport::binFolder() + "/pcside' amiga-list DH0:Work -m '" + m.folder() + "'", &out),
              0)
        << out;
    // Deleted after the list is written, so the program still offers gone.txt but its copy has to
    // fail.
    std::filesystem::remove(m.amigaHost("dh0", "Work/gone.txt"));
  }
  // Takes the row first and swaps the two for Dump::text.
  std::string Shot(int row, int column, int length) const {
    return testsupport::readDump(m.folder() + "/shot").text(column, row, length);
  }
};

TEST_F(EndToEnd, FilesGoAcrossByteForByteBothWays) {
  // Choose C:, back to the Amiga list, mark all and copy; then the DOS list,
  // into DOCS, mark REPORT.TXT and copy it over.
  const std::string keys =
      "4cS57"
      "2<Enter><Down><Enter>7<dump:" +
      m.folder() + "/shot><Esc>";
  testsupport::RunResult r = testsupport::runHeadless(m.folder(), "C:\\SKELVOR.EXE", keys, "", "C:\\");
  ASSERT_EQ(r.exitCode, 0) << r.output;

  EXPECT_EQ(m.readFile('C', "NOTES.TXT"), m.readAmiga("dh0", "Work/notes.txt"));
  EXPECT_EQ(m.readFile('C', "PICTURE.BIN"), Binary());
  // gone.txt sorts before the other two, so their arrival also shows that a failed copy does not
  // stop the run.
  EXPECT_FALSE(m.exists(m.drive('C') + "/GONE.TXT")) << "the failed copy leaves nothing behind";
  EXPECT_EQ(m.readAmiga("dh0", "Work/REPORT.TXT"), "A DOS report.\r\n\x1a");

  EXPECT_EQ(Shot(1, 3, 5), "[ DOS");
  EXPECT_EQ(Shot(20, 3, 10), "C:\\DOCS   ");
  EXPECT_EQ(Shot(3, 2, 12), "♦REPORT.TXT ") << "the marks stay after the copy";
  // 13 characters of text, a carriage return, a line feed and the control-Z make the 16 bytes.
  EXPECT_EQ(Shot(23, 1, 68), "AWRITE: C:\\DOCS\\REPORT.TXT -> DH0:Work/REPORT.TXT (16 bytes, binary)")
      << "the last copy's own message stays in the output area";

  EXPECT_FALSE(m.exists(m.drive('C') + "/PCDLIST.BBD"));
  EXPECT_FALSE(m.exists(m.drive('C') + "/$$~~DIR$"));
  EXPECT_EQ(r.screen.text(1, 1, 80), std::string(80, ' '));
}

TEST_F(EndToEnd, CopiedFilesShowInTheOtherList) {
  // The Amiga list runs gone, notes, picture, so one Down reaches notes.txt, which Enter marks.
  // After the copy, key 2 must show a DOS list that was read anew.
  const std::string keys =
      "4cS<Down><Enter>7"
      "2<dump:" +
      m.folder() + "/shot><Esc>";
  testsupport::RunResult r = testsupport::runHeadless(m.folder(), "C:\\SKELVOR.EXE", keys, "M", "C:\\");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  testsupport::Dump d = testsupport::readDump(m.folder() + "/shot");
  std::vector<std::string> names;
  // Seven rows for six names: the blank last one shows that nothing else was copied.
  for (int row = 2; row <= 8; ++row) names.push_back(d.text(3, row, 12));
  EXPECT_EQ(names, (std::vector<std::string>{"<DOCS>      ", "<JANUS>     ", "COMMAND.COM ", "NOTES.TXT   ",
                                             "PCDLIST.BBD ", "SKELVOR.EXE ", "            "}));
  EXPECT_EQ(d.attribute(1, 22), 0x78) << "monochrome from the tail";
}

}  // namespace
