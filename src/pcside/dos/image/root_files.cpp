/*
 * Puts one file, given as a string, into the root directory of an image and returns an empty
 * string on success or a message on failure. The entry is added first, because Volume::write
 * stores the first cluster and size at ref.entryOffset.
 */
#include "pcside/dos/dos.h"
#include "pcside/dos/image/formatter.h"
#include "pcside/dos/image/volume.h"

namespace pcside::dos::image {

std::string putRootFile(const std::string& imagePath, const std::string& dosName, const std::string& content,
                        uint16_t time, uint16_t date) {
  Volume volume;
  if (volume.open(imagePath, false)) return imagePath + ": not a disk image";
  Located found;
  if (volume.find(kRoot, names::nameFcb(dosName), found) == kOk) return dosName + ": already on the disk";
  DirEntry entry = DirEntry::make(names::nameFcb(dosName), kArchive, time, date);
  FileRef ref;
  if (volume.addEntry(kRoot, entry, ref.entryOffset)) return "the root of the disk is full";
  size_t done = 0;
  if (volume.write(ref, 0, content.data(), content.size(), done) || done != content.size())
    return dosName + ": the disk is full";
  return "";
}

}  // namespace pcside::dos::image
