// Running a box in-process on a test machine over the shell's main screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "support/test_machine.h"

namespace boxestest {

struct BoxRun {
  int exitCode = -1;   // 124: the keys ran out while the box still waited
  uint32_t bells = 0;
};

// Draws the main screen in normal colours with the full screen active, loads
// the keys and runs the body; the shell's state starts fresh.
BoxRun RunOnMainScreen(testsupport::TestMachine& machine, const std::string& keys,
                       const std::function<void()>& body);

// A host script at the drive's relative path that starts one of our built
// programs (build/bin/NAME), as a machine folder's program files do.
void InstallProgram(testsupport::TestMachine& machine, char drive, const std::string& relativePath,
                    const std::string& programName);

// Cells of a row as code page 437 bytes with trailing blanks removed.
std::string TrimmedText(int column, int row, int length);

}  // namespace boxestest
