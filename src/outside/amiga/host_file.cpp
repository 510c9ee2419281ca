/*
 * Replaces a file in one step. open makes a temporary file, write fills it, and commit closes it,
 * sets its date and renames it over the target, so a reader finds either the old content or the
 * new. The calls must come in that order; abort, which the destructor also runs, deletes a
 * temporary file that was not committed.
 */
#include "outside/amiga/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace amiga {
namespace {

std::string systemError(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

}  // namespace

HostFileWriter::~HostFileWriter() { abort(); }

std::string HostFileWriter::open(const std::string& targetHostPath) {
  abort();
  target_ = targetHostPath;
  size_t slash = target_.rfind('/');
  // The temporary file shares the target's folder because rename cannot cross file systems.
  std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash);
  std::string pattern = folder + "/.pcside-write-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = mkstemp(name.data());
  if (fd_ < 0) return systemError("Cannot write");
  temporary_ = name.data();
  temporaryGuard_.watch(temporary_);
  // mkstemp makes the file private; give it the permissions a new file gets.
  mode_t mask = umask(0);
  umask(mask);
  // A umask of 022 gives 0644 for a new file; a replaced file passes on its own permissions
  // instead.
  mode_t mode = 0666 & ~mask;
  struct stat existing {};
  if (stat(target_.c_str(), &existing) == 0) mode = existing.st_mode & 07777;
  fchmod(fd_, mode);
  return "";
}

std::string HostFileWriter::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return systemError("Write failed");
    }
    // A write may take only part of the bytes; the rest goes round again.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return "";
}

std::string HostFileWriter::commit() {
  if (fd_ < 0) return "Write failed (no file open)";
  if (::close(fd_) != 0) {
    // Marked closed so that abort does not close the same number again; the error text is built
    // before abort can change errno.
    fd_ = -1;
    std::string error = systemError("Write failed");
    abort();
    return error;
  }
  fd_ = -1;
  if (modified_ != 0) {
    struct timespec times[2];
    times[0].tv_sec = modified_;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    utimensat(AT_FDCWD, temporary_.c_str(), times, 0);
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    std::string error = systemError("Cannot write");
    abort();
    return error;
  }
  temporaryGuard_.release();
  temporary_.clear();
  return "";
}

void HostFileWriter::abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

std::string writeHostFile(const std::string& targetHostPath, std::string_view bytes) {
  HostFileWriter writer;
  std::string error = writer.open(targetHostPath);
  if (error.empty()) error = writer.write(bytes);
  if (error.empty()) error = writer.commit();
  return error;
}

}  // namespace amiga
