#include "tmux_server_guard.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace e2e {
namespace {

// In the watcher: waits for the test's end, then kills the server.
[[noreturn]] void watch(int reader, const std::string& socket) {
  int quiet = open("/dev/null", O_RDWR);
  if (quiet >= 0) {
    dup2(quiet, 0);
    dup2(quiet, 1);
    dup2(quiet, 2);
  }
  char c;
  for (;;) {
    ssize_t n = read(reader, &c, 1);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
  execlp("tmux", "tmux", "-S", socket.c_str(), "kill-server", static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

TmuxServerGuard::TmuxServerGuard(const std::string& socket) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  pid_t middle = fork();
  if (middle == 0) {
    // A session and a parent of its own: whoever kills the test's process
    // tree or group does not reach the watcher.
    setsid();
    if (fork() == 0) {
      close(ends[1]);
      watch(ends[0], socket);
    }
    _exit(0);
  }
  close(ends[0]);
  if (middle < 0) {
    close(ends[1]);
    return;
  }
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  writer_ = ends[1];
}

TmuxServerGuard::~TmuxServerGuard() {
  if (writer_ >= 0) close(writer_);
}

}  // namespace e2e
