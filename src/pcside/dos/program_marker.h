// Program files of a machine folder that stand for a program of ours: a
// marker naming it ("PCSIDE-PROGRAM VARNOKSW"), or the shell script older
// machine folders hold, which started it by a build's absolute path.
#pragma once

#include <string>

namespace pcside::dos {

// The marker text for a program of ours.
std::string programMarker(const std::string& name);

enum class MarkedProgram {
  None,     // not a file of this kind: the host program itself
  Found,    // `program` is the host path to start
  Missing,  // a marker, but no such program in the program folder
};

// What the host file stands for. An old script whose program is not in our
// program folder counts as None, so that it still runs as it always did.
MarkedProgram markedProgram(const std::string& hostFile, std::string& program);

}  // namespace pcside::dos
