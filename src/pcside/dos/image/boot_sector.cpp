/*
 * Converts between the raw bytes of a FAT12/FAT16 boot sector and a Bpb, and picks a Bpb for a
 * blank disk of a given size. Offsets and the FAT width are not stored in the Bpb: layoutOf works
 * them out, and reading, writing and formatting all ask it, so they agree on where FAT12 ends and
 * FAT16 begins. Reading checks the fields before layoutOf divides by them, then checks the
 * resulting layout against the FAT's size and the space available.
 */
#include "pcside/dos/image/boot_sector.h"

#include <array>
#include <cstring>

namespace pcside::dos::image {
namespace {

// Built byte by byte, low byte first, so neither the host's byte order nor an odd address matters:
// 00h 02h gives 512.
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return get16(p) | uint32_t{get16(p + 2)} << 16; }
void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  put16(p, static_cast<uint16_t>(v));
  put16(p + 2, static_cast<uint16_t>(v >> 16));
}

bool powerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

constexpr uint32_t kMaxFat12Clusters = 4084;
constexpr uint32_t kMaxFat16Clusters = 65524;
constexpr uint64_t kMaxImageBytes = 32ull * 1024 * 1024;

struct Floppy {
  uint32_t kilobytes;
  uint8_t sectorsPerCluster;
  uint16_t rootEntries;
  uint8_t media;
  uint16_t sectorsPerFat;
  uint16_t sectorsPerTrack;
  uint16_t heads;
};
// The diskette formats, as the drives of their time wrote them.
constexpr std::array<Floppy, 8> kFloppies{{
    {160, 1, 64, 0xFE, 1, 8, 1},
    {180, 1, 64, 0xFC, 2, 9, 1},
    {320, 2, 112, 0xFF, 1, 8, 2},
    {360, 2, 112, 0xFD, 2, 9, 2},
    {720, 2, 112, 0xF9, 3, 9, 2},
    {1200, 1, 224, 0xF9, 7, 15, 2},
    {1440, 1, 224, 0xF0, 9, 18, 2},
    {2880, 2, 224, 0xF0, 9, 36, 2},
}};

// Rounds up to whole sectors: 224 entries of 32 bytes are 7168 bytes, 14 sectors of 512.
uint32_t rootSectors(const Bpb& b) { return (uint32_t{b.rootEntries} * 32 + b.bytesPerSector - 1) / b.bytesPerSector; }

uint32_t dataSectors(const Bpb& b) {
  // Summed in 64 bits so that large fields cannot wrap. When the FATs and root leave no room the
  // result is 0, which parseBootSector refuses as a volume without clusters.
  uint64_t before = uint64_t{b.reservedSectors} + uint64_t{b.fatCount} * b.sectorsPerFat + rootSectors(b);
  return before >= b.totalSectors ? 0 : static_cast<uint32_t>(b.totalSectors - before);
}

}  // namespace

Layout layoutOf(const Bpb& b) {
  Layout l;
  l.fatOffset = uint64_t{b.reservedSectors} * b.bytesPerSector;
  l.fatBytes = uint64_t{b.sectorsPerFat} * b.bytesPerSector;
  l.rootOffset = l.fatOffset + l.fatBytes * b.fatCount;
  l.rootEntries = b.rootEntries;
  l.dataOffset = l.rootOffset + uint64_t{rootSectors(b)} * b.bytesPerSector;
  l.clusterBytes = uint32_t{b.bytesPerSector} * b.sectorsPerCluster;
  // Sectors at the end that do not fill a cluster are left out. A 1.44M diskette has 2880 - (1 +
  // 18 + 14) = 2847 clusters.
  l.clusterCount = dataSectors(b) / b.sectorsPerCluster;
  // The cluster count alone decides the width; the FAT12 or FAT16 text in the sector is not
  // consulted.
  l.fatBits = l.clusterCount <= kMaxFat12Clusters ? 12 : 16;
  l.volumeBytes = uint64_t{b.totalSectors} * b.bytesPerSector;
  return l;
}

std::optional<Bpb> parseBootSector(const uint8_t* s, uint64_t available) {
  // The first byte must be the opcode of a short or near jump. The fields are read before
  // available is compared, so the caller must supply the sector's bytes in full.
  if (s[0] != 0xEB && s[0] != 0xE9) return std::nullopt;
  Bpb b;
  b.bytesPerSector = get16(s + 11);
  b.sectorsPerCluster = s[13];
  b.reservedSectors = get16(s + 14);
  b.fatCount = s[16];
  b.rootEntries = get16(s + 17);
  // A 16-bit count of 0 means that the count is in the 32-bit field.
  b.totalSectors = get16(s + 19) ? get16(s + 19) : get32(s + 32);
  b.media = s[21];
  b.sectorsPerFat = get16(s + 22);
  b.sectorsPerTrack = get16(s + 24);
  b.heads = get16(s + 26);
  b.hiddenSectors = get32(s + 28);
  if (s[38] == 0x29) {
    b.driveNumber = s[36];
    b.serial = get32(s + 39);
    b.label.assign(reinterpret_cast<const char*>(s + 43), 11);
    while (!b.label.empty() && b.label.back() == ' ') b.label.pop_back();
  } else {
    // Without the 29h mark there is no label, so the default NO NAME must not pass for one read
    // from disk.
    b.label.clear();
  }
  // This has to come before layoutOf, which divides by the sector and cluster sizes.
  bool sane = (b.bytesPerSector == 512 || b.bytesPerSector == 1024 || b.bytesPerSector == 2048 ||
               b.bytesPerSector == 4096) &&
              powerOfTwo(b.sectorsPerCluster) && uint32_t{b.bytesPerSector} * b.sectorsPerCluster <= 65536 &&
              b.reservedSectors >= 1 && b.fatCount >= 1 && b.fatCount <= 4 && b.rootEntries >= 1 &&
              b.totalSectors > 0 && b.sectorsPerFat > 0 && (b.media >= 0xF8 || b.media == 0xF0);
  if (!sane) return std::nullopt;
  Layout l = layoutOf(b);
  if (l.clusterCount < 1 || l.clusterCount > kMaxFat16Clusters) return std::nullopt;
  // The FAT needs an entry for each cluster and for the two reserved numbers 0 and 1. Nine sectors
  // of 12-bit entries hold 4608 * 8 / 12 = 3072.
  uint64_t entriesHeld = l.fatBytes * 8 / l.fatBits;
  if (entriesHeld < uint64_t{l.clusterCount} + 2) return std::nullopt;
  if (l.volumeBytes > available) return std::nullopt;
  return b;
}

