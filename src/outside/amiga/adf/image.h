// An Amiga floppy image held in memory: its directories and files read and
// changed block by block, every block it writes with a right checksum.
// Nothing is read outside the image: a pointer off the disk, a wrong block
// type or checksum, or a chain that runs in a circle is a read/write error.
// Names here are the disk's own (Latin-1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/amiga/adf/blocks.h"

namespace amiga::adf {

enum class Fault {
  None,
  NotDos,        // no DOS boot block or root block
  ReadWrite,     // a block that cannot be right
  DiskFull,
  NotFound,
  Exists,        // a directory stands where a file should go, or the new name is taken
  NotEmpty,
  NotWritable,   // a directory cache disk, which is only read here
  BadName,
};

struct Entry {
  uint32_t block = 0;
  std::string name;
  bool directory = false;
  uint32_t size = 0;
  DiskDate date;
  uint32_t protection = 0;
  std::string comment;
};

class Image {
 public:
  // Takes an image file's bytes and checks its boot and root blocks.
  Fault load(std::vector<uint8_t> bytes);
  // A formatted, empty disk of that many blocks.
  static std::vector<uint8_t> blank(uint32_t blocks, bool fastFileSystem, std::string_view label, DiskDate now);

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  uint32_t root() const { return root_; }
  bool fastFileSystem() const { return flags_ & kFlagFastFileSystem; }
  bool international() const { return flags_ & (kFlagInternational | kFlagDirCache); }
  bool dirCache() const { return flags_ & kFlagDirCache; }
  std::string label() const;

  Fault list(uint32_t directory, std::vector<Entry>& entries) const;
  Fault find(uint32_t directory, std::string_view name, std::optional<Entry>& found) const;
  Fault read(const Entry& file, std::string& data) const;
  Fault freeBlocks(uint32_t& count) const;

  // Writes a file, replacing one of that name.
  Fault write(uint32_t directory, std::string_view name, std::string_view data, DiskDate date, uint32_t protection,
              std::string_view comment);
  Fault makeDirectory(uint32_t directory, std::string_view name, DiskDate date);
  Fault remove(uint32_t directory, std::string_view name, DiskDate date);
  Fault rename(uint32_t fromDirectory, std::string_view name, uint32_t toDirectory, std::string_view newName);

 private:
  const uint8_t* block(uint32_t n) const { return bytes_.data() + size_t{n} * kBlockSize; }
  uint8_t* block(uint32_t n) { return bytes_.data() + size_t{n} * kBlockSize; }
  bool onDisk(uint32_t n) const { return n >= 2 && n < count_; }
  size_t dataBytes() const { return fastFileSystem() ? kBlockSize : kOfsDataBytes; }

  Fault headerBlock(uint32_t n, const uint8_t*& b) const;
  Fault directoryBlock(uint32_t n) const;
  Fault entryAt(uint32_t n, Entry& e) const;
  Fault dataBlocks(const Entry& file, std::vector<uint32_t>& data, std::vector<uint32_t>* extensions) const;
  Fault bitmapBlocks(std::vector<uint32_t>& pages) const;
  bool isFree(const std::vector<uint32_t>& pages, uint32_t n) const;
  void setFree(const std::vector<uint32_t>& pages, uint32_t n, bool free);
  Fault allocate(uint32_t count, std::vector<uint32_t>& blocks);
  Fault release(const Entry& e);
  Fault unlink(uint32_t directory, const Entry& e);
  void link(uint32_t directory, uint32_t entry, std::string_view name);
  Fault writable() const;
  void touch(uint32_t directory, DiskDate date);
  void seal(uint32_t n) { setChecksum(block(n), at::kChecksum); }

  std::vector<uint8_t> bytes_;
  uint32_t count_ = 0;
  uint32_t root_ = 0;
  uint8_t flags_ = 0;
};

}  // namespace amiga::adf
