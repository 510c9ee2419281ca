// One folder's remembered short names, both ways (always a one-to-one map),
// in a name store of its own: a folder whose every name is remembered costs
// some tens of bytes a name, with no node per name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

 private:
  // A pair holds while it is the latest for its host name and for its DOS
  // name alike: a later pair for either ends it.
  struct Pair {
    uint32_t at;  // the host name, then the DOS name, in names_
    uint16_t hostLength;
    uint8_t dosLength;  // kCapitals: the host name in capitals, not stored
  };
  static constexpr uint8_t kCapitals = 0xFF;
  std::string_view host(uint32_t p) const { return {names_.data() + pairs_[p].at, pairs_[p].hostLength}; }
  std::string dos(uint32_t p) const;
  uint32_t findHost(std::string_view hostName) const;
  uint32_t findDos(std::string_view dosName) const;
  bool holds(uint32_t p) const;
  void add(std::string_view hostName, std::string_view dosName);
  void dropEnded();

  std::vector<Pair> pairs_;
  std::string names_;
  SlotIndex byHost_, byDos_;
  size_t live_ = 0;
};

}  // namespace pcside::dos::hostfs
