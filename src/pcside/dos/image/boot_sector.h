// The boot sector of a FAT12/FAT16 volume: its BIOS parameter block, checked
// before anything else of the disk is trusted, and the layout it gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pcside::dos::image {

constexpr uint32_t kBootSectorBytes = 512;

struct Bpb {
  uint16_t bytesPerSector = 512;
  uint8_t sectorsPerCluster = 1;
  uint16_t reservedSectors = 1;
  uint8_t fatCount = 2;
  uint16_t rootEntries = 224;
  uint32_t totalSectors = 0;
  uint8_t media = 0xF0;
  uint16_t sectorsPerFat = 9;
  uint16_t sectorsPerTrack = 18;
  uint16_t heads = 2;
  uint32_t hiddenSectors = 0;
  uint8_t driveNumber = 0;
  uint32_t serial = 0;
  std::string label = "NO NAME";  // the copy in the boot sector, blank-padded on disk
};

// Where the parts of the volume lie, in bytes from the volume's start.
struct Layout {
  uint64_t fatOffset = 0;
  uint64_t fatBytes = 0;        // one copy
  uint64_t rootOffset = 0;
  uint32_t rootEntries = 0;
  uint64_t dataOffset = 0;
  uint32_t clusterBytes = 0;
  uint32_t clusterCount = 0;    // data clusters: numbered 2 .. clusterCount + 1
  int fatBits = 12;
  uint64_t volumeBytes = 0;

  uint64_t clusterOffset(uint32_t cluster) const { return dataOffset + uint64_t{cluster - 2} * clusterBytes; }
};

// The parameter block of a boot sector, when it is one a FAT12/FAT16 volume
// can have and the volume fits in `available` bytes.
std::optional<Bpb> parseBootSector(const uint8_t* sector, uint64_t available);

// The layout a checked parameter block gives (never fails for one that
// parseBootSector returned).
Layout layoutOf(const Bpb& bpb);

// A boot sector for the parameter block: a jump, the block, the extended
// block with serial and label, a boot stub that says the disk cannot start
// the machine, and the signature.
void writeBootSector(const Bpb& bpb, uint8_t* sector);

// The parameter block of a freshly formatted disk of that many bytes:
// the standard floppy formats 160K to 2.88M, otherwise a hard-disk layout
// of 2K clusters. Nothing for sizes below 160K or above 32M.
std::optional<Bpb> formatFor(uint64_t bytes);

}  // namespace pcside::dos::image
