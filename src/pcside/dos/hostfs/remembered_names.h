// One folder's remembered short names, both ways (always a one-to-one map),
// in a name store of its own: a folder whose every name is remembered costs
// some tens of bytes a name, with no node per name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pcside/dos/hostfs/slot_index.h"

namespace pcside::dos::hostfs {

class RememberedNames {
 public:
  bool empty() const { return live_ == 0; }
  std::optional<std::string> dosOf(std::string_view hostName) const;
  // Good until the next set.
  std::optional<std::string_view> hostOf(std::string_view dosName) const;
  // The host name has the DOS name; a pair either name was in before ends.
  void set(std::string_view hostName, std::string_view dosName);
  // Room for this many more pairs of about this many bytes of names in all,
  // for a folder's names given at once.
  void reserve(size_t pairs, size_t nameBytes);

 private:
  // A pair holds while it is the latest for its host name and for its DOS
  // name alike: a later pair for either ends it. Pairs are named by where
  // they start in the store: the host name's length (2 bytes), the DOS
  // name's (kCapitals: the host name in capitals, not stored), the names.
  static constexpr uint8_t kCapitals = 0xFF;
  static constexpr size_t kHeader = 3;
  size_t hostLength(uint32_t p) const {
    return static_cast<uint8_t>(names_[p]) | static_cast<size_t>(static_cast<uint8_t>(names_[p + 1])) << 8;
  }
  std::string_view host(uint32_t p) const { return {names_.data() + p + kHeader, hostLength(p)}; }
  std::string dos(uint32_t p) const;
  // The pair's DOS name compared and hashed where it stands: most are the
  // host name in capitals, which is not stored.
  bool dosIs(uint32_t p, std::string_view dosName) const;
  bool sameDos(uint32_t p, uint32_t q) const;
  uint64_t dosHash(uint32_t p) const;
  uint32_t findHost(std::string_view hostName) const;
  uint32_t findDos(std::string_view dosName) const;
  bool holds(uint32_t p) const;
  void add(std::string_view hostName, std::string_view dosName);
  void dropEnded();

  std::string names_;
  size_t pairs_ = 0;
  SlotIndex byHost_, byDos_;
  size_t live_ = 0;
};

}  // namespace pcside::dos::hostfs
