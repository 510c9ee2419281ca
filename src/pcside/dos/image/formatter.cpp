/*
 * Lays an empty FAT file system on an image file through one open descriptor. formatImage settles
 * where the volume starts and how long it is, gets a parameter block for that size from formatFor,
 * and hands both to layDown, which writes zeros, boot sector, FAT heads and label in that order.
 * createImage makes the file first and then takes the same path. Failures travel as message
 * strings; parseImageSize stands apart and only turns typed sizes into bytes.
 */
#include "pcside/dos/image/formatter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstring>
#include <ctime>
#include <vector>

#include "pcside/dos/dos_time.h"
#include "pcside/dos/image/dir_entry.h"
#include "pcside/dos/image/image_file.h"

namespace pcside::dos::image {
namespace {

bool writeAt(int fd, uint64_t offset, const void* data, size_t count) {
  return transferAll(true, fd, offset, const_cast<void*>(data), count);
}

// The partition an existing image's table names, or the whole file.
void findVolume(const std::string& path, uint64_t fileBytes, uint64_t& base, uint64_t& length) {
  // The whole file stays the answer when the open below fails or the volume starts at byte 0.
  base = 0;
  length = fileBytes;
  ImageFile existing;
  if (existing.open(path, true) == 0 && existing.base() > 0) {
    base = existing.base();
    length = existing.volumeBytes();
  }
}

// The zero pass must come first, because it would wipe the other pieces. It also leaves the FAT
// entries free and the root directory empty.
std::string layDown(int fd, uint64_t base, const Bpb& bpb, const std::string& label) {
  const Layout layout = layoutOf(bpb);
  // Every sector of the volume starts out zero, as on a new diskette.
  std::vector<uint8_t> zeros(64 * 1024, 0);
  for (uint64_t at = 0; at < layout.volumeBytes; at += zeros.size()) {
    // The last piece may be shorter: a volume of 368640 bytes takes five pieces of 65536 and one
    // of 40960.
    size_t piece = static_cast<size_t>(std::min<uint64_t>(zeros.size(), layout.volumeBytes - at));
    if (!writeAt(fd, base + at, zeros.data(), piece)) return std::strerror(errno);
  }
  uint8_t boot[kBootSectorBytes];
  writeBootSector(bpb, boot);
  if (!writeAt(fd, base, boot, sizeof boot)) return std::strerror(errno);
  // Entries 0 and 1 of each FAT: the media byte and an end-of-chain mark.
  uint8_t head[4] = {bpb.media, 0xFF, 0xFF, 0xFF};
  // Two 12-bit entries fill 3 bytes, two 16-bit ones 4.
  size_t headBytes = layout.fatBits == 12 ? 3 : 4;
  for (int copy = 0; copy < bpb.fatCount; ++copy)
    if (!writeAt(fd, base + layout.fatOffset + layout.fatBytes * copy, head, headBytes)) return std::strerror(errno);
  if (!label.empty()) {
    names::Fcb name;
    name.fill(' ');
    std::memcpy(name.data(), label.data(), std::min<size_t>(label.size(), name.size()));
    uint16_t time = 0, date = 0;
    packHostTime(::time(nullptr), time, date);
    DirEntry e = DirEntry::make(name, 0x08, time, date);
    if (!writeAt(fd, base + layout.rootOffset, e.raw.data(), e.raw.size())) return std::strerror(errno);
  }
  // fsync brings out write errors the host had put off, so success is reported only after it.
  return fsync(fd) == 0 ? "" : std::strerror(errno);
}

}  // namespace

std::string formatImage(const std::string& path, uint64_t bytes, const std::string& label, uint32_t serial,
                        Bpb* made) {
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::strerror(errno);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return "not a disk image file";
  }
  uint64_t base = 0, length = 0;
  findVolume(path, static_cast<uint64_t>(st.st_size), base, length);
  // The requested size applies only to a file without a partition; otherwise the partition's
  // length rules.
  if (base == 0 && bytes != 0) length = bytes;
  auto bpb = formatFor(length);
  if (!bpb) {
    close(fd);
    return "no disk format has " + std::to_string(length / 1024) + "K";
  }
  bpb->serial = serial;
  bpb->label = label;
  if (base > 0) bpb->hiddenSectors = static_cast<uint32_t>(base / 512);
  // Only a volume that starts the file resizes it; cutting a partitioned image could destroy what
  // lies around the volume.
  if (base == 0 && ftruncate(fd, static_cast<off_t>(layoutOf(*bpb).volumeBytes)) != 0) {
    std::string err = std::strerror(errno);
    close(fd);
    return err;
  }
  std::string err = layDown(fd, base, *bpb, label);
  close(fd);
  if (err.empty() && made) *made = *bpb;
  return err;
}

std::string createImage(const std::string& path, uint64_t bytes, const std::string& label, uint32_t serial) {
  if (!formatFor(bytes)) return "no disk format has " + std::to_string(bytes / 1024) + "K";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  std::string err = formatImage(path, bytes, label, serial);
  // O_EXCL has made sure the file is new, so this removes only what this call created.
  if (!err.empty()) unlink(path.c_str());
  return err;
}

bool parseImageSize(const std::string& text, uint64_t& bytes) {
  if (text.empty()) return false;
  std::string number = text;
  uint64_t scale = 1024;
  char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(number.back())));
  if (unit == 'K' || unit == 'M') {
    number.pop_back();
    scale = unit == 'K' ? 1024 : 1024 * 1024;
  }
  if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos) return false;
  size_t dot = number.find('.');
  if (dot != number.rfind('.')) return false;
  // 1.44M and 2.88M are 1440K and 2880K, as the diskettes are called.
  if (dot != std::string::npos) {
    if (unit != 'M') return false;
    std::string whole = number.substr(0, dot), part = number.substr(dot + 1);
    if (whole.empty() || part.empty() || part.size() > 3) return false;
    while (part.size() < 3) part += '0';
    // For "1.44M" whole is "1" and part has been padded from "44" to "440", giving 1440 * 1024 =
    // 1474560 bytes.
    bytes = (std::stoull(whole) * 1000 + std::stoull(part)) * 1024;
    return bytes > 0;
  }
  // Nine digits at most keep both stoull and the product within 64 bits.
  if (number.size() > 9) return false;
  bytes = std::stoull(number) * scale;
  return bytes > 0;
}

}  // namespace pcside::dos::image
