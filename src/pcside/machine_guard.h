// The machine file is shared by every program of the run; one that cuts it
// short turns the next touch of the machine into SIGBUS. A program checks
// the file when its child has ended, and a SIGBUS handler is the last line
// of defence: a damaged machine ends the program with a message, the
// terminal restored and the run's files removed.
#pragma once

namespace pcside {

// Installs the SIGBUS handler (once).
void guardMachine();

// The machine file still has its stamp and at least the size its header says.
bool machineFileIntact();

// The machine cannot be used any more: says so on stderr and ends (exit
// code 1) without touching it again.
[[noreturn]] void endForDamagedMachine();

}  // namespace pcside
