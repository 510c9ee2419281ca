// Second handles on an open file or device, as redirection makes them.
#include <fcntl.h>
#include <unistd.h>

#include "pcside/dos/dos.h"
#include "pcside/dos/handles.h"

namespace pcside::dos {
namespace {

// A copy of the open file with a host descriptor of its own (sharing the
// file position, as DOS handle copies do).
int twinOf(Handle handle, OpenFile& twin) {
  OpenFile* file = openFileOf(handle);
  if (!file) return kInvalidHandle;
  twin = *file;
  if (file->fd >= 0) {
    twin.fd = fcntl(file->fd, F_DUPFD_CLOEXEC, 3);
    if (twin.fd < 0) return kTooManyOpenFiles;
  }
  return kOk;
}

void dropTwin(OpenFile& twin) {
  if (twin.fd >= 0) close(twin.fd);
}

}  // namespace

int duplicateHandle(Handle handle, Handle& copy) {
  OpenFile twin;
  if (int err = twinOf(handle, twin)) return err;
  int fd = twin.fd;
  if (int err = takeHandle(std::move(twin), copy)) {
    if (fd >= 0) close(fd);
    return err;
  }
  return kOk;
}

int forceDuplicateHandle(Handle handle, Handle target) {
  if (target < 0 || target >= kHandleCount) return kInvalidHandle;
  OpenFile twin;
  if (int err = twinOf(handle, twin)) return err;
  if (handle == target) {
    dropTwin(twin);
    return kOk;
  }
  if (openFileOf(target)) closeFile(target);
  int fd = twin.fd;
  if (int err = placeHandle(std::move(twin), target)) {
    if (fd >= 0) close(fd);
    return err;
  }
  return kOk;
}

}  // namespace pcside::dos
