// A program halted with files open (the key script ends inside HexView)
// leaves no handle behind: thirty such halts in one process.
#include <gtest/gtest.h>

#include "files_fixture.h"
#include "pcside/dos/handles.h"
#include "shell/shell_fixture.h"

namespace {

TEST(HaltedHandles, ThirtyHaltsInsideHexViewLeaveTheHandleTableAsItBegan) {
  filestest::FilesMachine fm;
  fm.file("HEX.DAT", "ABCDEFGHIJKLMNOP");
  int before = pcside::dos::handlesInUse();
  for (int run = 1; run <= 30; ++run) {
    SCOPED_TRACE(run);
    shelltest::ShellRun result = fm.run(fm.select("HEX.DAT") + "h");
    EXPECT_EQ(result.exitCode, 124);  // the keys ran out inside HexView
    EXPECT_EQ(testsupport::screenText(2, 2, 24), "00000000  41 42 43 44 45");
    EXPECT_EQ(pcside::dos::handlesInUse(), before);
  }
}

}  // namespace
