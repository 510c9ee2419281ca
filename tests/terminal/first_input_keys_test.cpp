// The outermost program of ours shows its first frame before it looks at
// terminfo; the keys terminfo gives the terminal are read right all the same,
// from the very first one (a real pty, a launcher run).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "support/run_fixture.h"

namespace {

class FirstInputKeys : public testsupport::RunFixture {};

// On the Linux console Shift+Tab is Esc Tab, which the built-in table reads
// as Alt+Tab; KEYECHO ends only on Shift+Tab.
TEST_F(FirstInputKeys, TheFirstKeyIsReadAsTerminfoHasIt) {
  testsupport::PtyRun run;
  ASSERT_TRUE(run.start(launch({"C:\\KEYECHO.EXE", "0F00"}), terminalEnv("linux")));
  ASSERT_TRUE(run.waitFor("KEYECHO: keys as BIOS codes, 0F00 ends")) << run.output();
  run.send("\x1b\t");
  int status = run.waitExit(5);
  ASSERT_NE(status, -1) << "Esc Tab was not read as Shift+Tab: " << run.output();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
