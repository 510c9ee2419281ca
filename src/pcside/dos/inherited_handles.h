// Standard handles that a program passes on to the child it starts: a
// redirected standard input or output travels as the host descriptor of the
// same number, with a variable (PCSIDE_HANDLE0-2) that says what it is.
#pragma once

#include <string>
#include <vector>

#include "pcside/dos/handles.h"

namespace pcside::dos {

constexpr int kPassedHandleCount = 3;  // standard input, output and error

// Takes over handle h from the parent when it passed it on; otherwise the
// slot keeps its console device.
void adoptInheritedHandle(int handle, OpenFile& slot);

struct PassedHandle {
  int handle;
  int fd;                // the host descriptor to give the child, -1 for none
  bool nullDevice;       // NUL: the child gets /dev/null
  std::string variable;  // NAME=VALUE for the child's environment
};
// Handles 0-2 of this program that are not the console.
std::vector<PassedHandle> handlesToPass();

}  // namespace pcside::dos
