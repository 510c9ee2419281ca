// What the Janus utilities write on the screen. Success output is plain DOS
// console text and keeps the screen's colours; a failure is written in a
// colour the screen did not have at the cursor, which is how a caller that
// reads only the screen tells a failed run from a good one.
#pragma once

#include <string_view>

namespace janus {

// A line of ordinary output, ended with CR LF, on the DOS standard output
// (the screen unless the command line redirected it).
void reportLine(std::string_view text);

// The text in the failure colour, ended with CR LF, always on the screen.
void reportFailureText(std::string_view text);

// "PROGRAM: text" in the failure colour, ended with CR LF.
void reportFailure(std::string_view program, std::string_view text);

// reportFailure, then the program ends with the exit code (not 0).
[[noreturn]] void fail(std::string_view program, std::string_view text, int exitCode = 1);

}  // namespace janus
