// Current, new and removed directories on image drives.
#include <cstring>

#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/image/image_services.h"
#include "pcside/dos/image/mounted.h"
#include "pcside/machine.h"

namespace pcside::dos::image {
namespace {

constexpr size_t kCurrentDirLimit = 63;

names::Fcb dotName(int dots) {
  names::Fcb name;
  name.fill(' ');
  for (int i = 0; i < dots; ++i) name[i] = '.';
  return name;
}

}  // namespace

int changeDirectory(std::string_view path) {
  ImageFolder folder;
  if (int err = resolveImageFolder(path, folder)) return err;
  std::string dos = folder.dosPath();
  if (dos.size() > kCurrentDirLimit) return kPathNotFound;
  DriveSlot& slot = machine().drives[folder.drive];
  // Clearing the whole field first keeps the tail of a longer earlier path from showing behind a
  // shorter one.
  std::memset(slot.currentDir, 0, sizeof slot.currentDir);
  std::memcpy(slot.currentDir, dos.data(), dos.size());
  return kOk;
}

int makeDirectory(std::string_view path) {
  ImageTarget target;
  if (int err = splitImagePath(path, target)) return err;
  LastName last = classifyLast(target.last);
  if (int err = folderNameError(last)) return err;
  Located clash;
  int lookup = findImageEntry(target.folder, last.dos, clash);
  // An entry of that name blocks the new folder, be it a file or a directory; only kFileNotFound
  // lets the call go on.
  if (lookup == kOk) return kAccessDenied;
  if (lookup != kFileNotFound) return lookup;
  Volume& volume = *target.folder.volume;
  if (volume.readOnly()) return kWriteProtected;
  DateTime t = now();
  uint16_t time = packTime(t.hour, t.minute, t.second), date = packDate(t.year, t.month, t.day);
  // The new folder's cluster with its "." and "..", then its entry.
  uint32_t cluster = 0;
  int err = volume.allocateCluster(0, cluster);
  if (!err) {
    DirEntry self = DirEntry::make(dotName(1), kDirectory, time, date);
    self.setFirstCluster(cluster);
    DirEntry parent = DirEntry::make(dotName(2), kDirectory, time, date);
    parent.setFirstCluster(target.folder.cluster());
    uint64_t at = volume.layout().clusterOffset(cluster);
    err = volume.writeEntry(at, self);
    // Directory entries are 32 bytes long, so ".." lands right behind ".".
    if (!err) err = volume.writeEntry(at + 32, parent);
    DirEntry entry = DirEntry::make(names::nameFcb(last.dos), kDirectory, time, date);
    entry.setFirstCluster(cluster);
    uint64_t offset = 0;
    // Linked into the parent last, so the folder cannot be reached before its dot entries are
    // written.
    if (!err) err = volume.addEntry(target.folder.cluster(), entry, offset);
    // Without an entry nothing would point at the cluster, so it is given back; the earlier error
    // stays the result.
    if (err) volume.freeChain(cluster);
  }
  volumeWritten(target.folder.drive);
  return err;
}

int removeDirectory(std::string_view path) {
  ImageFolder folder;
  if (int err = resolveImageFolder(path, folder)) return err;
  if (folder.isRoot()) return kAccessDenied;
  // changeDirectory stores the same dosPath form, so a plain string comparison finds the current
  // directory.
  if (folder.dosPath() == machine().drives[folder.drive].currentDir) return kRemoveCurrentDirectory;
  Volume& volume = *folder.volume;
  if (volume.readOnly()) return kWriteProtected;
  std::vector<Located> entries;
  if (int err = volume.list(folder.cluster(), entries)) return err;
  for (const Located& l : entries)
    if (!l.entry.isDot()) return kAccessDenied;  // not empty
  std::string name = folder.dosNames.back();
  // Dropping the last name and the last cluster together turns the copy into the parent, where the
  // folder's own entry is looked up.
  ImageFolder parent = folder;
  parent.dosNames.pop_back();
  parent.clusters.pop_back();
  Located entry;
  if (int err = findImageEntry(parent, name, entry)) return err;
  int err = volume.removeEntry(entry);
  // The chain is freed only once the entry is gone, so no entry is left pointing at free clusters.
  if (!err) err = volume.freeChain(entry.entry.firstCluster());
  volumeWritten(folder.drive);
  return err;
}

}  // namespace pcside::dos::image
