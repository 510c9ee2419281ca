#include "pcside/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pcside {

// Plain calls: the launcher reads machine.ini on the way to every program
// start, and a file stream would set up the C++ locale for it first.
bool readHostFile(const std::string& path, std::string& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string read;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) read.reserve(static_cast<size_t>(st.st_size));
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      close(fd);
      errno = err;  // what the caller reports
      return false;
    }
    if (n == 0) break;
    read.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  bytes = std::move(read);
  return true;
}

}  // namespace pcside
