// The shell and the real Janus utilities together: a JLink drive made,
// entered, filled, unlinked and linked read-only from the shell's keys, a
// text file fetched, and a failing utility whose message stands out in
// colour while the shell reports that the start succeeded.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "janus/janus_fixture.h"
#include "pcside/dos/dos.h"
#include "pcside/machine.h"
#include "shell/shell_fixture.h"
#include "shell_boxes/boxes_fixture.h"
#include "support/test_machine.h"

namespace {

using janustest::DumpLine;
using shelltest::Cell;
using shelltest::ListCell;
using shelltest::RunShell;

struct JanusShell {
  janustest::JanusMachine m;
  JanusShell() {
    m.writeFile('C', "VARNOKSW.CFG", shelltest::StandardConfig());
    m.writeAmiga("dh0", "Work/notes.txt", "first\nsecond\n");
    mkdir(m.amigaHost("dh0", "JL").c_str(), 0777);
    for (const char* program : {"JLINK", "AREAD", "AWRITE", "ATIME", "AMOUSE"})
      boxestest::InstallProgram(m, 'C', std::string("JANUS/") + program + ".EXE", program);
  }
  testsupport::Dump dump(const std::string& name) const { return testsupport::readDump(m.folder() + "/" + name); }
};

std::string Del(int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += "<Del>";
  return keys;
}

TEST(JanusFromTheShell, AJLinkDriveIsMadeEnteredFilledUnlinkedAndLinkedReadOnly) {
  JanusShell s;
  RunShell(s.m, "JCFdh0:JL/F<Enter><Enter><dump:created.txt><Enter>");
  testsupport::Dump created = s.dump("created.txt");
  ASSERT_TRUE(created.valid);
  EXPECT_EQ(DumpLine(created, 1), "MSDOS Command: A>C:\\JANUS\\JLINK.EXE F: dh0:JL/F /C:160");
  EXPECT_EQ(DumpLine(created, 2), "JLINK: DH0:JL/F created (160K) and linked as F:");
  EXPECT_EQ(created.text(23, 22, 10), "╡Success!╞");
  EXPECT_EQ(pcside::machine().drives[5].kind, pcside::DriveKind::JLink);

  // ALT-F enters the new drive; a file fetched there shows in its list.
  RunShell(s.m, "<Alt-F>Rdh0:work/notes.txt<Enter>" + Del(18) + "NOTES.TXT<Enter>yy<Enter>");
  EXPECT_EQ(pcside::dos::currentDrive(), 5);
  EXPECT_EQ(s.m.readAmiga("dh0", "JL/F.drive/NOTES.TXT"), "first\r\nsecond\r\n");
  EXPECT_EQ(ListCell(1), Cell("NOTES.TXT"));

  // Unlinked from C:, the drive is gone and its files stay on the Amiga side.
  RunShell(s.m, "JUFDH0:JL/F<Enter><Enter>", "C:\\");
  EXPECT_EQ(pcside::machine().drives[5].kind, pcside::DriveKind::None);
  EXPECT_FALSE(pcside::dos::driveExists(5));
  EXPECT_TRUE(s.m.amigaExists("dh0", "JL/F.drive/NOTES.TXT"));

  // Linked read-only, it refuses a new file: AREAD says so in red, the
  // shell reports the start as a success.
  RunShell(s.m, "JMFDH0:JL/F<Enter>y<Enter>", "C:\\");
  EXPECT_EQ(pcside::machine().drives[5].readOnly, 1);
  RunShell(s.m, "Rdh0:work/notes.txt<Enter>" + Del(18) + "F:\\NEW.TXT<Enter>yy<dump:refused.txt><Enter>", "C:\\");
  testsupport::Dump refused = s.dump("refused.txt");
  ASSERT_TRUE(refused.valid);
  EXPECT_EQ(DumpLine(refused, 2), "AREAD: F:\\NEW.TXT: Write protect error");
  EXPECT_EQ(refused.attribute(1, 2), 0x0C);
  EXPECT_EQ(refused.attribute(1, 1), 0x07) << "the screen's own colour";
  EXPECT_EQ(refused.text(23, 22, 10), "╡Success!╞");
  EXPECT_FALSE(s.m.amigaExists("dh0", "JL/F.drive/NEW.TXT"));
}

TEST(JanusFromTheShell, AFailingUtilityShowsItsMessageInAnotherColourUnderSuccess) {
  JanusShell s;
  s.m.writeFile('C', "REPORT.TXT", "r\r\n");
  RunShell(s.m, "<F6>W" + Del(10) + "DH9:report.txt<Enter>yy<dump:failed.txt><Enter>");
  testsupport::Dump d = s.dump("failed.txt");
  ASSERT_TRUE(d.valid);
  EXPECT_EQ(DumpLine(d, 1), "MSDOS Command: A>C:\\JANUS\\AWRITE.EXE REPORT.TXT DH9:report.txt");
  EXPECT_EQ(DumpLine(d, 2), "AWRITE: No such Amiga volume DH9:");
  for (int column = 1; column <= 33; ++column) EXPECT_EQ(d.attribute(column, 2), 0x0C) << column;
  EXPECT_EQ(d.attribute(1, 1), 0x07);
  EXPECT_EQ(d.text(23, 22, 10), "╡Success!╞");
  EXPECT_NE(DumpLine(d, 23).find("AWrite Complete."), std::string::npos);
}

TEST(JanusFromTheShell, AWriteSendsTheSelectedTextFileWithAmigaLineEnds) {
  JanusShell s;
  s.m.writeFile('C', "REPORT.TXT", "one\r\ntwo\r\n");
  RunShell(s.m, "<F6>W" + Del(10) + "DH0:Work/Report.txt<Enter>yy<Enter>");
  EXPECT_EQ(s.m.readAmiga("dh0", "Work/Report.txt"), "one\ntwo\n");
  EXPECT_EQ(s.m.readFile('C', "REPORT.TXT"), "one\r\ntwo\r\n");
}

}  // namespace
