// Space on a drive: the host file system's, or the configured size less
// what the drive's files take up.
#pragma once

#include <cstdint>

#include "pcside/dos/drive_table.h"

namespace pcside::dos {

struct Geometry {
  uint16_t bytesPerSector;
  uint16_t sectorsPerCluster;
  uint64_t clusterBytes() const { return uint64_t{bytesPerSector} * sectorsPerCluster; }
};

// The cluster size of a drive of a configured size, as a formatted disk of
// that size would have it.
Geometry sizedGeometry(const DriveSlot& slot);

// Space of a host file system as DOS's free-space service can give it:
// clusters of at least the host's block (up to 32 KiB), at most 65,535 of them.
struct ReportedSpace {
  Geometry geometry;
  uint64_t totalClusters;
  uint64_t freeClusters;
};
ReportedSpace reportedHostSpace(uint64_t totalBytes, uint64_t freeBytes, uint64_t blockBytes);

inline uint64_t roundUp(uint64_t bytes, uint64_t unit) { return (bytes + unit - 1) / unit * unit; }

}  // namespace pcside::dos
