// Starting a host process for DOS exec: argument vector, environment,
// working folder and redirected standard handles, never through a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "pcside/dos/inherited_handles.h"

namespace pcside::dos {

struct SpawnRequest {
  std::string program;                // host path
  std::vector<std::string> arguments; // argv, the program first
  std::vector<std::string> environment;
  std::string folder;                 // the child's working folder
  std::vector<PassedHandle> passed;   // redirected handles 0-2, applied last
  std::string terminal;               // a pseudo-terminal's slave: the child's
                                      // own session, controlling terminal and
                                      // handles 0-2 ("" keeps ours)
  bool ourRuntime = false;            // a binary of ours: its runtime lets the
                                      // signals through first thing (runProgram)
};

// The child's environment: ours without the PC side's own variables, then
// the passed handles, the machine and the tail.
std::vector<std::string> childEnvironment(const std::string& tail, const std::vector<PassedHandle>& passed);

// Starts the process; 0 and its pid, or an errno value.
int spawnChild(const SpawnRequest& request, pid_t& pid);

// Waits for it; the exit code DOS reports (128 + signal when killed).
int waitChild(pid_t pid);
int exitCodeOf(int status);

}  // namespace pcside::dos
