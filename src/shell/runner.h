// Starting child programs: the one routine every outside program goes
// through, and the help programs of F1 and F2.
#pragma once

#include <cstdint>
#include <string_view>

namespace varnok {

inline constexpr int kProgramPathLimit = 79;   // characters of the path DOS gets
inline constexpr int kCommandTailLimit = 126;  // characters of a DOS command tail

// Starts the program file itself (with its .COM or .EXE, no PATH search, no
// command interpreter) with the tail as built by the caller, waits for it and
// sets LastDosError (0: it ran, whatever its exit code). Clears RunningFlag so
// the whole main screen is rebuilt and the list re-read afterwards.
void RunProgram(std::string_view programPath, std::string_view commandTail);

// F1 (scan code 3Bh) and F2 (3Ch): the help program from the current
// directory, then the outcome in the result box.
void StartHelpProgram(uint8_t scanCode);
// The same for the extended key in ScanCode, for the key dispatch table.
void StartHelpProgramForKey();

}  // namespace varnok
