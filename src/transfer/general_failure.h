// The program's one fatal end: a failure that nothing else handles writes its
// code at the cursor and ends the program at once, leaving the screen and
// the files as they are.
#pragma once

namespace skelvor {

// Codes of our own, beside the DOS error codes that a failed DOS call gives.
constexpr int kFailureEndOfFile = 100;  // a file ended where a line was needed

[[noreturn]] void GeneralFailure(int code);

}  // namespace skelvor
