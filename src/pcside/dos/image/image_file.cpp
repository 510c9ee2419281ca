/*
 * Finds the FAT volume in a host file and keeps reads and writes inside it. open tries the file's
 * first sector as a boot sector and, failing that, looks for a single FAT partition; on success
 * base_ and size_ bound the volume and boot_ holds its first sector. read and write take offsets
 * from the volume's start, check them against size_ and add base_ before transferAll makes the
 * host calls.
 */
#include "pcside/dos/image/image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "pcside/dos/dos.h"
#include "pcside/dos/image/boot_sector.h"

namespace pcside::dos::image {
namespace {

// Partition types of FAT12 and FAT16 volumes.
bool fatPartitionType(uint8_t type) { return type == 0x01 || type == 0x04 || type == 0x06 || type == 0x0E; }

}  // namespace

bool transferAll(bool writing, int fd, uint64_t offset, void* buffer, size_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    ssize_t n = writing ? pwrite(fd, bytes, count, static_cast<off_t>(offset)) : pread(fd, bytes, count, static_cast<off_t>(offset));
    // A call interrupted by a signal is retried, whereas a 0 from pread means the file ended early
    // and counts as failure.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    offset += static_cast<uint64_t>(n);
    count -= static_cast<size_t>(n);
  }
  return true;
}

ImageFile::~ImageFile() {
  if (fd_ >= 0) close(fd_);
}

ImageFile::ImageFile(ImageFile&& other) noexcept { *this = std::move(other); }

ImageFile& ImageFile::operator=(ImageFile&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) close(fd_);
  // The source gives up the descriptor, so its destructor does not close it a second time.
  fd_ = std::exchange(other.fd_, -1);
  base_ = other.base_;
  size_ = other.size_;
  readOnly_ = other.readOnly_;
  std::memcpy(boot_, other.boot_, sizeof boot_);
  return *this;
}

int ImageFile::open(const std::string& path, bool readOnly) {
  if (fd_ >= 0) close(fd_);
  fd_ = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY);
  // Lacking write permission is no failure: the file is opened for reading instead and readOnly_
  // records that.
  if (fd_ < 0 && !readOnly && (errno == EACCES || errno == EROFS)) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    readOnly = true;
  }
  if (fd_ < 0) return kDriveNotReady;
  readOnly_ = readOnly;
  struct stat st {};
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return kDriveNotReady;
  uint64_t fileBytes = static_cast<uint64_t>(st.st_size);
  base_ = 0;
  size_ = fileBytes;
  if (fileBytes < kBootSectorBytes || !transferAll(false, fd_, 0, boot_, sizeof boot_)) return kGeneralFailure;
  if (parseBootSector(boot_, fileBytes)) return kOk;
  // A hard-disk image: the partition table must hold exactly one FAT volume.
  if (boot_[510] != 0x55 || boot_[511] != 0xAA) return kGeneralFailure;
  int found = 0;
  uint64_t start = 0, length = 0;
  for (int i = 0; i < 4; ++i) {
    // The four 16-byte records start at byte 446, each with its type at byte 4, first sector at 8
    // and sector count at 12, low byte first; sector 63 becomes byte 32256.
    const uint8_t* e = boot_ + 446 + 16 * i;
    if (e[4] == 0) continue;
    if (!fatPartitionType(e[4])) continue;
    ++found;
    start = uint64_t{e[8] | e[9] << 8 | e[10] << 16 | static_cast<uint32_t>(e[11]) << 24} * 512;
    length = uint64_t{e[12] | e[13] << 8 | e[14] << 16 | static_cast<uint32_t>(e[15]) << 24} * 512;
  }
  if (found != 1 || start == 0 || start >= fileBytes) return kGeneralFailure;
  base_ = start;
  size_ = std::min(length, fileBytes - start);
  if (size_ < kBootSectorBytes || !transferAll(false, fd_, base_, boot_, sizeof boot_)) return kGeneralFailure;
  return parseBootSector(boot_, size_) ? kOk : kGeneralFailure;
}

int ImageFile::read(uint64_t offset, void* buffer, size_t count) const {
  // Subtracting avoids an overflow in offset + count: in 368640 bytes, offset 368128 leaves 512,
  // so a count of 1024 fails.
  if (fd_ < 0 || offset > size_ || count > size_ - offset) return kReadFault;
  return transferAll(false, fd_, base_ + offset, buffer, count) ? kOk : kReadFault;
}

int ImageFile::write(uint64_t offset, const void* buffer, size_t count) {
  if (fd_ < 0) return kWriteFault;
  if (readOnly_) return kWriteProtected;
  if (offset > size_ || count > size_ - offset) return kWriteFault;
  return transferAll(true, fd_, base_ + offset, const_cast<void*>(buffer), count) ? kOk : kWriteFault;
}

}  // namespace pcside::dos::image
