// Drives linked at run time: the drive table's only writer after power-on.
#include <sys/stat.h>

#include <cstring>

#include "pcside/dos/dos.h"
#include "pcside/machine.h"

namespace pcside::dos {
namespace {

// Compares device and inode, so two spellings of a path, or a link and its target, count as the
// same folder. A folder that cannot be read by stat matches nothing.
bool sameFolder(const char* a, const std::string& b) {
  struct stat sa {}, sb {};
  if (stat(a, &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

bool isLinkedDrive(int drive) {
  return drive >= 0 && drive < kDriveCount && machine().drives[drive].kind == DriveKind::JLink;
}

int driveLinkedTo(const std::string& folder) {
  for (int i = 0; i < kDriveCount; ++i)
    if (isLinkedDrive(i) && sameFolder(machine().drives[i].hostPath, folder)) return i;
  return -1;
}

int linkDrive(int drive, const std::string& realFolder, uint64_t sizeBytes, bool readOnly) {
  if (drive < 0 || drive >= kDriveCount || driveExists(drive)) return kInvalidDrive;
  DriveSlot& slot = machine().drives[drive];
  // The size must stay below the array's to leave room for the closing NUL.
  if (realFolder.size() >= sizeof slot.hostPath) return kPathNotFound;
  // Clearing the whole slot also empties rootReal, so openDrive resolves the new folder instead of
  // reusing an earlier drive's root.
  std::memset(&slot, 0, sizeof slot);
  std::memcpy(slot.hostPath, realFolder.c_str(), realFolder.size() + 1);
  slot.sizeBytes = sizeBytes;
  slot.readOnly = readOnly ? 1 : 0;
  slot.kind = DriveKind::JLink;
  return kOk;
}

int unlinkDrive(int drive) {
  if (!isLinkedDrive(drive)) return kInvalidDrive;
  // Unlinking the current drive would leave paths without a letter pointing at an empty slot.
  if (currentDrive() == drive) return kRemoveCurrentDirectory;
  std::memset(&machine().drives[drive], 0, sizeof(DriveSlot));
  return kOk;
}

}  // namespace pcside::dos
