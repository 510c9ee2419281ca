// A tmux server that does not outlive the test that started it. A watcher
// outside the test's process tree holds the reading end of a pipe whose
// only writer is the test: when the test ends in any way (TearDown, a
// crash, SIGKILL from a time-out), the pipe reports its end and the watcher
// kills the server of that socket.
#pragma once

#include <sys/types.h>

#include <string>

namespace e2e {

class TmuxServerGuard {
 public:
  // The server of `tmux -S socket`.
  explicit TmuxServerGuard(const std::string& socket);
  ~TmuxServerGuard();  // the watcher kills the server and ends
  TmuxServerGuard(const TmuxServerGuard&) = delete;
  TmuxServerGuard& operator=(const TmuxServerGuard&) = delete;

  bool watching() const { return writer_ >= 0; }

 private:
  int writer_ = -1;
};

}  // namespace e2e
