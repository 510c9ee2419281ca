// The 32-byte directory entry of a FAT volume.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pcside/dos/names.h"

namespace pcside::dos::image {

constexpr uint8_t kDeletedMark = 0xE5;
constexpr uint8_t kLongNameAttribute = 0x0F;

struct DirEntry {
  std::array<uint8_t, 32> raw{};

  // The name as DOS matches it (a first byte 05h stands for E5h).
  names::Fcb fcb() const;
  void setFcb(const names::Fcb& name);
  uint8_t attribute() const { return raw[11]; }
  void setAttribute(uint8_t a) { raw[11] = a; }
  uint16_t time() const { return get16(22); }
  uint16_t date() const { return get16(24); }
  void setTimeDate(uint16_t time, uint16_t date) {
    put16(22, time);
    put16(24, date);
  }
  void stampNow();  // the date and time of the PC side's clock now
  uint32_t firstCluster() const { return get16(26); }
  void setFirstCluster(uint32_t c) { put16(26, static_cast<uint16_t>(c)); }
  uint32_t size() const { return get16(28) | uint32_t{get16(30)} << 16; }
  void setSize(uint32_t s) {
    put16(28, static_cast<uint16_t>(s));
    put16(30, static_cast<uint16_t>(s >> 16));
  }

  bool isEnd() const { return raw[0] == 0; }
  bool isDeleted() const { return raw[0] == kDeletedMark; }
  bool isLongName() const { return (raw[11] & 0x3F) == kLongNameAttribute; }
  bool isLabel() const { return !isLongName() && (raw[11] & 0x08); }
  bool isDirectory() const { return !isLongName() && (raw[11] & 0x10); }
  bool isDot() const { return raw[0] == '.'; }

  static DirEntry make(const names::Fcb& name, uint8_t attribute, uint16_t time, uint16_t date);

 private:
  uint16_t get16(int at) const { return static_cast<uint16_t>(raw[at] | raw[at + 1] << 8); }
  void put16(int at, uint16_t v) {
    raw[at] = static_cast<uint8_t>(v);
    raw[at + 1] = static_cast<uint8_t>(v >> 8);
  }
};

// An entry and where it lies on the volume, with the long-name entries
// that belong to it (they go when it goes).
struct Located {
  DirEntry entry;
  uint64_t offset = 0;
  std::vector<uint64_t> longNameOffsets;
};

}  // namespace pcside::dos::image
