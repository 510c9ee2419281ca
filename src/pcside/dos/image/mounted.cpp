/*
 * Keeps one opened Volume per drive and decides on each request whether it still mirrors the image
 * file. mountedVolume reuses it only while both the drive slot's generation and the file's stat
 * data are unchanged, and otherwise opens the image again. volumeWritten moves both marks on after
 * a change made here. The table owns the volumes, so a pointer from mountedVolume must not be kept
 * across a later call that may replace or drop it.
 */
#include "pcside/dos/image/mounted.h"

#include <sys/stat.h>

#include <array>
#include <memory>

#include "pcside/dos/dos.h"
#include "pcside/machine.h"

namespace pcside::dos::image {
namespace {

struct Mount {
  std::unique_ptr<Volume> volume;
  uint32_t generation = 0;
  struct stat seen {};
};

std::array<Mount, kDriveCount>& mounts() {
  static std::array<Mount, kDriveCount> table;
  return table;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

int mountedVolume(int drive, Volume*& volume) {
  if (drive < 0 || drive >= kDriveCount) return kInvalidDrive;
  DriveSlot& slot = machine().drives[drive];
  if (slot.kind != DriveKind::Image) return kInvalidDrive;
  Mount& m = mounts()[drive];
  struct stat st {};
  if (stat(slot.hostPath, &st) != 0 || !S_ISREG(st.st_mode)) {
    m.volume.reset();
    return kDriveNotReady;
  }
  if (m.volume && m.generation == slot.imageGeneration && sameFile(m.seen, st)) {
    volume = m.volume.get();
    return kOk;
  }
  auto fresh = std::make_unique<Volume>();
  if (int err = fresh->open(slot.hostPath, slot.readOnly != 0)) {
    m.volume.reset();
    return err;
  }
  m.volume = std::move(fresh);
  m.generation = slot.imageGeneration;
  // This stat was taken before the open. Should the file change in between, the next call sees a
  // difference and reads it again.
  m.seen = st;
  volume = m.volume.get();
  return kOk;
}

void volumeWritten(int drive) {
  if (drive < 0 || drive >= kDriveCount) return;
  DriveSlot& slot = machine().drives[drive];
  Mount& m = mounts()[drive];
  // The raised count makes copies held under the old one stale. This process takes on the new
  // count and stat data, so its own writes do not force a reload.
  ++slot.imageGeneration;
  m.generation = slot.imageGeneration;
  if (stat(slot.hostPath, &m.seen) != 0) m.volume.reset();
}

void unmount(int drive) {
  if (drive >= 0 && drive < kDriveCount) mounts()[drive].volume.reset();
}

}  // namespace pcside::dos::image
