// Floppy images assembled block by block in the tests, straight from the
// disk layout, so the reader is tried on disks our writer did not make.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imagetest {

class HandDisk {
 public:
  // flags: bit 0 fast file system, bit 1 international, bit 2 directory cache.
  HandDisk(uint32_t blocks, uint8_t flags, const std::string& label);

  uint32_t root() const { return count_ / 2; }
  uint32_t count() const { return count_; }

  // A directory or file header at block n, hashed into its parent.
  void directory(uint32_t n, uint32_t parent, const std::string& name);
  // A file whose data lies in the blocks given (extension blocks are taken
  // from extensionBlocks when the header cannot name them all).
  void file(uint32_t n, uint32_t parent, const std::string& name, const std::string& bytes,
            const std::vector<uint32_t>& dataBlocks, const std::vector<uint32_t>& extensionBlocks = {});
  void setDate(uint32_t n, uint32_t days, uint32_t minutes, uint32_t ticks);
  void setProtection(uint32_t n, uint32_t bits);
  void setComment(uint32_t n, const std::string& comment);

  uint32_t get(uint32_t block, size_t offset) const;
  void set(uint32_t block, size_t offset, uint32_t value);
  // Every header, list and data block gets its sum; then the bitmap.
  std::string bytes();

 private:
  void header(uint32_t n, uint32_t parent, int32_t secondary, const std::string& name);
  void markUsed(uint32_t n);

  std::vector<uint8_t> bytes_;
  uint32_t count_;
  uint8_t flags_;
  std::vector<uint32_t> summed_;  // blocks with a sum at byte 20
};

}  // namespace imagetest
