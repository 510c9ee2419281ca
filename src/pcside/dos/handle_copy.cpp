// Copying from one open file to another. Between two plain host files the
// kernel moves the data itself (no round trip through our buffer), which
// is what makes a big copy as fast as the host's own; everything else, and
// any file the kernel cannot copy between, goes through read and write.
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "pcside/dos/dos.h"
#include "pcside/dos/handles.h"

namespace pcside::dos {
namespace {

bool plainHostFile(const OpenFile* file) { return file && file->fd >= 0 && file->device == DeviceKind::None; }

// A destination with a size limit (a sized drive) keeps writeFile's own
// accounting, so a full disk is reported exactly as a write reports it.
bool kernelCanCopy(const OpenFile* from, const OpenFile* to) {
  return plainHostFile(from) && plainHostFile(to) && from->access != kOpenWrite && to->access != kOpenRead &&
         !to->limited;
}

}  // namespace

int copyBetween(Handle from, Handle to, size_t count, void* buffer, size_t bufferSize, size_t& got, size_t& written) {
  got = written = 0;
  OpenFile* source = openFileOf(from);
  OpenFile* target = openFileOf(to);
  if (kernelCanCopy(source, target)) {
    ssize_t n;
    do n = copy_file_range(source->fd, nullptr, target->fd, nullptr, count, 0);
    while (n < 0 && errno == EINTR);
    if (n >= 0) {
      if (n > 0) target->wrote = true;
      got = written = static_cast<size_t>(n);
      return kOk;
    }
    // Nothing was copied (another file system, a full disk...): the plain
    // way below gives the answer a read and a write would.
  }
  if (int err = readFile(from, buffer, std::min(count, bufferSize), got)) return err;
  if (got == 0) return kOk;
  return writeFile(to, buffer, got, written);
}

}  // namespace pcside::dos
