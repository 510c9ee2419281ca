/*
 * Each lookup or change goes through synced(), which brings a map from path to record offset,
 * private to this program, up to date with the machine's log before it is used. Bits are then read
 * or overwritten in the record itself, so a change needs no new record. A path the map does not
 * know is appended to the log and entered in the map.
 */
#include "pcside/dos/attribute_fallback.h"

#include <string_view>
#include <unordered_map>

#include "pcside/dos/hostfs/short_name_memory.h"
#include "pcside/machine.h"
#include "pcside/machine_log.h"

namespace pcside::dos {
namespace {

// A record is the bits (kGone once the entry is forgotten) and the path.
constexpr uint8_t kGone = 0xFF;

struct Index {
  uint64_t powerOnId = 0;
  const MachineState* state = nullptr;
  LogCursor readUpTo;
  std::unordered_map<std::string, uint64_t> recordOf;  // path -> the record's offset in the file
};

Index& index() {
  static Index i;
  return i;
}

Index& synced() {
  Index& i = index();
  MachineState& m = machine();
  uint64_t powerOnId = hostfs::powerOn();
  // Offsets belong to one run of one machine, so a new power-on or another state object starts the
  // index empty and rereads the log.
  if (i.powerOnId != powerOnId || i.state != &m) {
    i = Index{};
    i.powerOnId = powerOnId;
    i.state = &m;
  }
  readNewRecords(m.attrFallback, i.readUpTo, [&](std::string_view r, uint64_t at) {
    // A record of one byte holds no path and is skipped.
    if (r.size() > 1) i.recordOf[std::string(r.substr(1))] = at;
  });
  return i;
}

// The bits byte of the path's record, nullptr when it has none.
uint8_t* bitsOf(Index& i, const std::string& hostPath) {
  auto it = i.recordOf.find(hostPath);
  return it == i.recordOf.end() ? nullptr : reinterpret_cast<uint8_t*>(machineBytesAt(it->second));
}

}  // namespace

std::optional<uint8_t> fallbackBits(const std::string& hostPath) {
  uint8_t* bits = bitsOf(synced(), hostPath);
  if (!bits || *bits == kGone) return std::nullopt;
  return *bits;
}

bool keepFallbackBits(const std::string& hostPath, uint8_t bits) {
  Index& i = synced();
  // A forgotten path still has its record, so this also revives it in place.
  if (uint8_t* kept = bitsOf(i, hostPath)) {
    *kept = bits;
    return true;
  }
  if (hostPath.empty() || hostPath.size() >= static_cast<size_t>(kHostPathSize)) return false;
  std::string record = static_cast<char>(bits) + hostPath;
  uint64_t at = 0;
  if (!appendRecord(machine().attrFallback, i.readUpTo, record, &at)) return false;
  i.recordOf[hostPath] = at;
  return true;
}

void moveFallbackBits(const std::string& from, const std::string& to) {
  std::optional<uint8_t> bits = fallbackBits(from);
  if (!bits) return;
  // Forgetting comes first so that a move onto the same path ends with the bits kept.
  forgetFallbackBits(from);
  keepFallbackBits(to, *bits);
}

void forgetFallbackBits(const std::string& hostPath) {
  if (uint8_t* bits = bitsOf(synced(), hostPath)) *bits = kGone;
}

void forgetFallbackIndex() { index() = Index{}; }

}  // namespace pcside::dos
