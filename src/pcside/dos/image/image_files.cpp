// Opening, creating, reading and writing files of image drives.
#include <ctime>
#include <functional>

#include "pcside/dos/dos_time.h"
#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/image/image_services.h"
#include "pcside/dos/image/mounted.h"
#include "pcside/machine.h"

namespace pcside::dos::image {
namespace {

// The handle's state sits behind a shared_ptr, so copies of the OpenFile share one position, and
// closeFile can count them. ref records where the directory entry lies, which later calls use to
// read and rewrite it.
OpenFile imageFile(int drive, const Located& found, int access) {
  OpenFile file;
  file.access = access;
  file.driveIndex = drive;
  file.image = std::make_shared<ImageHandle>();
  file.image->drive = drive;
  file.image->ref = FileRef{found.offset, found.entry.firstCluster(), found.entry.size()};
  return file;
}

// Takes a handle first, so nothing is made when none is free.
int withHandle(Handle& handle, const std::function<int(OpenFile&)>& make) {
  // If make fails, the reserved slot is freed and the caller's handle keeps its old value.
  Handle h = -1;
  if (int err = takeHandle(OpenFile{}, h)) return err;
  OpenFile file;
  if (int err = make(file)) {
    freeHandle(h);
    return err;
  }
  // Set after make, because make replaces the whole OpenFile and would lose the flag.
  file.used = true;
  *openFileOf(h) = std::move(file);
  handle = h;
  return kOk;
}

int readEntry(Volume& volume, uint64_t offset, DirEntry& e) {
  return volume.file().read(offset, e.raw.data(), e.raw.size()) ? kGeneralFailure : kOk;
}

}  // namespace

int openFile(std::string_view path, int access, Handle& handle) {
  ImageTarget target;
  if (int err = splitImagePath(path, target)) return err;
  LastName last = classifyLast(target.last);
  if (last.kind == NameKind::Empty) return kPathNotFound;
  if (last.kind == NameKind::Dots) return kAccessDenied;
  if (last.kind == NameKind::Wildcard || last.kind == NameKind::Invalid) return kFileNotFound;
  int drive = target.folder.drive;
  // A device name gets here only after splitImagePath has walked the folders in front of it, so a
  // bad path fails even for a device.
  if (last.kind == NameKind::Device)
    return withHandle(handle, [&](OpenFile& f) { return f = deviceFile(last.dos, access, drive), kOk; });
  Located found;
  if (int err = findImageEntry(target.folder, last.dos, found)) return err;
  if (found.entry.isDirectory()) return kAccessDenied;
  if (access != kOpenRead) {
    if (target.folder.volume->readOnly()) return kWriteProtected;
    if (found.entry.attribute() & kReadOnly) return kAccessDenied;
  }
  return withHandle(handle, [&](OpenFile& f) { return f = imageFile(drive, found, access), kOk; });
}

int createFile(std::string_view path, uint8_t attributes, Handle& handle) {
  ImageTarget target;
  if (int err = splitImagePath(path, target)) return err;
  LastName last = classifyLast(target.last);
  if (last.kind == NameKind::Dots) return kAccessDenied;
  if (last.kind != NameKind::Name && last.kind != NameKind::Device) return kPathNotFound;
  int drive = target.folder.drive;
  if (last.kind == NameKind::Device)
    return withHandle(handle, [&](OpenFile& f) { return f = deviceFile(last.dos, kOpenReadWrite, drive), kOk; });
  Volume& volume = *target.folder.volume;
  Located found;
  int lookup = findImageEntry(target.folder, last.dos, found);
  // Not finding the name is a normal outcome that leads to a new entry; other errors end the call.
  if (lookup != kOk && lookup != kFileNotFound) return lookup;
  if (volume.readOnly()) return kWriteProtected;
  // The caller may choose read-only, hidden and system; other bits, such as directory, are dropped
  // and archive is added.
  uint8_t attribute = static_cast<uint8_t>((attributes & (kReadOnly | kHidden | kSystem)) | kArchive);
  return withHandle(handle, [&](OpenFile& f) {
    if (lookup == kOk) {
      // Tested inside the callback, so running out of handles is reported before this refusal.
      if (found.entry.isDirectory() || (found.entry.attribute() & kReadOnly)) return int{kAccessDenied};
      // Emptied in place: the entry first, then its clusters go back.
      uint32_t chain = found.entry.firstCluster();
      // chain holds the old first cluster by now; clearing it in the entry would otherwise lose
      // the way to the clusters to free.
      found.entry.setFirstCluster(0);
      found.entry.setSize(0);
      found.entry.setAttribute(attribute);
      found.entry.stampNow();
      if (int err = volume.writeEntry(found.offset, found.entry)) return err;
      int err = volume.freeChain(chain);
      volumeWritten(drive);
      if (err) return err;
    } else {
      found.entry = DirEntry::make(names::nameFcb(last.dos), attribute, 0, 0);
      found.entry.stampNow();
      int err = volume.addEntry(target.folder.cluster(), found.entry, found.offset);
      volumeWritten(drive);
      if (err) return err;
    }
    f = imageFile(drive, found, kOpenReadWrite);
    return int{kOk};
  });
}

int readFile(OpenFile& file, void* buffer, size_t count, size_t& done) {
  Volume* volume = nullptr;
  // The volume is looked up by drive on each call instead of being kept in the handle. A general
  // failure from this step or from the read itself is turned into kReadFault.
  if (int err = mountedVolume(file.image->drive, volume)) return err == kGeneralFailure ? kReadFault : err;
  int err = volume->read(file.image->ref, file.image->position, buffer, count, done);
  file.image->position += done;
  return err == kGeneralFailure ? kReadFault : err;
}

int writeFile(OpenFile& file, const void* buffer, size_t count, size_t& done) {
  Volume* volume = nullptr;
  if (int err = mountedVolume(file.image->drive, volume)) return err;
  int err = volume->write(file.image->ref, file.image->position, buffer, count, done);
  file.image->position += done;
  // Tells closeFile to stamp the entry. It is set even when the write failed, since part of the
  // data may have gone out.
  file.image->wrote = true;
  volumeWritten(file.image->drive);
  if (err == kGeneralFailure) return kWriteFault;
  return err;
}

int seekFile(OpenFile& file, int64_t offset, int whence, uint64_t& position) {
  // whence 0 counts from the start, 1 from the position, anything else from the end: size 100 with
  // offset -10 gives 90.
  int64_t base = whence == 0 ? 0 : whence == 1 ? static_cast<int64_t>(file.image->position) : file.image->ref.size;
  // A target before the start fails and leaves the position as it was; one past the end is
  // accepted.
  if (base + offset < 0) return kInvalidFunction;
  file.image->position = static_cast<uint64_t>(base + offset);
  position = file.image->position;
  return kOk;
}

int closeFile(OpenFile& file) {
  // A use count above 1 means another handle still shares this file, so stamping waits for that
  // one. A time given through setFileTime is kept.
  ImageHandle& h = *file.image;
  // The last handle on a written file stamps it, as DOS does at close.
  if (!h.wrote || h.timeSet || file.image.use_count() > 1) return kOk;
  Volume* volume = nullptr;
  if (int err = mountedVolume(h.drive, volume)) return err;
  DirEntry e;
  // The entry is read back from disk and only its stamp and archive bit change, so a size or
  // cluster written since the open survives.
  if (int err = readEntry(*volume, h.ref.entryOffset, e)) return err;
  e.stampNow();
  e.setAttribute(e.attribute() | kArchive);
  int err = volume->writeEntry(h.ref.entryOffset, e);
  volumeWritten(h.drive);
  return err;
}

int getFileTime(OpenFile& file, uint16_t& time, uint16_t& date) {
  Volume* volume = nullptr;
  if (int err = mountedVolume(file.image->drive, volume)) return err;
  DirEntry e;
  if (int err = readEntry(*volume, file.image->ref.entryOffset, e)) return err;
  time = e.time();
  date = e.date();
  return kOk;
}

int setFileTime(OpenFile& file, uint16_t time, uint16_t date) {
  Volume* volume = nullptr;
  if (int err = mountedVolume(file.image->drive, volume)) return err;
  if (volume->readOnly()) return kWriteProtected;
  DirEntry e;
  if (int err = readEntry(*volume, file.image->ref.entryOffset, e)) return err;
  e.setTimeDate(time, date);
  int err = volume->writeEntry(file.image->ref.entryOffset, e);
  // Keeps closeFile from replacing this time with the moment of closing.
  file.image->timeSet = true;
  volumeWritten(file.image->drive);
  return err;
}

}  // namespace pcside::dos::image
