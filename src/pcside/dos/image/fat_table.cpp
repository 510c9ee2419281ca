/*
 * Holds one copy of the FAT in memory, where entries are read, changed and followed as chains.
 * load must come first, since it sets the width and limits the other methods use. set changes
 * memory only and widens a single range of touched bytes; flush writes that range to every copy on
 * the volume.
 */
#include "pcside/dos/image/fat_table.h"

#include <algorithm>

#include "pcside/dos/dos.h"
#include "pcside/dos/image/image_file.h"

namespace pcside::dos::image {

int FatTable::load(const ImageFile& file, const Layout& layout, int fatCount) {
  bits_ = layout.fatBits;
  // Data clusters are numbered from 2, so the last is the count plus 1.
  lastCluster_ = layout.clusterCount + 1;
  offset_ = layout.fatOffset;
  copyBytes_ = layout.fatBytes;
  copies_ = fatCount;
  sectorBytes_ = 512;
  bytes_.assign(static_cast<size_t>(copyBytes_), 0);
  // An empty range: the first touch lowers one end and raises the other to its offset.
  dirtyFirst_ = SIZE_MAX;
  dirtyLast_ = 0;
  return file.read(offset_, bytes_.data(), bytes_.size());
}

uint32_t FatTable::get(uint32_t cluster) const {
  if (bits_ == 16) {
    size_t at = size_t{cluster} * 2;
    if (at + 1 >= bytes_.size()) return 0;
    return bytes_[at] | bytes_[at + 1] << 8;
  }
  // Two 12-bit entries share three bytes: cluster 4 is the low 12 bits at byte 6, cluster 5 the
  // high 12 bits at byte 7.
  size_t at = size_t{cluster} * 3 / 2;
  if (at + 1 >= bytes_.size()) return 0;
  uint32_t pair = bytes_[at] | bytes_[at + 1] << 8;
  return cluster & 1 ? pair >> 4 : pair & 0xFFF;
}

void FatTable::set(uint32_t cluster, uint32_t value) {
  if (bits_ == 16) {
    size_t at = size_t{cluster} * 2;
    if (at + 1 >= bytes_.size()) return;
    bytes_[at] = static_cast<uint8_t>(value);
    bytes_[at + 1] = static_cast<uint8_t>(value >> 8);
    touch(at);
    touch(at + 1);
    return;
  }
  size_t at = size_t{cluster} * 3 / 2;
  if (at + 1 >= bytes_.size()) return;
  value &= 0xFFF;
  if (cluster & 1) {
    // Half of this byte belongs to the neighbouring entry and must be kept.
    bytes_[at] = static_cast<uint8_t>((bytes_[at] & 0x0F) | (value << 4));
    bytes_[at + 1] = static_cast<uint8_t>(value >> 4);
  } else {
    bytes_[at] = static_cast<uint8_t>(value);
    bytes_[at + 1] = static_cast<uint8_t>((bytes_[at + 1] & 0xF0) | (value >> 8));
  }
  touch(at);
  touch(at + 1);
}

void FatTable::touch(size_t offset) {
  dirtyFirst_ = std::min(dirtyFirst_, offset);
  dirtyLast_ = std::max(dirtyLast_, offset);
}

int FatTable::chain(uint32_t first, std::vector<uint32_t>& clusters) const {
  clusters.clear();
  uint32_t cluster = first;
  // A chain longer than the disk has clusters must loop.
  while (true) {
    if (!isData(cluster) || clusters.size() >= lastCluster_) return kGeneralFailure;
    clusters.push_back(cluster);
    uint32_t next = get(cluster);
    if (isEnd(next)) return kOk;
    // A free or bad cluster inside a chain means a broken chain; clusters then holds the part
    // followed so far.
    if (next == 0 || isBad(next)) return kGeneralFailure;
    cluster = next;
  }
}

uint32_t FatTable::freeCount() const {
  uint32_t n = 0;
  for (uint32_t c = 2; c <= lastCluster_; ++c)
    if (get(c) == 0) ++n;
  return n;
}

// Searches from the given cluster to the end, then wraps round to 2. The result 0 means a full
// disk, as no data cluster has that number.
uint32_t FatTable::findFree(uint32_t from) const {
  if (from < 2 || from > lastCluster_) from = 2;
  for (uint32_t c = from; c <= lastCluster_; ++c)
    if (get(c) == 0) return c;
  for (uint32_t c = 2; c < from; ++c)
    if (get(c) == 0) return c;
  return 0;
}

int FatTable::flush(ImageFile& file) {
  if (!dirty()) return kOk;
  // Widens the range to whole sectors: touched bytes 700 to 1030 write 512 up to 1536.
  size_t first = dirtyFirst_ / sectorBytes_ * sectorBytes_;
  size_t end = std::min(bytes_.size(), (dirtyLast_ / sectorBytes_ + 1) * sectorBytes_);
  for (int copy = 0; copy < copies_; ++copy)
    if (int err = file.write(offset_ + copyBytes_ * copy + first, bytes_.data() + first, end - first)) return err;
  // Reset only once all copies are written, so after an error the next flush writes the range
  // again.
  dirtyFirst_ = SIZE_MAX;
  dirtyLast_ = 0;
  return kOk;
}

}  // namespace pcside::dos::image
