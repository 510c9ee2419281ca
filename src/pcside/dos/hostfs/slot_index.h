// A hash index of entry numbers for tables that keep their entries in a
// vector of their own: 4 bytes a slot and no node per entry, so a folder of
// tens of thousands of names costs a few hundred kilobytes, not megabytes.
// The index knows no keys: the caller hashes and compares its entries.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pcside::dos::hostfs {

// FNV-1a, then mixed into the high bits; in steps for a caller that hashes
// text it does not hold as such.
constexpr uint64_t kTextHashStart = 0xCBF29CE484222325ull;
inline uint64_t hashTextStep(uint64_t h, char c) { return (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull; }
inline uint64_t hashTextEnd(uint64_t h) {
  h ^= h >> 32;
  return h * 0x9E3779B97F4A7C15ull;
}

inline uint64_t hashText(std::string_view text, uint64_t seed = 0) {
  uint64_t h = kTextHashStart ^ seed;
  for (char c : text) h = hashTextStep(h, c);
  return hashTextEnd(h);
}

class SlotIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  size_t size() const { return used_; }
  void clear() {
    slots_.clear();
    used_ = 0;
  }

  // Room for count entries without growing; hashOf(entry) gives an entry's
  // hash. The table is kept at most two thirds full and grows by half.
  template <class HashOf>
  void reserve(size_t count, HashOf&& hashOf) {
    size_t need = count + count / 2 + 1;
    if (need <= slots_.size()) return;
    rebuild(std::max({need, slots_.size() + slots_.size() / 2, size_t{16}}), hashOf);
  }

  // The entry for which matches(entry) holds among those of this hash.
  template <class Matches>
  uint32_t find(uint64_t hash, Matches&& matches) const {
    if (slots_.empty()) return kNone;
    for (size_t at = home(hash);; at = next(at)) {
      uint32_t slot = slots_[at];
      if (slot == 0) return kNone;
      if (matches(slot - 1)) return slot - 1;
    }
  }

  // Puts entry in. An entry already there that matches(other) is replaced
  // and returned; kNone otherwise.
  template <class Matches, class HashOf>
  uint32_t put(uint32_t entry, uint64_t hash, Matches&& matches, HashOf&& hashOf) {
    reserve(used_ + 1, hashOf);
    for (size_t at = home(hash);; at = next(at)) {
      uint32_t& slot = slots_[at];
      if (slot == 0) {
        slot = entry + 1;
        ++used_;
        return kNone;
      }
      if (matches(slot - 1)) {
        uint32_t old = slot - 1;
        slot = entry + 1;
        return old;
      }
    }
  }

  // Takes entry out (its hash as put); later slots of the run move up, so
  // no slot is ever marked deleted.
  template <class HashOf>
  void erase(uint32_t entry, uint64_t hash, HashOf&& hashOf) {
    if (slots_.empty()) return;
    size_t at = home(hash);
    while (slots_[at] != entry + 1) {
      if (slots_[at] == 0) return;
      at = next(at);
    }
    size_t hole = at;
    for (size_t look = next(hole); slots_[look] != 0; look = next(look)) {
      size_t want = home(hashOf(slots_[look] - 1));
      // The entry at look may fill the hole unless its home lies after
      // the hole, up to look (cyclically).
      bool homeBetween = hole <= look ? (hole < want && want <= look) : (hole < want || want <= look);
      if (!homeBetween) {
        slots_[hole] = slots_[look];
        hole = look;
      }
    }
    slots_[hole] = 0;
    --used_;
  }

 private:
  // The hash scaled to the table's size (any size, not only powers of two).
  size_t home(uint64_t hash) const {
    return static_cast<size_t>((static_cast<unsigned __int128>(hash) * slots_.size()) >> 64);
  }
  size_t next(size_t at) const { return at + 1 == slots_.size() ? 0 : at + 1; }

  template <class HashOf>
  void rebuild(size_t capacity, HashOf& hashOf) {
    std::vector<uint32_t> old;
    old.swap(slots_);
    slots_.assign(capacity, 0);
    for (uint32_t slot : old)
      if (slot != 0) {
        size_t at = home(hashOf(slot - 1));
        while (slots_[at] != 0) at = next(at);
        slots_[at] = slot;
      }
  }

  std::vector<uint32_t> slots_;  // entry + 1; 0 is a free slot
  size_t used_ = 0;
};

}  // namespace pcside::dos::hostfs
