/*
 * Locks the image files of a machine's image drives with flock and keeps the descriptors open in
 * one process-wide list, since closing them drops the locks.
 */
#include "pcside/dos/image/image_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace pcside::dos::image {
namespace {

std::vector<int>& held() {
  static std::vector<int> fds;
  return fds;
}

}  // namespace

void releaseImageLocks() {
  for (int fd : held()) close(fd);
  held().clear();
}

std::string lockImageDrives(const MachineState& state) {
  releaseImageLocks();
  for (int i = 0; i < kDriveCount; ++i) {
    const DriveSlot& slot = state.drives[i];
    if (slot.kind != DriveKind::Image) continue;
    int fd = open(slot.hostPath, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    // LOCK_NB makes a lock held elsewhere fail at once; locks already gained for earlier drives
    // are then given back.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      releaseImageLocks();
      return std::string(slot.hostPath) + ": the disk image is in use by another machine";
    }
    held().push_back(fd);
  }
  return "";
}

}  // namespace pcside::dos::image
