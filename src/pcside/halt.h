// Ending the running program from anywhere below it, with an exit code.
#pragma once

namespace pcside {

// Thrown by halt(); unwinds to runProgram so a program can also run inside a
// test process.
struct Halt {
  int code;
};

[[noreturn]] inline void halt(int code) { throw Halt{code}; }

}  // namespace pcside
