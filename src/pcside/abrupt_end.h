// Ending a program of ours at once, outside the normal way back to its main:
// after a signal that was passed on to its child, or when the machine file
// was damaged. What must not be left behind (the terminal's state, files of
// the run) is registered here and undone first.
#pragma once

namespace pcside {

// Registers a clean-up to run before an abrupt end (the last one first).
void atAbruptEnd(void (*cleanup)());

// Runs the clean-ups and exits with code.
[[noreturn]] void endNow(int code);

// Runs the clean-ups and ends by the signal's default action, as the
// signal would have ended the program had nothing caught it.
[[noreturn]] void endBySignal(int sig);

}  // namespace pcside
