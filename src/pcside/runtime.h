// The life of one program on the PC side.
#pragma once

#include <functional>
#include <string>

#include "pcside/halt.h"

namespace pcside {

// The name of the ELF section that marks a program of ours.
constexpr const char* kProgramMarkerSection = ".pcside_program";

// Runs a program's body on the machine: attaches to the running machine
// (PCSIDE_MACHINE) or boots the default one, takes the terminal unless the
// run is headless, and returns the exit code. The body gets the DOS command
// tail (PCSIDE_TAIL, or the arguments joined behind a blank).
int runProgram(int argc, char** argv, const std::function<void(const std::string& tail)>& body);

// The same on a machine this process is already attached to (tests).
int runAttached(const std::string& tail, const std::function<void(const std::string& tail)>& body);

}  // namespace pcside
