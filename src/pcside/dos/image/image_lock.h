// The advisory locks that keep a disk image to one machine while it runs.
#pragma once

#include <string>

#include "pcside/machine.h"

namespace pcside::dos::image {

// Takes an exclusive lock (flock) on the image file of every image drive of
// the machine being powered on, held by this process until it ends or
// powers on another machine. Returns "" or which image is in use elsewhere.
// A missing image is no error here: its drive is simply not ready.
std::string lockImageDrives(const MachineState& state);

void releaseImageLocks();

}  // namespace pcside::dos::image
