// The shell program itself through the launcher: LPT1 as opened at start-up
// takes the printed bytes unchanged, a configured editor starts, and F5
// saves the file.
#include <gtest/gtest.h>

#include <string>

#include "shell/shell_fixture.h"
#include "shell_boxes/boxes_fixture.h"
#include "shell_ext/ext_fixture.h"
#include "support/test_machine.h"

namespace {

TEST(ThroughTheLauncher, PrintEditAndSave) {
  exttest::ExtMachine m(exttest::ConfigValues("DOC.TXT", "60"));
  m.writeFile('C', "DOC.TXT", "one\r\n\x01\x1B\x7F\xFF\r\n");
  boxestest::InstallProgram(m, 'C', "VARNOKSW.EXE", "VARNOKSW");
  std::string keys = "PYnn<Enter>E<Enter><F5><Enter><Del><Del>30";
  for (int i = 0; i < 13; ++i) keys += "<Enter>";
  keys += "S<Esc>y";
  testsupport::RunResult r = testsupport::runHeadless(m.folder(), "C:\\VARNOKSW.EXE", keys, "", "C:\\");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(m.printed(), "\r\n\r\n"
                         "one\b\b\bone\b \r\n"
                         "\x01\x1B\x7F\xFF\b\b\b\b\x01\x1B\x7F\xFF\b \r\n"
                         "\f")
      << "control codes reach the printer as they are";
  ASSERT_EQ(m.runs().size(), 1u);
  EXPECT_EQ(m.runs()[0].program, "EDLIN");
  EXPECT_EQ(m.runs()[0].tail, " DOC.TXT");
  EXPECT_EQ(m.readFile('C', "VARNOKSW.CFG"), shelltest::ConfigText(exttest::ConfigValues("DOC.TXT", "30")));
}

}  // namespace
