/*
 * Keeps a two-way map of host and DOS names in one append-only string, where a pair is identified
 * by the offset at which it starts. Lookups go through two hash indexes, one per direction, that
 * hold only offsets and read the names back from the string. Replacing a pair leaves its old bytes
 * in place: set appends the new pair, points both indexes at it and corrects the count of live
 * pairs. A lookup therefore trusts an offset only after holds confirms it from both sides. Once
 * enough pairs have ended, the string and indexes are rebuilt.
 */
#include "pcside/dos/hostfs/remembered_names.h"

namespace pcside::dos::hostfs {
namespace {

// Most names remembered are 8.3 host names spelt in small letters.
char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string capitals(std::string_view hostName) {
  std::string out(hostName);
  for (char& c : out) c = capital(c);
  return out;
}

bool isCapitalsOf(std::string_view dosName, std::string_view hostName) {
  if (dosName.size() != hostName.size()) return false;
  for (size_t i = 0; i < hostName.size(); ++i)
    if (dosName[i] != capital(hostName[i])) return false;
  return true;
}

// hashText of the host name in capitals.
uint64_t capitalsHash(std::string_view hostName) {
  uint64_t h = kTextHashStart;
  for (char c : hostName) h = hashTextStep(h, capital(c));
  return hashTextEnd(h);
}

// Grown by half, not doubled: a folder's names are mostly given at once.
void makeRoom(std::string& store, size_t more) {
  // With 90 bytes used of 100, asking for 20 more reserves 100 + 50 + 20 = 170.
  if (store.size() + more > store.capacity()) store.reserve(store.capacity() + store.capacity() / 2 + more);
}

}  // namespace

std::string RememberedNames::dos(uint32_t p) const {
  uint8_t length = static_cast<uint8_t>(names_[p + 2]);
  if (length == kCapitals) return capitals(host(p));
  return std::string(names_.data() + p + kHeader + hostLength(p), length);
}

bool RememberedNames::dosIs(uint32_t p, std::string_view dosName) const {
  uint8_t length = static_cast<uint8_t>(names_[p + 2]);
  if (length == kCapitals) return isCapitalsOf(dosName, host(p));
  return std::string_view(names_.data() + p + kHeader + hostLength(p), length) == dosName;
}

// Covers each mix of stored and derived DOS names without building a string, as the index calls it
// while probing.
bool RememberedNames::sameDos(uint32_t p, uint32_t q) const {
  uint8_t length = static_cast<uint8_t>(names_[q + 2]);
  if (length == kCapitals) {
    std::string_view hostQ = host(q);
    uint8_t lengthP = static_cast<uint8_t>(names_[p + 2]);
    if (lengthP == kCapitals) {
      std::string_view hostP = host(p);
      if (hostP.size() != hostQ.size()) return false;
      for (size_t i = 0; i < hostP.size(); ++i)
        if (capital(hostP[i]) != capital(hostQ[i])) return false;
      return true;
    }
    return isCapitalsOf(std::string_view(names_.data() + p + kHeader + hostLength(p), lengthP), hostQ);
  }
  return dosIs(p, std::string_view(names_.data() + q + kHeader + hostLength(q), length));
}

// Must equal hashText of the full DOS name: findDos searches by text, while holds and index growth
// hash the pair itself.
uint64_t RememberedNames::dosHash(uint32_t p) const {
  uint8_t length = static_cast<uint8_t>(names_[p + 2]);
  if (length == kCapitals) return capitalsHash(host(p));
  return hashText(std::string_view(names_.data() + p + kHeader + hostLength(p), length));
}

uint32_t RememberedNames::findHost(std::string_view hostName) const {
  return byHost_.find(hashText(hostName), [&](uint32_t p) { return host(p) == hostName; });
}

uint32_t RememberedNames::findDos(std::string_view dosName) const {
  return byDos_.find(hashText(dosName), [&](uint32_t p) { return dosIs(p, dosName); });
}

// After a→X and then b→X, a's offset is still found by host name, but X now leads to b's pair, so
// a's no longer holds. The kNone test comes first because host(p) would read the store at that
// offset.
bool RememberedNames::holds(uint32_t p) const {
  return p != SlotIndex::kNone && findHost(host(p)) == p &&
         byDos_.find(dosHash(p), [&](uint32_t q) { return sameDos(q, p); }) == p;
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

// "readme.txt" with README.TXT takes 3 + 10 = 13 bytes, since the DOS name is derived. A stored
// DOS name must be shorter than 255 bytes, as that length is the kCapitals mark.
void RememberedNames::add(std::string_view hostName, std::string_view dosName) {
  uint32_t p = static_cast<uint32_t>(names_.size());
  bool inCapitals = isCapitalsOf(dosName, hostName);
  makeRoom(names_, kHeader + hostName.size() + dosName.size());
  names_.push_back(static_cast<char>(hostName.size() & 0xFF));
  names_.push_back(static_cast<char>(hostName.size() >> 8));
  names_.push_back(static_cast<char>(inCapitals ? kCapitals : dosName.size()));
  names_.append(hostName);
  if (!inCapitals) names_.append(dosName);
  ++pairs_;
  byHost_.put(
      p, hashText(hostName), [&](uint32_t other) { return host(other) == hostName; },
      [&](uint32_t other) { return hashText(host(other)); });
  byDos_.put(
      p, hashText(dosName), [&](uint32_t other) { return dosIs(other, dosName); },
      [&](uint32_t other) { return dosHash(other); });
}

// Neither name may be a view into this store, such as a result of hostOf, because add can move the
// bytes.
void RememberedNames::set(std::string_view hostName, std::string_view dosName) {
  uint32_t byHost = findHost(hostName), byDos = findDos(dosName);
  // Counted before add, which repoints the indexes. When both names lead to the same pair, it is
  // subtracted once.
  if (holds(byHost)) --live_;
  if (byDos != byHost && holds(byDos)) --live_;
  add(hostName, dosName);
  ++live_;
  dropEnded();
}

void RememberedNames::reserve(size_t pairs, size_t nameBytes) {
  makeRoom(names_, pairs * kHeader + nameBytes);
  byHost_.reserve(pairs_ + pairs, [&](uint32_t p) { return hashText(host(p)); });
  byDos_.reserve(pairs_ + pairs, [&](uint32_t p) { return dosHash(p); });
}

// Pairs that ended are dropped once they outnumber those that hold.
void RememberedNames::dropEnded() {
  // With 64 pairs stored, 33 live ones leave the store alone and 32 cause a rebuild.
  if (pairs_ < 64 || pairs_ < 2 * live_) return;
  RememberedNames kept;
  kept.names_.reserve(names_.size());
  for (size_t p = 0; p < names_.size();) {
    // add rather than set, so that the rebuild does not start another; live_ is filled in
    // afterwards.
    if (holds(static_cast<uint32_t>(p))) kept.add(host(static_cast<uint32_t>(p)), dos(static_cast<uint32_t>(p)));
    uint8_t dosLength = static_cast<uint8_t>(names_[p + 2]);
    p += kHeader + hostLength(static_cast<uint32_t>(p)) + (dosLength == kCapitals ? 0 : dosLength);
  }
  kept.live_ = kept.pairs_;
  *this = std::move(kept);
}

}  // namespace pcside::dos::hostfs
