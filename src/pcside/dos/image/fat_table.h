// The file allocation table of a FAT12/FAT16 volume, held in memory and
// written back to every copy on the disk, changed sectors only.
#pragma once

#include <cstdint>
#include <vector>

#include "pcside/dos/image/boot_sector.h"

namespace pcside::dos::image {

class ImageFile;

class FatTable {
 public:
  // Reads the first copy. 30 when it cannot be read.
  int load(const ImageFile& file, const Layout& layout, int fatCount);

  uint32_t get(uint32_t cluster) const;
  void set(uint32_t cluster, uint32_t value);

  // Entry values.
  uint32_t endOfChain() const { return bits_ == 12 ? 0xFFF : 0xFFFF; }
  bool isEnd(uint32_t value) const { return value >= (bits_ == 12 ? 0xFF8u : 0xFFF8u); }
  bool isBad(uint32_t value) const { return value == (bits_ == 12 ? 0xFF7u : 0xFFF7u); }
  bool isData(uint32_t cluster) const { return cluster >= 2 && cluster < lastCluster_ + 1; }
  uint32_t lastCluster() const { return lastCluster_; }  // clusters are 2 .. lastCluster()

  // The clusters of a chain from its first one. 31 (a bad disk) when the
  // chain leaves the data area, meets a free or bad entry, or loops.
  int chain(uint32_t first, std::vector<uint32_t>& clusters) const;

  uint32_t freeCount() const;
  // The first free cluster at or after `from` (wrapping round), 0 for none.
  uint32_t findFree(uint32_t from) const;

  // Writes the changed sectors to every copy of the table.
  int flush(ImageFile& file);
  bool dirty() const { return dirtyFirst_ <= dirtyLast_; }

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void touch(size_t offset);

  std::vector<uint8_t> bytes_;
  int bits_ = 12;
  uint32_t lastCluster_ = 0;
  uint64_t offset_ = 0;
  uint64_t copyBytes_ = 0;
  int copies_ = 1;
  uint32_t sectorBytes_ = 512;
  size_t dirtyFirst_ = SIZE_MAX, dirtyLast_ = 0;
};

}  // namespace pcside::dos::image
