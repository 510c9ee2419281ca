// Current, new and removed directories.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pcside/dos/attributes.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/dos_paths.h"
#include "pcside/dos/host_errors.h"
#include "pcside/dos/hostfs/drive_usage.h"
#include "pcside/dos/hostfs/listing_cache.h"
#include "pcside/dos/names.h"
#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/image/image_services.h"

namespace pcside::dos {
namespace {

// DOS keeps 64 bytes of current directory, its NUL included.
constexpr size_t kCurrentDirLimit = 63;


}  // namespace

int getCurrentDirectory(int drive, std::string& path) {
  Drive d;
  if (int err = openDriveNumber(drive, d)) return err;
  path = d.slot->currentDir;
  return kOk;
}

// The slot is written only after the checks have passed, so a refused change leaves the old
// current directory in place.
int changeDirectory(std::string_view path) {
  if (image::imageDriveOf(path) >= 0) return image::changeDirectory(path);
  Folder folder;
  if (int err = resolveFolder(path, folder)) return err;
  // A folder the host does not let us read would look empty from inside.
  if (access(folder.host().c_str(), R_OK | X_OK) != 0) return kAccessDenied;
  std::string dos = folder.dosPath();
  if (dos.size() > kCurrentDirLimit) return kPathNotFound;
  DriveSlot& slot = *folder.drive.slot;
  // Clearing the whole field removes the rest of a longer old path and supplies the closing NUL,
  // for which the limit of 63 characters leaves room.
  std::memset(slot.currentDir, 0, sizeof slot.currentDir);
  std::memcpy(slot.currentDir, dos.data(), dos.size());
  return kOk;
}

int makeDirectory(std::string_view path) {
  if (image::imageDriveOf(path) >= 0) return image::makeDirectory(path);
  Target target;
  if (int err = splitPath(path, target)) return err;
  LastName last = classifyLast(target.last);
  if (int err = folderNameError(last)) return err;
  // Tested before write protection, so a name already taken gives kAccessDenied on a read-only
  // drive too.
  if (findIn(target.folder, last.dos)) return kAccessDenied;  // a file or folder of that name
  if (target.folder.drive.slot->readOnly) return kWriteProtected;
  std::string hostName = names::hostNameFor(last.dos);
  std::string host = target.folder.hostOf(hostName);
  if (mkdir(host.c_str(), 0777) != 0) return dosError(errno, kPathNotFound);
  // The listing and the space count follow only once the host has made the folder; a failed
  // mkdir() leaves both as they were.
  hostfs::noteAdded(target.folder.host(), hostName, last.dos);
  // Only a drive of a configured size has its used bytes adjusted. The size of 1 stands for the
  // one cluster that removeDirectory() releases again.
  if (target.folder.drive.slot->sizeBytes > 0)
    hostfs::adjustUsedBytes(target.folder.drive, static_cast<int64_t>(hostfs::countedBytes(target.folder.drive, 1)));
  return kOk;
}

int removeDirectory(std::string_view path) {
  if (image::imageDriveOf(path) >= 0) return image::removeDirectory(path);
  Folder folder;
  if (int err = resolveFolder(path, folder)) return err;
  if (folder.isRoot()) return kAccessDenied;
  if (folder.dosPath() == folder.drive.slot->currentDir) return kRemoveCurrentDirectory;
  if (folder.drive.slot->readOnly) return kWriteProtected;
  std::string host = folder.host();
  struct stat st {};
  // lstat() looks at the link itself, where stat() would report the folder it points to.
  if (lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return kAccessDenied;  // a link is no folder of ours to remove
  // The host refuses a folder that still has entries, so nothing needs to be checked for emptiness
  // beforehand.
  if (rmdir(host.c_str()) != 0) return dosError(errno, kPathNotFound);
  // The name is saved before the last component is dropped. After that, folder is the parent,
  // whose listing loses the entry, while host still names the removed folder for
  // forgetStoredBits().
  std::string name = folder.hostNames.back();
  folder.dosNames.pop_back();
  folder.hostNames.pop_back();
  hostfs::noteRemoved(folder.host(), name);
  hostfs::releaseFile(folder.drive, 1);  // a folder takes one cluster
  forgetStoredBits(host);
  return kOk;
}

}  // namespace pcside::dos
