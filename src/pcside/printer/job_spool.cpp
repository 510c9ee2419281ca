/*
 * Stores the running job in a file of its own and passes its path to the deliver callback at the
 * end. The open descriptor marks a job in progress: start opens it, append needs it, and finish
 * closes it before delivering.
 */
#include "pcside/printer/job_spool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pcside::printer {

SpoolFile::SpoolFile(std::string machineFolder, Deliver deliver)
    : folder_(std::move(machineFolder)), deliver_(std::move(deliver)) {}

SpoolFile::~SpoolFile() {
  // Closes without delivering, so an unfinished job's file stays in the spool.
  if (fd_ >= 0) close(fd_);
}

bool SpoolFile::start() {
  const std::string spool = folder_ + "/spool";
  mkdir(spool.c_str(), 0755);
  // The process id keeps the jobs of a parent and its children apart.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    path_ = spool + "/lpt1-" + std::to_string(getpid()) + "-" + std::to_string(++sequence_) + ".prn";
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a name already in use is worth another try with the next number.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  return fd_ >= 0;
}

bool SpoolFile::append(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void SpoolFile::finish() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  deliver_(path_);
}

}  // namespace pcside::printer
