// Delete, rename and attributes on image drives.
#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/image/image_services.h"
#include "pcside/dos/image/mounted.h"

namespace pcside::dos::image {
namespace {

constexpr uint8_t kDeviceAttribute = 0x40;

// An existing entry together with the folder that holds it, so callers can reach both the entry's
// offset and its volume.
struct Found {
  ImageTarget target;
  Located entry;
};

// Looks up plain names only. Device names are denied, while dots, wildcards and invalid names
// count as not found, so callers never act on a "." or ".." entry.
int findExisting(std::string_view path, Found& found) {
  if (int err = splitImagePath(path, found.target)) return err;
  LastName last = classifyLast(found.target.last);
  if (last.kind == NameKind::Empty) return kPathNotFound;
  if (last.kind == NameKind::Device) return kAccessDenied;
  if (last.kind != NameKind::Name) return kFileNotFound;
  return findImageEntry(found.target.folder, last.dos, found.entry);
}

}  // namespace

int deleteFile(std::string_view path) {
  Found found;
  if (int err = findExisting(path, found)) return err;
  const DirEntry& e = found.entry.entry;
  if (e.isDirectory() || (e.attribute() & kReadOnly)) return kAccessDenied;
  Volume& volume = *found.target.folder.volume;
  if (volume.readOnly()) return kWriteProtected;
  // The entry goes first: a failure after it leaves lost clusters, never a
  // cluster in two files.
  int err = volume.removeEntry(found.entry);
  if (!err) err = volume.freeChain(e.firstCluster());
  volumeWritten(found.target.folder.drive);
  return err;
}

int renameFile(std::string_view from, std::string_view to) {
  Found source;
  if (int err = findExisting(from, source)) return err;
  // imageDriveOf gives -1 both for a bad drive prefix and for a drive of another kind. Parsing the
  // prefix again tells them apart: its own error for the first, kNotSameDevice for the second.
  int toDrive = imageDriveOf(to);
  if (toDrive < 0) {
    int index = 0;
    std::string_view rest = to;
    if (int err = takeDrivePrefix(rest, index)) return err;
    return kNotSameDevice;
  }
  ImageTarget target;
  if (int err = splitImagePath(to, target)) return err;
  if (target.folder.drive != source.target.folder.drive) return kNotSameDevice;
  LastName last = classifyLast(target.last);
  if (last.kind == NameKind::Device || last.kind == NameKind::Dots) return kAccessDenied;
  if (last.kind != NameKind::Name) return kPathNotFound;
  Located clash;
  int lookup = findImageEntry(target.folder, last.dos, clash);
  // This also refuses a rename to the file's present name, because the lookup then finds the
  // source itself.
  if (lookup == kOk) return kAccessDenied;
  if (lookup != kFileNotFound) return lookup;
  // Comparing clusters instead of paths treats two spellings of one folder as the same.
  bool sameFolder = target.folder.cluster() == source.target.folder.cluster();
  // A folder may be renamed where it is, not moved elsewhere.
  if (source.entry.entry.isDirectory() && !sameFolder) return kAccessDenied;
  Volume& volume = *target.folder.volume;
  if (volume.readOnly()) return kWriteProtected;
  // A copy that keeps the first cluster and size, so the data stays where it is and only the name
  // changes.
  DirEntry renamed = source.entry.entry;
  renamed.setFcb(names::nameFcb(last.dos));
  int err = kOk;
  if (sameFolder) {
    // The long name no longer fits the short one: it goes.
    err = volume.writeEntry(source.entry.offset, renamed);
    // Each piece of the long name is struck out by overwriting one byte at its offset with the
    // deleted mark.
    for (uint64_t offset : source.entry.longNameOffsets)
      if (!err) err = volume.file().write(offset, &kDeletedMark, 1);
  } else {
    // The new entry first, then the old one goes: never a file with no entry.
    uint64_t offset = 0;
    err = volume.addEntry(target.folder.cluster(), renamed, offset);
    if (!err) err = volume.removeEntry(source.entry);
  }
  volumeWritten(target.folder.drive);
  return err;
}

int getAttributes(std::string_view path, uint8_t& attributes) {
  ImageTarget target;
  if (int err = splitImagePath(path, target)) return err;
  LastName last = classifyLast(target.last);
  // A device name is not looked up on the disk: a fixed value is reported once the path before it
  // has resolved.
  if (last.kind == NameKind::Device) {
    attributes = kDeviceAttribute;
    return kOk;
  }
  if (last.kind == NameKind::Dots) {
    // Stepping into "." or ".." checks that the folder is there; ".." in the root gives
    // kPathNotFound.
    if (int err = enterImageFolder(target.folder, target.last)) return err;
    attributes = kDirectory;
    return kOk;
  }
  Found found;
  if (int err = findExisting(path, found)) return err;
  attributes = found.entry.entry.attribute();
  return kOk;
}

int setAttributes(std::string_view path, uint8_t attributes) {
  Found found;
  if (int err = findExisting(path, found)) return err;
  DirEntry& e = found.entry.entry;
  bool directory = e.isDirectory();
  // A directory may be passed its own directory bit: it is removed before the check and put back
  // below. On a file the bit stays and is refused with kAccessDenied.
  if (directory) attributes &= static_cast<uint8_t>(~kDirectory);
  if (attributes & ~(kReadOnly | kHidden | kSystem | kArchive)) return kAccessDenied;
  Volume& volume = *found.target.folder.volume;
  if (volume.readOnly()) return kWriteProtected;
  e.setAttribute(static_cast<uint8_t>(attributes | (directory ? kDirectory : 0)));
  int err = volume.writeEntry(found.entry.offset, e);
  volumeWritten(found.target.folder.drive);
  return err;
}

}  // namespace pcside::dos::image
