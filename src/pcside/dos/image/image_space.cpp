// Free and total space and the volume label of image drives.
#include "pcside/dos/image/image_services.h"
#include "pcside/dos/image/mounted.h"
#include "pcside/dos/names.h"

namespace pcside::dos::image {

// Sizes come from the layout and the free count from the FAT held in memory. Byte totals are
// multiplied in 64 bits.
int diskSpace(int drive, DiskSpace& space) {
  Volume* volume = nullptr;
  if (int err = mountedVolume(drive, volume)) return err;
  const Layout& l = volume->layout();
  space.bytesPerSector = volume->bpb().bytesPerSector;
  space.sectorsPerCluster = volume->bpb().sectorsPerCluster;
  space.totalClusters = l.clusterCount;
  space.freeClusters = volume->freeClusters();
  space.totalBytes = uint64_t{l.clusterCount} * l.clusterBytes;
  space.freeBytes = uint64_t{space.freeClusters} * l.clusterBytes;
  return kOk;
}

// Success with an empty label means the disk has none. The eleven bytes are one text here, with no
// dot after the eighth as in a file name; only trailing blanks go.
int volumeLabel(int drive, std::string& label) {
  Volume* volume = nullptr;
  if (int err = mountedVolume(drive, volume)) return err;
  std::optional<Located> entry;
  if (int err = volume->labelEntry(entry)) return err;
  label.clear();
  if (!entry) return kOk;
  names::Fcb name = entry->entry.fcb();
  label.assign(name.begin(), name.end());
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return kOk;
}

int setVolumeLabel(int drive, const std::string& label) {
  Volume* volume = nullptr;
  if (int err = mountedVolume(drive, volume)) return err;
  if (volume->readOnly()) return kWriteProtected;
  std::optional<Located> entry;
  if (int err = volume->labelEntry(entry)) return err;
  int err = kOk;
  if (label.empty()) {
    if (entry) err = volume->removeEntry(*entry);
  } else {
    // A label fills all eleven bytes: a shorter one is padded with blanks, a longer one is cut.
    // Case is kept as given.
    names::Fcb name;
    name.fill(' ');
    for (size_t i = 0; i < label.size() && i < name.size(); ++i) name[i] = label[i];
    DateTime t = now();
    DirEntry e = DirEntry::make(name, kVolumeLabel, packTime(t.hour, t.minute, t.second),
                                packDate(t.year, t.month, t.day));
    uint64_t offset = 0;
    // An existing label is overwritten in its own slot, so a full root can still be relabelled.
    err = entry ? volume->writeEntry(entry->offset, e) : volume->addEntry(kRoot, e, offset);
  }
  if (!err) err = volume->writeBootLabel(label);
  // Called on failure too, since the root entry may have been written before the boot sector
  // failed.
  volumeWritten(drive);
  return err;
}

}  // namespace pcside::dos::image