void writeBootSector(const Bpb& b, uint8_t* s) {
  std::memset(s, 0, kBootSectorBytes);
  // The jump goes to 2 + 3Ch = 62, where the stub is copied below; the two must move together.
  s[0] = 0xEB;
  s[1] = 0x3C;
  s[2] = 0x90;
  std::memcpy(s + 3, "PCSIDE  ", 8);
  put16(s + 11, b.bytesPerSector);
  s[13] = b.sectorsPerCluster;
  put16(s + 14, b.reservedSectors);
  s[16] = b.fatCount;
  put16(s + 17, b.rootEntries);
  // Just one of the two counts is filled, as parseBootSector expects: a 32M disk has 65536
  // sectors, one too many for 16 bits, so it uses the field at 32.
  put16(s + 19, b.totalSectors <= 0xFFFF ? static_cast<uint16_t>(b.totalSectors) : 0);
  s[21] = b.media;
  put16(s + 22, b.sectorsPerFat);
  put16(s + 24, b.sectorsPerTrack);
  put16(s + 26, b.heads);
  put32(s + 28, b.hiddenSectors);
  put32(s + 32, b.totalSectors <= 0xFFFF ? 0 : b.totalSectors);
  s[36] = b.driveNumber;
  s[38] = 0x29;
  put32(s + 39, b.serial);
  std::string label = b.label.empty() ? "NO NAME" : b.label;
  // Pads a short label with blanks and cuts a long one to the field's 11 bytes.
  label.resize(11, ' ');
  std::memcpy(s + 43, label.data(), 11);
  std::memcpy(s + 54, layoutOf(b).fatBits == 12 ? "FAT12   " : "FAT16   ", 8);
  // Started anyway, the disk asks the BIOS for another one (INT 18h) and stops.
  static constexpr uint8_t kStub[] = {0xCD, 0x18, 0xEB, 0xFE};
  std::memcpy(s + 62, kStub, sizeof kStub);
  s[510] = 0x55;
  s[511] = 0xAA;
}

std::optional<Bpb> formatFor(uint64_t bytes) {
  if (bytes < 160 * 1024 || bytes > kMaxImageBytes) return std::nullopt;
  Bpb b;
  b.totalSectors = static_cast<uint32_t>(bytes / 512);
  for (const Floppy& f : kFloppies) {
    // Only an exact size makes a diskette; one sector more gets the hard-disk layout.
    if (bytes != uint64_t{f.kilobytes} * 1024) continue;
    b.sectorsPerCluster = f.sectorsPerCluster;
    b.rootEntries = f.rootEntries;
    b.media = f.media;
    b.sectorsPerFat = f.sectorsPerFat;
    b.sectorsPerTrack = f.sectorsPerTrack;
    b.heads = f.heads;
    return b;
  }
  // A hard disk: 2K clusters, 512 root entries, FAT16 once FAT12 cannot count
  // the clusters, and then the data area starts on a cluster boundary.
  b.sectorsPerCluster = 4;
  b.rootEntries = 512;
  b.media = 0xF8;
  b.driveNumber = 0x80;
  b.sectorsPerTrack = 32;
  b.heads = b.totalSectors > 32768 ? 4 : 2;
  for (int bits : {12, 16}) {
    // Takes the smallest FAT that can number the clusters left beside it. Each added sector brings
    // more entries and shrinks the data area, so the search ends.
    for (b.sectorsPerFat = 1;; ++b.sectorsPerFat) {
      b.reservedSectors = 1;
      if (bits == 16) {
        // Extra reserved sectors move the data area to a multiple of 4. For 32M with 64 sectors
        // per FAT, 1 + 128 + 32 = 161, so 4 are reserved and data starts at sector 164.
        uint32_t before = 1 + b.fatCount * b.sectorsPerFat + rootSectors(b);
        b.reservedSectors = static_cast<uint16_t>(1 + (4 - before % 4) % 4);
      }
      uint32_t clusters = dataSectors(b) / b.sectorsPerCluster;
      if (uint64_t{b.sectorsPerFat} * 512 * 8 / bits >= uint64_t{clusters} + 2) break;
    }
    // The width tried must be the one layoutOf derives from the count, or the FAT would be read
    // with the wrong entry size.
    if (layoutOf(b).fatBits == bits) return b;
  }
  return std::nullopt;
}

}  // namespace pcside::dos::image
