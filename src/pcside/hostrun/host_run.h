// Runs a host program that is not ours inside the PC screen: on a
// pseudo-terminal of 80 x 25 whose output a terminal emulator writes into
// video memory, while the screen is presented as for any program; keys from
// the key decoder or the key script reach it as an xterm sends them.
#pragma once

#include "pcside/dos/spawn.h"

namespace pcside::hostrun {

// Starts the program as the request says, on its own terminal, and waits
// for it. 0 with its exit code, or an errno value when it could not start.
// In a headless run whose script runs out while the program waits for a
// key, the program is ended and its exit code is 124.
int runOnScreen(dos::SpawnRequest request, int& exitCode);

// For a process that starts programs without presenting the screen itself
// (the launcher): a host program it starts opens the terminal for its run,
// unless the run is headless. Off by default, so that a test process never
// takes the terminal of whoever runs it.
void presentForOwnRuns(bool on);

}  // namespace pcside::hostrun
