/*
 * Runs a piece of shell code over a freshly drawn main screen, without the shell's own command
 * loop. The keys are loaded first, then the state is reset, and the colours, main screen and body
 * follow inside the attached run. A body must therefore set shell variables itself, since values
 * set before the call may be lost in the reset.
 */
#include "boxes_fixture.h"

#include <sys/stat.h>

#include <filesystem>

#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "shell/main_screen.h"
#include "shell/state.h"
#include "toolkit/screen.h"

namespace boxestest {

BoxRun RunOnMainScreen(testsupport::TestMachine& machine, const std::string& keys,
                       const std::function<void()>& body) {
  machine.keys(keys);
  varnok::ResetShellState();
  BoxRun run;
  const uint32_t before = pcside::machine().bellCount;
  run.exitCode = pcside::runAttached("", [&](const std::string&) {
    toolkit::SetColours(7, 0, 'H');
    varnok::MainScreen();
    body();
  });
  run.bells = pcside::machine().bellCount - before;
  return run;
}

void InstallProgram(testsupport::TestMachine& machine, char drive, const std::string& relativePath,
                    const std::string& programName) {
  machine.writeFile(drive, relativePath,
                    "#!/bin/sh\nexec '" + testsupport::binFolder() + "/" + programName + "' \"$@\"\n");
  // The host starts the script directly, so it needs the execute permission.
  chmod((machine.drive(drive) + "/" + relativePath).c_str(), 0755);
}

std::string TrimmedText(int column, int row, int length) {
  std::string s = testsupport::screenText(column, row, length);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace boxestest
