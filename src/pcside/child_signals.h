// Ending signals while a child program runs. A program that waits for its
// child and gets SIGTERM, SIGHUP, SIGINT or SIGQUIT from someone passes it
// on to the child, waits for the child to end, and then ends the same way,
// so that a signal to the launcher ends the whole run and leaves no program
// behind. Ctrl-C and Ctrl-\ typed at the terminal reach the child by
// themselves and are not passed on again.
#pragma once

#include <sys/types.h>

namespace pcside {

class ChildSignals {
 public:
  ChildSignals();  // installs the handlers (before the child starts)
  ~ChildSignals();  // puts back the handlers there were
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;

  // The child has started: a signal that came before goes to it now.
  void started(pid_t child);
  // The same for a child that leads a process group of its own (a host
  // program on its own terminal): signals go to the whole group.
  void startedGroup(pid_t leader) { started(-leader); }
  // The signal that came while the child ran (0: none).
  int received() const;
};

}  // namespace pcside
