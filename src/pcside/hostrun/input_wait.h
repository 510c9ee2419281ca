// Whether a host program waits for a key: every process of its session is
// asleep, and one of them in a read or a wait for input. A headless run
// hands it the next key of the script only then, as a program of ours gets
// its key when it asks for one.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace pcside::hostrun {

struct SessionLook {
  bool waitsForInput = false;
  // Bytes its processes have read so far (where the kernel does not show
  // that, their context switches): a key was taken once this moved.
  uint64_t progress = 0;
};

SessionLook lookAtSession(pid_t session);

}  // namespace pcside::hostrun
