// The host file that holds a disk image, read and written only inside the
// volume it holds (the whole file, or the one FAT partition of its MBR).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pcside::dos::image {

// Reads or writes all of count bytes at offset of a host file (false when
// the host fails or the file ends first).
bool transferAll(bool writing, int fd, uint64_t offset, void* buffer, size_t count);

class ImageFile {
 public:
  ImageFile() = default;
  ~ImageFile();
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;
  ImageFile(ImageFile&& other) noexcept;
  ImageFile& operator=(ImageFile&& other) noexcept;

  // Opens the file for reading, and for writing unless readOnly. Finds the
  // volume: the file itself, or the one FAT partition of a partition table.
  // DOS errors: 21 (missing or not a regular file), 31 (no FAT volume in it).
  int open(const std::string& path, bool readOnly);

  // Reads or writes inside the volume; 30 / 29 when the range leaves it or
  // the host fails, 19 when the file is open for reading only.
  int read(uint64_t offset, void* buffer, size_t count) const;
  int write(uint64_t offset, const void* buffer, size_t count);

  // The volume's first sector as read at open.
  const uint8_t* bootSector() const { return boot_; }
  uint64_t volumeBytes() const { return size_; }
  uint64_t base() const { return base_; }  // where the volume starts in the file
  bool readOnly() const { return readOnly_; }
  int fd() const { return fd_; }
  // Narrows the volume to the bytes its parameter block says it has.
  void limit(uint64_t bytes) { if (bytes < size_) size_ = bytes; }

 private:
  int fd_ = -1;
  uint64_t base_ = 0;
  uint64_t size_ = 0;
  bool readOnly_ = true;
  uint8_t boot_[512] = {};
};

}  // namespace pcside::dos::image
