/*
 * Lets a launcher claim a machine folder through a marker file with the machine file on its first
 * line and the launcher's pid on its second. The constructor creates the marker exclusively; if
 * one exists, it gives way to a live pid or clears what a dead one left and tries once more.
 * Release reads the file again and removes it only when the pid is this process's own.
 */
#include "running_marker.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine_folder.h"
#include "pcside/boot.h"

namespace launcher {
namespace {

// Signal 0 delivers nothing and only tests for the process; EPERM means it exists but may not be
// signalled. Zero and negative pids are ruled out first, as kill would take them for process
// groups.
bool alive(long pid) { return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// Creates the marker only if there is none.
bool createMarker(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

}  // namespace

long markerPid(const std::string& text) {
  size_t nl = text.find('\n');
  // A second line of 1234 gives 1234; without digits there strtol gives 0, which alive counts as
  // gone.
  return nl == std::string::npos ? 0 : std::strtol(text.c_str() + nl + 1, nullptr, 10);
}

RunningMarker::RunningMarker(const std::string& folder, const std::string& machineFile)
    : path_(runningMarker(folder)) {
  const std::string text = machineFile + "\n" + std::to_string(getpid()) + "\n";
  // The second round is for a marker that the first round found abandoned and removed.
  for (int attempt = 0; attempt < 2 && !claimed_; ++attempt) {
    if (createMarker(path_, text)) {
      claimed_ = true;
      break;
    }
    if (errno != EEXIST) {
      std::fprintf(stderr, "pcside run: cannot write %s: %s\n", path_.c_str(), std::strerror(errno));
      return;
    }
    std::string found;
    readWholeFile(path_, found);
    long pid = markerPid(found);
    if (alive(pid)) {
      std::fprintf(stderr,
                   "pcside run: the machine of %s is already running (pid %ld); see its screen with: "
                   "pcside screen -m %s\n",
                   folder.c_str(), pid, folder.c_str());
      return;
    }
    std::fprintf(stderr, "pcside run: note: %s was left by a launcher that is gone (pid %ld); taking it over\n",
                 path_.c_str(), pid);
    // Its machine file too, which a killed launcher could not remove (in
    // memory, on /dev/shm, it would stay until the system restarts).
    pcside::removeLeftMachineFile(found.substr(0, found.find('\n')));
    unlink(path_.c_str());
  }
}

RunningMarker::~RunningMarker() {
  if (claimed_) releaseMarkerAt(path_.c_str());
}

void releaseMarkerAt(const char* path) {
  // Plain calls only: this runs in a signal handler too.
  char text[4096];
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return;
  // The read left one byte free for this terminator, which stops the digit loop when the text ends
  // in a digit.
  text[n] = '\0';
  const char* line = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(n)));
  if (!line) return;
  long pid = 0;
  for (const char* c = line + 1; *c >= '0' && *c <= '9'; ++c) pid = pid * 10 + (*c - '0');
  if (pid == static_cast<long>(getpid())) unlink(path);
}

}  // namespace launcher
