// The data of files on a volume: reading, writing, growing and cutting
// cluster chains.
#include <algorithm>
#include <cstring>

#include "pcside/dos/dos.h"
#include "pcside/dos/image/volume.h"

namespace pcside::dos::image {
namespace {

constexpr uint64_t kMaxFileBytes = 0xFFFFFFFFull;

// Rounds up: with 1024-byte clusters, 0 bytes need 0 clusters, 1024 need 1 and 1025 need 2. The
// 64-bit sum cannot wrap for sizes near kMaxFileBytes.
uint64_t clustersFor(uint64_t bytes, uint32_t clusterBytes) { return (bytes + clusterBytes - 1) / clusterBytes; }

}  // namespace

// First cluster 0 means the file has no data yet, so the list is empty and the FAT is not asked.
int Volume::fileClusters(const FileRef& file, std::vector<uint32_t>& clusters) {
  clusters.clear();
  if (file.firstCluster == 0) return kOk;
  return fat_.chain(file.firstCluster, clusters);
}

// The cluster is zeroed on disk before the FAT mentions it, so a failed write leaves the FAT as it
// was and old data never shows in a directory that grows. nextFree_ is only where the next search
// begins.
int Volume::allocateCluster(uint32_t after, uint32_t& cluster) {
  cluster = fat_.findFree(nextFree_);
  if (cluster == 0) return kAccessDenied;
  std::vector<uint8_t> zeros(layout_.clusterBytes, 0);
  if (int err = file_.write(layout_.clusterOffset(cluster), zeros.data(), zeros.size())) return err;
  fat_.set(cluster, fat_.endOfChain());
  if (after) fat_.set(after, cluster);
  nextFree_ = cluster + 1;
  return fat_.flush(file_);
}

// Reading at or past the end succeeds with done at 0. A count that crosses the end is cut to what
// is left.
int Volume::read(const FileRef& file, uint64_t position, void* buffer, size_t count, size_t& done) {
  done = 0;
  if (position >= file.size || count == 0) return kOk;
  count = static_cast<size_t>(std::min<uint64_t>(count, file.size - position));
  std::vector<uint32_t> clusters;
  if (int err = fileClusters(file, clusters)) return err;
  auto* out = static_cast<uint8_t*>(buffer);
  const uint32_t cb = layout_.clusterBytes;
  while (done < count) {
    uint64_t index = position / cb;
    if (index >= clusters.size()) return kGeneralFailure;  // the chain ends before the file does
    uint32_t within = static_cast<uint32_t>(position % cb);
    // Runs of consecutive clusters go in one read.
    uint64_t run = 1;
    while (index + run < clusters.size() && clusters[index + run] == clusters[index] + run) ++run;
    // With 1024-byte clusters 5, 6, 9 and position 500, the run is 2 and the piece at most 2048 -
    // 500 = 1548 bytes; cluster 9 needs a read of its own.
    size_t piece = static_cast<size_t>(std::min<uint64_t>(count - done, run * cb - within));
    if (file_.read(layout_.clusterOffset(clusters[index]) + within, out + done, piece)) return kGeneralFailure;
    done += piece;
    position += piece;
  }
  return kOk;
}

int Volume::write(FileRef& file, uint64_t position, const void* buffer, size_t count, size_t& done) {
  done = 0;
  if (readOnly()) return kWriteProtected;
  // Writing no bytes sets the file's size to the position, as DOS does, cutting or growing it.
  // When truncate grows a file it calls back with a count of 1, so the two do not go round in
  // circles.
  if (count == 0) return position > kMaxFileBytes ? kOk : truncate(file, static_cast<uint32_t>(position));
  if (position >= kMaxFileBytes) return kOk;
  // Keeps the end at or below kMaxFileBytes, so the new size fits the 32-bit field.
  count = static_cast<size_t>(std::min<uint64_t>(count, kMaxFileBytes - position));
  std::vector<uint32_t> clusters;
  if (int err = fileClusters(file, clusters)) return err;
  const uint32_t cb = layout_.clusterBytes;
  // A chain too short for the recorded size is damage. Going on would attach new clusters at the
  // wrong place in the file.
  if (clusters.size() < clustersFor(file.size, cb)) return kGeneralFailure;

  // New clusters, taken in memory first; the FAT goes out after the data.
  uint64_t end = position + count;
  size_t had = clusters.size();
  while (clusters.size() < clustersFor(end, cb)) {
    uint32_t c = fat_.findFree(nextFree_);
    if (c == 0) break;
    // Marked at once so that the next findFree does not hand out the same cluster again.
    fat_.set(c, fat_.endOfChain());
    nextFree_ = c + 1;
    clusters.push_back(c);
  }
  // Undoes the marks in memory only; nothing has been flushed at the points where this is called.
  auto giveBack = [&] {
    for (size_t i = had; i < clusters.size(); ++i) fat_.set(clusters[i], 0);
  };
  // Cuts the write to the clusters obtained. With two 1024-byte clusters, position 1500 and a
  // wanted end of 4000, the end becomes 2048 and done will be 548.
  end = std::min<uint64_t>(end, uint64_t{clusters.size()} * cb);
  if (end <= position) {
    giveBack();
    return kOk;  // the disk is full: nothing written, as the short count says
  }

  // Data: a gap before the position reads as zeros, then the bytes.
  auto put = [&](uint64_t at, const uint8_t* bytes, uint64_t length) -> int {
    std::vector<uint8_t> zeros;
    while (length > 0) {
      uint64_t index = at / cb;
      uint32_t within = static_cast<uint32_t>(at % cb);
      uint64_t run = 1;
      while (index + run < clusters.size() && clusters[index + run] == clusters[index] + run) ++run;
      size_t piece = static_cast<size_t>(std::min<uint64_t>(length, run * cb - within));
      const uint8_t* from = bytes;
      // Null bytes stand for zeros, made a piece at a time.
      if (!bytes) {
        zeros.assign(piece, 0);
        from = zeros.data();
      }
      if (int err = file_.write(layout_.clusterOffset(clusters[index]) + within, from, piece)) return err;
      at += piece;
      length -= piece;
      if (bytes) bytes += piece;
    }
    return kOk;
  };
  // Without this, a write past the old end would expose whatever the clusters held before.
  if (position > file.size)
    if (int err = put(file.size, nullptr, position - file.size)) return giveBack(), err;
  if (int err = put(position, static_cast<const uint8_t*>(buffer), end - position)) return giveBack(), err;

  // Then the chain, then the entry.
  if (clusters.size() > had) {
    // Each new cluster already carries the end mark, so only the links between them are set and
    // the last keeps its mark. The old tail is joined to them after that.
    for (size_t i = had; i + 1 < clusters.size(); ++i) fat_.set(clusters[i], clusters[i + 1]);
    if (had > 0) fat_.set(clusters[had - 1], clusters[had]);
    if (int err = fat_.flush(file_)) return err;
  }
  done = static_cast<size_t>(end - position);
  uint32_t first = clusters.empty() ? 0 : clusters.front();
  uint32_t size = static_cast<uint32_t>(std::max<uint64_t>(file.size, end));
  // Overwriting inside the file changes neither field, so the entry is not rewritten.
  if (first == file.firstCluster && size == file.size) return kOk;
  file.firstCluster = first;
  file.size = size;
  return storeRef(file);
}

// Six bytes from offset 26 of the entry, low byte first: two for the first cluster, four for the
// size. A size of 0x12345 is stored as 45 23 01 00.
int Volume::storeRef(const FileRef& file) {
  uint8_t fields[6] = {static_cast<uint8_t>(file.firstCluster), static_cast<uint8_t>(file.firstCluster >> 8),
                       static_cast<uint8_t>(file.size), static_cast<uint8_t>(file.size >> 8),
                       static_cast<uint8_t>(file.size >> 16), static_cast<uint8_t>(file.size >> 24)};
  return file_.write(file.entryOffset + 26, fields, sizeof fields);
}

int Volume::truncate(FileRef& file, uint32_t size) {
  if (readOnly()) return kWriteProtected;
  if (size > file.size) {
    // Growing by a write of nothing: the new bytes are zeros.
    size_t done = 0;
    static const uint8_t zero = 0;
    // One zero byte at the new last position is enough, as write fills the gap before it. size is
    // at least 1 here because it is greater than file.size.
    return write(file, size - 1, &zero, 1, done);
  }
  if (size == file.size) return kOk;
  std::vector<uint32_t> clusters;
  if (int err = fileClusters(file, clusters)) return err;
  const uint32_t cb = layout_.clusterBytes;
  size_t keep = static_cast<size_t>(clustersFor(size, cb));
  file.size = size;
  // A file cut to nothing must not point at a cluster that is about to be freed.
  if (keep == 0) file.firstCluster = 0;
  if (int err = storeRef(file)) return err;
  // The cut may fall inside the last cluster: from 2000 to 1500 bytes with 1024-byte clusters both
  // stay, and only the size changes.
  if (keep >= clusters.size()) return kOk;
  if (keep > 0) fat_.set(clusters[keep - 1], fat_.endOfChain());
  for (size_t i = keep; i < clusters.size(); ++i) fat_.set(clusters[i], 0);
  // Lowers the search start so the freed clusters are looked at early.
  nextFree_ = std::min(nextFree_, clusters[keep]);
  return fat_.flush(file_);
}

// The whole chain is collected before any link is zeroed, since clearing a cluster loses the way
// to the next.
int Volume::freeChain(uint32_t first) {
  if (first == 0) return kOk;
  std::vector<uint32_t> clusters;
  if (int err = fat_.chain(first, clusters)) return err;
  for (uint32_t c : clusters) fat_.set(c, 0);
  nextFree_ = std::min(nextFree_, first);
  return fat_.flush(file_);
}

}  // namespace pcside::dos::image
