// What CHKDSK finds on an image volume: the FAT checked against the
// directories, and the figures of its report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcside/dos/disk_image.h"

namespace disk {

struct CheckFigures {
  uint64_t hiddenFiles = 0, hiddenBytes = 0;
  uint64_t directories = 0, directoryBytes = 0;
  uint64_t userFiles = 0, userBytes = 0;
};

struct CheckResult {
  std::vector<std::string> messages;  // "A:\NAME.EXT" lines with what is wrong, in DOS's words
  uint32_t lostClusters = 0;
  uint32_t lostChains = 0;
  CheckFigures figures;
  bool damaged = false;  // the disk could not be walked at all
};

// Walks every directory from the root. With fix, wrong sizes are set to the
// chain, chains with bad links are cut, and lost chains are freed or, when
// keepLost, made into FILEnnnn.CHK files in the root.
CheckResult checkVolume(pcside::dos::image::Volume& volume, char driveLetter, bool fix, bool keepLost);

}  // namespace disk
