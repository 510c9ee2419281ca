#include "pcside/dos/hostfs/remembered_names.h"

namespace pcside::dos::hostfs {
namespace {

// Most names remembered are 8.3 host names spelt in small letters.
std::string capitals(std::string_view hostName) {
  std::string out(hostName);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Grown by half, not doubled: a folder's names are mostly given at once.
template <class Store>
void makeRoom(Store& store, size_t more) {
  if (store.size() + more > store.capacity()) store.reserve(store.capacity() + store.capacity() / 2 + more);
}

}  // namespace

std::string RememberedNames::dos(uint32_t p) const {
  const Pair& pair = pairs_[p];
  if (pair.dosLength == kCapitals) return capitals(host(p));
  return std::string(names_.data() + pair.at + pair.hostLength, pair.dosLength);
}

uint32_t RememberedNames::findHost(std::string_view hostName) const {
  return byHost_.find(hashText(hostName), [&](uint32_t p) { return host(p) == hostName; });
}

uint32_t RememberedNames::findDos(std::string_view dosName) const {
  return byDos_.find(hashText(dosName), [&](uint32_t p) { return dos(p) == dosName; });
}

bool RememberedNames::holds(uint32_t p) const {
  return p != SlotIndex::kNone && findHost(host(p)) == p && findDos(dos(p)) == p;
}

std::optional<std::string> RememberedNames::dosOf(std::string_view hostName) const {
  uint32_t p = findHost(hostName);
  if (!holds(p)) return std::nullopt;
  return dos(p);
}

std::optional<std::string_view> RememberedNames::hostOf(std::string_view dosName) const {
  uint32_t p = findDos(dosName);
  if (!holds(p)) return std::nullopt;
  return host(p);
}

void RememberedNames::add(std::string_view hostName, std::string_view dosName) {
  uint32_t p = static_cast<uint32_t>(pairs_.size());
  bool inCapitals = dosName == capitals(hostName);
  makeRoom(pairs_, 1);
  pairs_.push_back(Pair{static_cast<uint32_t>(names_.size()), static_cast<uint16_t>(hostName.size()),
                        inCapitals ? kCapitals : static_cast<uint8_t>(dosName.size())});
  makeRoom(names_, hostName.size() + dosName.size());
  names_.append(hostName);
  if (!inCapitals) names_.append(dosName);
  byHost_.put(
      p, hashText(hostName), [&](uint32_t other) { return host(other) == hostName; },
      [&](uint32_t other) { return hashText(host(other)); });
  byDos_.put(
      p, hashText(dosName), [&](uint32_t other) { return dos(other) == dosName; },
      [&](uint32_t other) { return hashText(dos(other)); });
}

void RememberedNames::set(std::string_view hostName, std::string_view dosName) {
  uint32_t byHost = findHost(hostName), byDos = findDos(dosName);
  if (holds(byHost)) --live_;
  if (byDos != byHost && holds(byDos)) --live_;
  add(hostName, dosName);
  ++live_;
  dropEnded();
}

// Pairs that ended are dropped once they outnumber those that hold.
void RememberedNames::dropEnded() {
  if (pairs_.size() < 64 || pairs_.size() < 2 * live_) return;
  RememberedNames kept;
  kept.pairs_.reserve(live_);
  kept.names_.reserve(names_.size());
  for (uint32_t p = 0; p < pairs_.size(); ++p)
    if (holds(p)) kept.add(host(p), dos(p));
  kept.live_ = kept.pairs_.size();
  *this = std::move(kept);
}

}  // namespace pcside::dos::hostfs
