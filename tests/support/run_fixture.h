// Runs of the launcher on a terminal: a ready machine folder (pcside init)
// with the test programs keyecho and machinecutter on C:, and what a test
// checks once a run has ended.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/pty_run.h"

namespace testsupport {

// A fresh folder below /tmp holding a ready machine folder `m` (pcside
// init) with the test programs on C: (KEYECHO.EXE, CUTTER.EXE). Returns the
// folder, "" (with a message in *error) when it cannot be made.
std::string makeMachineWithTestPrograms(std::string* error);

class RunFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& machineFolder() const { return machine_; }
  // pcside run -m FOLDER ARGS...
  std::vector<std::string> launch(const std::vector<std::string>& args) const;
  // TERM=xterm in a UTF-8 locale, whatever the caller's.
  static std::vector<std::string> terminalEnv(const std::string& term = "xterm");
  // Starts KEYECHO on the machine and waits for its screen.
  bool startKeyecho(PtyRun& run, int columns = 80, int rows = 25);
  // The program the launcher started (its one child), 0 when there is none.
  static pid_t programOf(const PtyRun& run);
  // The machine file the folder's marker names ("" when there is no marker).
  std::string runningMachineFile() const;
  std::string markerPath() const { return machine_ + "/.running"; }
  // No process of the run, no machine file, no marker.
  void expectNothingLeft(const PtyRun& run, const std::string& machineFile) const;
  // The terminal's modes are as before the start, and the last thing
  // written left the alternate screen with the cursor shown.
  static void expectTerminalGivenBack(const PtyRun& run);

 private:
  std::string folder_, machine_;
};

}  // namespace testsupport
