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

// What the files and folders below a root take up, each rounded up to
// whole clusters (links are not followed).
uint64_t bytesInUse(const Drive& drive, uint64_t clusterBytes);

inline uint64_t roundUp(uint64_t bytes, uint64_t unit) { return (bytes + unit - 1) / unit * unit; }

}  // namespace pcside::dos
