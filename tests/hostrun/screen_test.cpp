// A host program that is not ours runs inside the PC screen: what it prints
// lands in video memory where DOS output would, in the nearest colours and
// glyphs, and stays under the result box that follows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hostrun/demo_fixture.h"

namespace {

using hostruntest::DemoMachine;

std::string attributes(const testsupport::Dump& d, int column, int row, int length) {
  std::string s;
  char hex[3];
  for (int i = 0; i < length; ++i) {
    std::snprintf(hex, sizeof hex, "%02X", d.attribute(column + i, row));
    s += hex;
  }
  return s;
}

TEST(HostScreen, OutputColoursAndCursorMoveStayUnderTheResultBox) {
  DemoMachine m;
  m.writeFile("VARNOK/low.txt", "low\n");
  m.showOnly("LOW.TXT");
  // E runs the demo's EDIT.EXE, which starts $VISUAL: here the painting program.
  testsupport::Dump d = m.shellAtResultBox("E", {{"VISUAL", testsupport::binFolder() + "/hostpaint"}});
  EXPECT_EQ(d.text(1, 1, 40), "MSDOS Command: A>C:\\DOS\\EDIT.EXE LOW.TXT");
  EXPECT_EQ(d.text(1, 2, 15), "plain line one ");
  EXPECT_EQ(d.text(1, 3, 15), "plain line two ");
  EXPECT_EQ(d.text(1, 4, 56), "red bright blue black on green palette yellow rgb white ");
  struct Run {
    int column, length;
    const char* attribute;
    const char* what;
  } runs[] = {
      {1, 3, "04", "SGR 31: red"},
      {5, 11, "09", "bold blue: light blue"},
      {17, 14, "20", "black on green"},
      {32, 14, "0E", "palette 226: yellow"},
      {47, 9, "0F", "RGB 250,250,250: white"},
      {4, 1, "07", "reset: light grey on black"},
  };
  for (const Run& run : runs) {
    std::string want;
    for (int i = 0; i < run.length; ++i) want += run.attribute;
    EXPECT_EQ(attributes(d, run.column, 4, run.length), want) << run.what;
  }
  // Reverse video, then characters code page 437 has, has a look-alike of,
  // or has nothing for.
  EXPECT_EQ(d.text(1, 5, 22), "reverse café ┌─┐ \"q\" ?");
  EXPECT_EQ(attributes(d, 1, 5, 8), "70707070707070" "07");
  // The cursor move: the text at row 20, column 40; the box below it.
  EXPECT_EQ(d.text(40, 20, 10), "moved here");
  EXPECT_EQ(d.text(20, 22, 3), "╔══");
  EXPECT_EQ(d.text(21, 23, 38), "            Editor Complete.          ");
  EXPECT_EQ(d.text(1, 21, 80), std::string(80, ' '));
}

TEST(HostScreen, OnAMonochromeAdapterColoursBecomeTheMonochromeAttributes) {
  DemoMachine m;
  std::string ini = m.folder() + "/machine.ini";
  std::string text;
  {
    std::ifstream in(ini);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  size_t at = text.find("adapter = colour");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 16, "adapter = mono");
  std::ofstream(ini) << text;
  m.linkHostProgram("PAINT.EXE", "hostpaint");
  auto r = m.run("C:\\PAINT.EXE", "", {}, "C:\\");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.screen.valid);
  EXPECT_EQ(r.screen.text(1, 3, 15), "red bright blue");
  EXPECT_EQ(attributes(r.screen, 1, 3, 16), "070707070F0F0F0F0F0F0F0F0F0F0F07") << "colours plain, bold bright";
  EXPECT_EQ(attributes(r.screen, 1, 4, 8), "70707070707070" "07") << "reverse";
  // Where the program left the cursor, in the monochrome adapter's block.
  EXPECT_EQ(r.screen.cursorColumn, 5);
  EXPECT_EQ(r.screen.cursorRow, 22);
  EXPECT_EQ(r.screen.cursorStart, 0);
  EXPECT_EQ(r.screen.cursorEnd, 13);
}

TEST(HostScreen, TheRealTerminalSettingKeepsAProgramOffThePcScreen) {
  struct Case {
    const char* list;
    bool real;
  } cases[] = {
      {nullptr, false},
      {"paint.exe, C:\\OTHER.EXE", true},  // by file name, in any case
      {"C:\\OTHER.EXE , c:\\paint.exe", true},  // by DOS path
      {"C:\\DOS\\PAINT.EXE", false},    // another program of that name
      {"PAINT", false},
  };
  for (const Case& c : cases) {
    DemoMachine m(c.list ? std::string("[terminal]\nreal-terminal = ") + c.list + "\n" : "");
    m.linkHostProgram("PAINT.EXE", "hostpaint");
    auto r = m.run("C:\\PAINT.EXE", "", {}, "C:\\");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(r.screen.valid);
    // Given the real terminal (here the launcher's output), its text goes
    // there and the PC screen keeps what it had.
    EXPECT_EQ(r.screen.text(1, 1, 14) == "plain line one", !c.real) << (c.list ? c.list : "no list");
    EXPECT_EQ(r.output.find("plain line one") != std::string::npos, c.real) << r.output;
  }
}

}  // namespace
