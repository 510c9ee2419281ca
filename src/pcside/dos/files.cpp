// Opening, creating, reading and writing files and devices by handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "pcside/dos/attributes.h"
#include "pcside/dos/devices.h"
#include "pcside/dos/disk_usage.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/dos_paths.h"
#include "pcside/dos/dos_time.h"
#include "pcside/dos/handles.h"
#include "pcside/dos/host_errors.h"
#include "pcside/dos/hostfs/drive_usage.h"
#include "pcside/dos/hostfs/listing_cache.h"
#include "pcside/dos/names.h"
#include "pcside/printer/lpt1.h"
#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/image/image_services.h"

namespace pcside::dos {
namespace {

// Any access other than read or write opens for both. O_CLOEXEC closes the descriptor when the
// process execs another program, and O_NOCTTY keeps a terminal device opened here from becoming
// the controlling terminal.
int hostFlags(int access) {
  int flags = access == kOpenRead ? O_RDONLY : access == kOpenWrite ? O_WRONLY : O_RDWR;
  return flags | O_CLOEXEC | O_NOCTTY;
}

// On a drive of a configured size a file may grow only into the free room.
void limitGrowth(OpenFile& file, const Drive& drive, uint64_t currentSize) {
  // A size of 0 means the drive has no configured size. The file then stays unlimited, and
  // writeFile and countGrowth skip their accounting for it.
  if (drive.slot->sizeBytes == 0) return;
  uint64_t cluster = sizedGeometry(*drive.slot).clusterBytes();
  uint64_t used = hostfs::usedBytes(drive, cluster);
  // The used figure may already exceed the configured size. Without this test the unsigned
  // subtraction would wrap to an enormous free room.
  uint64_t free = used >= drive.slot->sizeBytes ? 0 : drive.slot->sizeBytes - used;
  file.limited = true;
  file.countedBytes = std::make_shared<uint64_t>(roundUp(currentSize, cluster));
  // The limit is the file's own clusters plus the whole clusters still free. With 4096-byte
  // clusters, a 5000-byte file counts as 8192; 10000 free bytes hold two whole clusters, so it may
  // grow to 16384.
  file.sizeLimit = *file.countedBytes + free / cluster * cluster;
}

// A written file of a sized drive: the used figure follows its new size.
void countGrowth(OpenFile& file) {
  if (!file.limited || file.fd < 0 || !file.countedBytes) return;
  Drive drive;
  struct stat st {};
  // The size comes from the descriptor, so this has to run while the file is still open.
  if (openDrive(file.driveIndex, drive) != kOk || fstat(file.fd, &st) != 0) return;
  uint64_t now = hostfs::countedBytes(drive, static_cast<uint64_t>(st.st_size));
  // The difference is signed, so a file that shrank lowers the used figure. Storing the new count
  // afterwards matters because copies of the handle share it: the next one to close adds only what
  // changed since, not the whole growth again.
  hostfs::adjustUsedBytes(drive, static_cast<int64_t>(now) - static_cast<int64_t>(*file.countedBytes));
  *file.countedBytes = now;
}

// Fills a handle taken beforehand, or gives it back on failure.
int settle(Handle handle, int error, OpenFile file) {
  // The handle was reserved with an empty entry, so a failed open has to release it or the slot
  // would stay taken.
  if (error != kOk) {
    freeHandle(handle);
    return error;
  }
  // The move below replaces the whole reserved entry, including its used mark. Left false, the
  // slot would look free and the next takeHandle would overwrite it.
  file.used = true;
  *openFileOf(handle) = std::move(file);
  return kOk;
}

int openExisting(const Target& target, const std::string& dosName, int access, OpenFile& file) {
  auto entry = findIn(target.folder, dosName);
  if (!entry) return kFileNotFound;
  if (entry->outsideLink) return kAccessDenied;
  std::string host = target.folder.hostOf(entry->hostName);
  struct stat st {};
  // stat follows links, so a link whose target is gone counts as a missing file.
  if (stat(host.c_str(), &st) != 0) return kFileNotFound;
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  if (access != kOpenRead) {
    if (target.folder.drive.slot->readOnly) return kWriteProtected;
    if (readOnlyFile(host, st)) return kAccessDenied;
  }
  int fd = open(host.c_str(), hostFlags(access));
  // A file that vanished after the stat above still gives "file not found" here.
  if (fd < 0) return dosError(errno, kFileNotFound);
  file.fd = fd;
  file.access = access;
  file.driveIndex = target.folder.drive.index;
  file.hostPath = host;
  // Only a handle that can write gets a size limit; a reader changes nothing in the drive's used
  // figure.
  if (access != kOpenRead) limitGrowth(file, target.folder.drive, static_cast<uint64_t>(st.st_size));
  return kOk;
}

int createOrTruncate(const Target& target, const std::string& dosName, uint8_t attributes, OpenFile& file) {
  const Folder& folder = target.folder;
  auto entry = findIn(folder, dosName);
  if (folder.drive.slot->readOnly) return kWriteProtected;
  std::string host;
  int fd = -1;
  if (entry) {
    if (entry->outsideLink) return kAccessDenied;
    host = folder.hostOf(entry->hostName);
    struct stat st {};
    if (stat(host.c_str(), &st) != 0) return kPathNotFound;
    if (S_ISDIR(st.st_mode) || readOnlyFile(host, st)) return kAccessDenied;
    // st was filled before O_TRUNC empties the file, so the next line can still pass on the old
    // size for release. Swapping the two would release nothing.
    fd = open(host.c_str(), hostFlags(kOpenReadWrite) | O_TRUNC);
    if (fd >= 0) hostfs::releaseFile(folder.drive, static_cast<uint64_t>(st.st_size));
  } else {
    // A new file gets its upper-case DOS name; O_EXCL and O_NOFOLLOW keep a
    // link that DOS does not see from being written through.
    host = folder.hostOf(names::hostNameFor(dosName));
    // On a sized drive the used figure is brought up to date before the new
    // (empty) file changes the folder, and stamped after it, so the file does
    // not make the next look walk the whole drive again.
    bool sized = folder.drive.slot->sizeBytes > 0;
    if (sized) hostfs::usedBytes(folder.drive, sizedGeometry(*folder.drive.slot).clusterBytes());
    fd = open(host.c_str(), hostFlags(kOpenReadWrite) | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd >= 0 && sized) hostfs::adjustUsedBytes(folder.drive, 0);
  }
  if (fd < 0) return dosError(errno, kPathNotFound);
  if (!entry) hostfs::noteAdded(folder.host(), names::hostNameFor(dosName), dosName);
  uint8_t asked = attributes & (kReadOnly | kHidden | kSystem);
  // Bits are stored when the caller asks for some or the file already has a record, which is then
  // replaced: asking for hidden leaves hidden plus archive, whatever stood there before. A file
  // with neither gets no record.
  if (asked || storedBits(host)) storeStoredBits(host, asked | kArchive);
  if (attributes & kReadOnly) {
    struct stat st {};
    // Clearing the three write bits turns a mode of 0644 into 0444.
    if (fstat(fd, &st) == 0) fchmod(fd, st.st_mode & ~0222);  // the handle itself stays writable
  }
  file.fd = fd;
  file.access = kOpenReadWrite;
  file.driveIndex = folder.drive.index;
  file.hostPath = host;
  // The file is empty at this point, so counting starts from 0 and its whole final size is added
  // when it is closed.
  limitGrowth(file, folder.drive, 0);
  return kOk;
}

}  // namespace

int openFile(std::string_view path, int mode, Handle& handle) {
  int access = mode & 7;  // the sharing and inheritance bits have no meaning here
  if (access > kOpenReadWrite) return kInvalidAccess;
  if (image::imageDriveOf(path) >= 0) return image::openFile(path, access, handle);
  Target target;
  if (int err = splitPath(path, target)) return err;
  LastName last = classifyLast(target.last);
  if (last.kind == NameKind::Empty) return kPathNotFound;
  if (last.kind == NameKind::Dots) return kAccessDenied;
  if (last.kind == NameKind::Wildcard || last.kind == NameKind::Invalid) return kFileNotFound;
  Handle h = -1;
  // The handle is taken before the host is touched, so a full table is reported without opening
  // anything.
  if (int err = takeHandle(OpenFile{}, h)) return err;
  OpenFile file;
  // The comma expression fills in the device entry and yields kOk. A device needs no lookup in the
  // folder and gets no descriptor from here.
  int err = last.kind == NameKind::Device ? (file = deviceFile(last.dos, access, target.folder.drive.index), kOk)
                                          : openExisting(target, last.dos, access, file);
  // The caller's handle is written only after success, so on this path a failed open leaves it as
  // it was.
  if (int result = settle(h, err, std::move(file))) return result;
  handle = h;
  return kOk;
}

int createFile(std::string_view path, uint8_t attributes, Handle& handle) {
  if (attributes & (kVolumeLabel | kDirectory)) return kAccessDenied;
  if (image::imageDriveOf(path) >= 0) return image::createFile(path, attributes, handle);
  Target target;
  if (int err = splitPath(path, target)) return err;
  LastName last = classifyLast(target.last);
  if (last.kind == NameKind::Dots) return kAccessDenied;
  // Empty, wildcard and invalid names all give "path not found" here, whereas openFile answers
  // "file not found" for the last two.
  if (last.kind != NameKind::Name && last.kind != NameKind::Device) return kPathNotFound;
  Handle h = -1;
  // Order matters more here than in openFile: with a full table, a later reservation would fail
  // only after an existing file had already been emptied.
  if (int err = takeHandle(OpenFile{}, h)) return err;
  OpenFile file;
  int err = last.kind == NameKind::Device
                ? (file = deviceFile(last.dos, kOpenReadWrite, target.folder.drive.index), kOk)
                : createOrTruncate(target, last.dos, attributes, file);
  if (int result = settle(h, err, std::move(file))) return result;
  handle = h;
  return kOk;
}

int readFile(Handle handle, void* buffer, size_t count, size_t& done) {
  done = 0;
  OpenFile* file = openFileOf(handle);
  if (!file) return kInvalidHandle;
  if (file->access == kOpenWrite) return kAccessDenied;
  if (file->device != DeviceKind::None) return deviceRead(*file, buffer, count, done);
  if (file->image) return image::readFile(*file, buffer, count, done);
  ssize_t n;
  // A read cut off by a signal is retried. At the end of the file n is 0, which returns kOk with
  // done at 0; copyBetween relies on that to stop.
  do n = read(file->fd, buffer, count);
  while (n < 0 && errno == EINTR);
  if (n < 0) return kReadFault;
  done = static_cast<size_t>(n);
  return kOk;
}

int writeFile(Handle handle, const void* buffer, size_t count, size_t& done) {
  done = 0;
  OpenFile* file = openFileOf(handle);
  if (!file) return kInvalidHandle;
  if (file->access == kOpenRead) return kAccessDenied;
  if (file->device != DeviceKind::None) return deviceWrite(*file, buffer, count, done);
  if (file->image) return image::writeFile(*file, buffer, count, done);
  // The position only matters for a size limit or a truncation.
  off_t pos = 0;
  if (file->limited || count == 0) {
    pos = lseek(file->fd, 0, SEEK_CUR);
    if (pos < 0) return kWriteFault;
  }
  // Set before the attempt, so closeFile marks the file as changed even when the write then fails
  // or only sets the length.
  file->wrote = true;
  if (count == 0) {
    // Writing nothing sets the file's end at the current position.
    return ftruncate(file->fd, pos) == 0 ? kOk : kWriteFault;
  }
  size_t allowed = count;
  if (file->limited) {
    // With a limit of 16384 and the position at 16000, a write of 1000 bytes has room for 384 and
    // returns kOk with done at 384. A position beyond the limit gives no room instead of wrapping.
    uint64_t room = file->sizeLimit > static_cast<uint64_t>(pos) ? file->sizeLimit - pos : 0;
    allowed = static_cast<size_t>(std::min<uint64_t>(count, room));
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  while (done < allowed) {
    ssize_t n = write(file->fd, bytes + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT)) break;  // a full disk: the short count says so
    // An error after some bytes went out is reported as a short count; only a write that moved
    // nothing fails.
    if (n <= 0) return done > 0 ? kOk : kWriteFault;
    done += static_cast<size_t>(n);
  }
  return kOk;
}

int seekFile(Handle handle, int64_t offset, int whence, uint64_t& position) {
  OpenFile* file = openFileOf(handle);
  if (!file) return kInvalidHandle;
  if (whence < 0 || whence > 2) return kInvalidFunction;
  if (file->device != DeviceKind::None) {
    position = 0;
    return kOk;
  }
  if (file->image) return image::seekFile(*file, offset, whence, position);
  // Seeking past the end is allowed and does not itself lengthen the file. A result before the
  // start makes lseek fail and leaves the position unchanged.
  off_t r = lseek(file->fd, static_cast<off_t>(offset), whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END);
  if (r < 0) return kInvalidFunction;
  position = static_cast<uint64_t>(r);
  return kOk;
}

int closeFile(Handle handle) {
  OpenFile* file = openFileOf(handle);
  if (!file) return kInvalidHandle;
  if (file->image) {
    int err = image::closeFile(*file);
    // The handle is given back even when closing the image file reports an error.
    freeHandle(handle);
    return err;
  }
  // Must precede the close, since the new size is read through the descriptor.
  countGrowth(*file);
  if (file->fd >= 0) close(file->fd);
  if (file->device == DeviceKind::Printer) printer::endJob();
  if (file->wrote && !file->hostPath.empty()) {
    // A written file is changed since its last backup.
    auto bits = storedBits(file->hostPath);
    // Only a file that already has stored bits without archive is updated; one with no record is
    // left without.
    if (bits && !(*bits & kArchive)) storeStoredBits(file->hostPath, *bits | kArchive);
  }
  // Comes last because file points into the table slot that this clears.
  freeHandle(handle);
  return kOk;
}

int commitFile(Handle handle) {
  OpenFile* file = openFileOf(handle);
  if (!file) return kInvalidHandle;
  // Devices have nothing to flush, and image files, whose fd stays -1, are answered with success
  // too.
  if (file->device != DeviceKind::None || file->fd < 0) return kOk;
  if (fsync(file->fd) == 0) return kOk;
  // EINVAL: a host file that cannot be synced (a pipe or a special file).
  return errno == EINVAL ? kOk : kWriteFault;
}

int getFileTime(Handle handle, uint16_t& time, uint16_t& date) {
  OpenFile* file = openFileOf(handle);
  if (!file) return kInvalidHandle;
  struct stat st {};
  if (file->image) return image::getFileTime(*file, time, date);
  // A device has no stored time, so it reports the current one.
  if (file->device != DeviceKind::None) st.st_mtime = ::time(nullptr);
  else if (fstat(file->fd, &st) != 0) return kAccessDenied;
  packHostTime(st.st_mtime, time, date);
  return kOk;
}

int setFileTime(Handle handle, uint16_t time, uint16_t date) {
  OpenFile* file = openFileOf(handle);
  if (!file) return kInvalidHandle;
  if (file->device != DeviceKind::None) return kOk;
  if (file->image) return image::setFileTime(*file, time, date);
  if (machine().drives[file->driveIndex].readOnly) return kWriteProtected;
  // The first entry leaves the access time alone; the second sets the modification time, to whole
  // seconds.
  struct timespec times[2] = {{0, UTIME_OMIT}, {unpackHostTime(time, date), 0}};
  return futimens(file->fd, times) == 0 ? kOk : dosError(errno, kAccessDenied);
}

int setRawMode(Handle handle) {
  OpenFile* file = openFileOf(handle);
  if (!file) return kInvalidHandle;
  if (file->device == DeviceKind::None) return kInvalidFunction;
  file->raw = true;
  return kOk;
}

bool isDevice(Handle handle) {
  OpenFile* file = openFileOf(handle);
  // An unused or out-of-range handle answers false, just like a plain file.
  return file && file->device != DeviceKind::None;
}

}  // namespace pcside::dos
