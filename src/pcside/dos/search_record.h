// Where a directory search keeps its place in the reserved bytes of the
// search record, the same for every kind of drive.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "pcside/dos/dos.h"
#include "pcside/dos/names.h"

namespace pcside::dos::search_record {

constexpr int kDriveByte = 0;    // drive + 1; 0: no search under way
constexpr int kPatternAt = 1;    // 11 bytes
constexpr int kMaskByte = 12;
constexpr int kPositionAt = 13;  // 32 bits
constexpr int kSearchIdAt = 17;  // 32 bits

inline void put32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }
inline uint32_t get32(const uint8_t* at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// A search that starts: its drive, pattern, mask and id, at position 0.
inline void begin(SearchRecord& record, int drive, const names::Fcb& pattern, uint8_t mask, uint32_t id) {
  record.reserved[kDriveByte] = static_cast<uint8_t>(drive + 1);
  std::memcpy(record.reserved + kPatternAt, pattern.data(), pattern.size());
  record.reserved[kMaskByte] = mask;
  put32(record.reserved + kPositionAt, 0);
  put32(record.reserved + kSearchIdAt, id);
}

inline names::Fcb pattern(const SearchRecord& record) {
  names::Fcb fcb;
  std::memcpy(fcb.data(), record.reserved + kPatternAt, fcb.size());
  return fcb;
}

constexpr uint8_t kDeviceAttribute = 0x40;  // what a device name is found with
constexpr uint8_t kTestedBits = kHidden | kSystem | kDirectory;

// Hidden, system and directory entries are found only when the mask asks for them.
inline bool maskAllows(uint8_t attribute, uint8_t mask) { return (attribute & kTestedBits & ~mask) == 0; }

// The recent searches of one kind of drive. A record names its search by
// an id; a new search takes the slot of the oldest, whose records then end.
template <class Search>
class SearchSlots {
 public:
  // Constant-initialised: the slots take no memory until searches use them.
  constexpr SearchSlots() = default;
  // A fresh search under a new id (never 0).
  Search& start(uint32_t& id) {
    id = ++lastId_;
    if (id == 0) id = ++lastId_;
    Search& search = slots_[id % kSlots].emplace();
    search.id = id;
    return search;
  }
  // The search the record names; nothing once its slot went to a newer one.
  Search* find(const SearchRecord& record) {
    uint32_t id = get32(record.reserved + kSearchIdAt);
    std::optional<Search>& search = slots_[id % kSlots];
    return id != 0 && search && search->id == id ? &*search : nullptr;
  }

 private:
  static constexpr size_t kSlots = 64;
  std::array<std::optional<Search>, kSlots> slots_{};
  uint32_t lastId_ = 0;
};

}  // namespace pcside::dos::search_record
