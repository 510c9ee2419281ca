// The whole program in this process with the real command interpreter and
// Janus utilities: start-up, the two lists, the refusals, directory changes
// on both sides, and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcside/video.h"
#include "support/test_machine.h"
#include "transfer/main_screen.h"
#include "transfer/palette.h"
#include "transfer/program_state.h"
#include "transfer/screen_output.h"
#include "transfer/skelvor.h"
#include "transfer/transfer_fixture.h"

namespace {

using transfertest::ListFile;
using transfertest::ListLine;

// Row comes first here, column second, while Dump::text takes the column first. Blanks at the end
// are cut but leading ones stay, which is why the status line expected below starts with a blank.
std::string Trimmed(const testsupport::Dump& d, int row, int column, int length) {
  std::string s = d.text(column, row, length);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The names on the window rows, top down, up to the first blank row.
std::vector<std::string> Names(const testsupport::Dump& d) {
  std::vector<std::string> names;
  // Screen rows 2 to 14 are the 13 rows of the list window, so a longer list gives its visible
  // page alone.
  for (int row = 2; row <= 14; ++row) {
    // Column 2 holds the mark, so the name starts at 3. Thirty columns end at 32, short of the
    // size field that begins at 34.
    std::string name = Trimmed(d, row, 3, 30);
    if (name.empty()) break;
    names.push_back(name);
  }
  return names;
}

// Each test gets a new machine, but the program state and the screen belong to the process, so
// SetUp puts both back. Dumps show the screen in the middle of a run; transfertest::Text and
// Attributes read it as it stands after the run.
class CommandLoop : public ::testing::Test {
 protected:
  transfertest::TransferMachine m;
  void SetUp() override {
    transfertest::FreshProgram();
    m.InstallPrograms();
    // The screen as the program finds it.
    pcside::video::fill(0, 0, 79, 24, {' ', 0x07});
  }
  void AmigaList() {
    m.writeAmiga(
        "ram", "PCDLIST.BBD",
        ListFile("DH0:Work",
                 {ListLine(11, "03/17/87 13:05", "/notes.txt"), ListLine(22, "03/18/87 09:00", "/Src/main.c"),
                  ListLine(33, "03/18/87 09:01", "/Src/util.c"), ListLine(44, "03/19/87 17:45", "/letter.txt")}));
  }
  // The result is the exit code of Main, so 0 also tells that the keys sufficed to bring the
  // program to its own end.
  int Run(const std::string& keys, const std::string& tail = "") {
    return transfertest::RunWithKeys(m, keys, [&] { skelvor::Main(tail); });
  }
  testsupport::Dump Shot(const std::string& name) const { return testsupport::readDump(m.folder() + "/" + name); }
};

TEST_F(CommandLoop, StartsOnTheAmigaListAndDeletesItsCopyAtTheEnd) {
  AmigaList();
  EXPECT_EQ(Run("<dump:shot1><Esc>"), 0);
  testsupport::Dump d = Shot("shot1");
  ASSERT_TRUE(d.valid);
  EXPECT_EQ(d.text(1, 1, 20), "╔═[ AMY DIRECTORY ]═");
  EXPECT_EQ(Names(d), (std::vector<std::string>{"<Src>", "letter.txt", "notes.txt"}));
  // The list has no line for Src itself. The entry is built from the paths of the files in it and
  // carries the date of main.c, 09:00, not the 09:01 of util.c.
  EXPECT_EQ(d.text(1, 2, 58), "║ <Src>                              <DIR> 03/18/87 09:00 ");
  // From column 3: 31 columns of name, 10 of size and 14 of date and time, then the blank mark
  // column 58, 56 in all. The size fills columns 34 to 43, right up against the date at 44.
  EXPECT_EQ(d.text(3, 4, 56), "notes.txt" + std::string(22, ' ') + "        11" + "03/17/87 13:05 ");
  EXPECT_EQ(d.attribute(2, 2), 0x3F);
  // Four files are listed, but the two in Src fold into one directory entry, which leaves three
  // items.
  EXPECT_EQ(d.text(1, 15, 16), "╚═[ 3 - items ]═");
  EXPECT_EQ(Trimmed(d, 17, 1, 80), "║ DH0:Work                                                                    ║");
  EXPECT_EQ(Trimmed(d, 22, 1, 80), " Select from commands or use arrows & HOME/END/PGUP/PGDN to move");
  // rfind with position 0 tests for a prefix, so whatever AREAD prints after the two paths is left
  // open.
  EXPECT_EQ(Trimmed(d, 23, 1, 80).rfind("AREAD: RAM:PCDLIST.BBD -> C:\\PCDLIST.BBD", 0), 0u) << Trimmed(d, 23, 1, 80);

  EXPECT_FALSE(m.exists(m.drive('C') + "/PCDLIST.BBD"));
  EXPECT_TRUE(m.exists(m.amigaHost("ram", "PCDLIST.BBD")));
  EXPECT_EQ(transfertest::Text(1, 1, 80), std::string(80, ' '));
  // Two hex digits per cell, so "0707" is two cells of the 0x07 that SetUp filled in. Rows and
  // columns count from 1 here, from 0 in video::fill.
  EXPECT_EQ(transfertest::Attributes(1, 1, 2), "0707") << "the screen goes back to its colour at the start";
  EXPECT_EQ(transfertest::Attributes(25, 79, 2), "0707");
}

// The tail is lower case and longer than one letter, so neither the case nor the rest of the word
// matters. In an attribute the high digit is the background: 0x70 is black on grey, the reverse of
// 0x07.
TEST_F(CommandLoop, AnMInTheTailGivesTheMonochromePalette) {
  AmigaList();
  EXPECT_EQ(Run("<dump:shot1><Esc>", " mono"), 0);
  testsupport::Dump d = Shot("shot1");
  EXPECT_EQ(d.attribute(1, 1), 0x07);
  EXPECT_EQ(d.attribute(2, 2), 0x70) << "bar";
  EXPECT_EQ(d.attribute(3, 3), 0x07) << "list row";
  EXPECT_EQ(d.attribute(60, 3), 0x0F) << "command box";
  EXPECT_EQ(d.attribute(65, 4), 0x70) << "hot key";
  EXPECT_EQ(d.attribute(1, 22), 0x78) << "status line";
}

// Q is no drive letter and the prompt passes over it; c chooses the drive. The keys 1 and S then
// ask for an Amiga list that was not read, so all three dumps must agree.
TEST_F(CommandLoop, WithoutAnAmigaListTheDosDriveIsAskedFor) {
  // RAM:PCDLIST.BBD is missing: AREAD fails, the copy does not open.
  EXPECT_EQ(Run("Qc<dump:shot1>1<dump:shot2>S<dump:shot3><Esc>"), 0)
      << "Esc must not try to delete a list copy that never came";
  for (const char* shot : {"shot1", "shot2", "shot3"}) {
    testsupport::Dump d = Shot(shot);
    SCOPED_TRACE(shot);
    EXPECT_EQ(d.text(1, 1, 20), "╔═[ DOS DIRECTORY ]═");
    // PCDLIST.BBD is absent because AREAD had nothing to copy. Where the list does arrive, its
    // copy shows up among the DOS files until the program ends.
    EXPECT_EQ(Names(d), (std::vector<std::string>{"<JANUS>", "COMMAND.COM", "SKELVOR.EXE"}));
    EXPECT_EQ(Trimmed(d, 20, 3, 70), "C:\\");
    EXPECT_EQ(Trimmed(d, 17, 3, 70), "RAM:");
  }
  EXPECT_FALSE(m.exists(m.drive('C') + "/$$~~DIR$"));
}

TEST_F(CommandLoop, RefusedCommandsLeaveTheListAsItWas) {
  AmigaList();
  // No drive is chosen yet, so 2 and S have no DOS list to turn to. The first Esc answers the
  // drive prompt of 4, the second ends the program.
  EXPECT_EQ(Run("<Down>2<dump:shot1>S<dump:shot2>4<Esc><dump:shot3><Esc>"), 0);
  for (const char* shot : {"shot1", "shot2", "shot3"}) {
    testsupport::Dump d = Shot(shot);
    SCOPED_TRACE(shot);
    EXPECT_EQ(d.text(1, 1, 20), "╔═[ AMY DIRECTORY ]═");
    EXPECT_EQ(d.attribute(2, 3), 0x3F) << "the bar stays on the second entry";
    EXPECT_EQ(Trimmed(d, 22, 1, 80), " Select from commands or use arrows & HOME/END/PGUP/PGDN to move");
  }
}

TEST_F(CommandLoop, DirectoriesOnBothSidesAndSwitching) {
  AmigaList();
  m.writeFile('C', "DOCS/REPORT.TXT", "report\r\n");
  EXPECT_EQ(Run("<Enter><dump:shot1><Down>1<dump:shot9><Up><Enter><dump:shot2>"
                "4c<dump:shot3><Enter><dump:shot4><Enter><dump:shot5>"
                "S<dump:shot6><Enter>S<dump:shot7>3<dump:shot8><Esc>"),
            0);
  struct Expect {
    const char* shot;
    const char* header;
    std::vector<std::string> names;
    const char* path;
  };
  // In the order of the keys, so shot9 stands second. Key 1 in shot9 reads the list again but
  // keeps DH0:Work/Src; key 3 in shot8 returns to DH0:Work although the Amiga side was left in
  // Src.
  const Expect expects[] = {
      {"shot1", "[ AMY", {"<PARENT>", "main.c", "util.c"}, "DH0:Work/Src"},
      {"shot9", "[ AMY", {"<PARENT>", "main.c", "util.c"}, "DH0:Work/Src"},
      {"shot2", "[ AMY", {"<Src>", "letter.txt", "notes.txt"}, "DH0:Work"},
      {"shot3", "[ DOS", {"<DOCS>", "<JANUS>", "COMMAND.COM", "PCDLIST.BBD", "SKELVOR.EXE"}, "C:\\"},
      {"shot4", "[ DOS", {"<PARENT>", "REPORT.TXT"}, "C:\\DOCS"},
      {"shot5", "[ DOS", {"<DOCS>", "<JANUS>", "COMMAND.COM", "PCDLIST.BBD", "SKELVOR.EXE"}, "C:\\"},
      {"shot6", "[ AMY", {"<Src>", "letter.txt", "notes.txt"}, "DH0:Work"},
      {"shot7", "[ DOS", {"<DOCS>", "<JANUS>", "COMMAND.COM", "PCDLIST.BBD", "SKELVOR.EXE"}, "C:\\"},
      {"shot8", "[ AMY", {"<Src>", "letter.txt", "notes.txt"}, "DH0:Work"},
  };
  for (const Expect& e : expects) {
    testsupport::Dump d = Shot(e.shot);
    SCOPED_TRACE(e.shot);
    EXPECT_EQ(d.text(3, 1, 5), e.header);
    EXPECT_EQ(Names(d), e.names);
    EXPECT_EQ(Trimmed(d, std::string(e.header) == "[ AMY" ? 17 : 20, 3, 70), e.path);
    EXPECT_EQ(d.attribute(2, 2), 0x3F) << "every reading starts with the bar at the top";
  }
}

TEST_F(CommandLoop, ARereadRedrawsALayoutThatWasScrolledAway) {
  AmigaList();
  // This copy on C: differs from the list in RAM:, one entry against three. The ListCount of 1 at
  // the end shows that the reread takes the copy and does not fetch the list again.
  m.writeFile('C', "PCDLIST.BBD", ListFile("DH0:Work", {ListLine(11, "03/17/87 13:05", "/notes.txt")}));
  ASSERT_EQ(transfertest::RunWithKeys(m, "",
                                      [] {
                                        skelvor::SetAttribute(skelvor::Colours().ScreenAttr);
                                        skelvor::DrawMainScreen();
                                        // The star sits in a cell that drawing the layout blanks,
                                        // so its survival or loss tells whether the layout was
                                        // drawn.
                                        skelvor::PutText(5, 80, "*");
                                        skelvor::RereadShownList();
                                      }),
            0);
  EXPECT_EQ(transfertest::Text(5, 80, 1), "*") << "an intact layout is not drawn again";
  ASSERT_EQ(transfertest::RunWithKeys(m, "",
                                      [] {
                                        pcside::video::scrollUp(0, 0, 79, 24, 0x1F);
                                        skelvor::RereadShownList();
                                      }),
            0);
  EXPECT_TRUE(skelvor::LayoutIntact());
  EXPECT_EQ(transfertest::Text(5, 80, 1), " ");
  EXPECT_EQ(transfertest::Text(3, 64, 12), "[ COMMANDS ]");
  EXPECT_EQ(skelvor::State().ListCount, 1);
}

}  // namespace
