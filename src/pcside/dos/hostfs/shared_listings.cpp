#include "pcside/dos/hostfs/shared_listings.h"

#include <algorithm>
#include <cstring>

#include "pcside/dos/hostfs/slot_index.h"
#include "pcside/machine.h"

namespace pcside::dos::hostfs {
namespace {

constexpr uint32_t kPage = 4096;
constexpr uint32_t kLeastRoom = kPage;
// Some 5,000 entries of short names: a bigger folder is read by each
// program, as its reading costs far more than the room would save.
constexpr uint32_t kMostPerListing = 128 << 10;
// Room is given once per power-on: what the machine file grows by at most.
constexpr uint32_t kMostRoom = 512 << 10;

SharedListings& shared() { return machine().sharedListings; }

uint64_t folderHash(const std::string& hostDir, const std::string& rootReal) {
  uint64_t h = hashText(rootReal, hashText(hostDir));
  return h ? h : 1;
}

size_t countAt(const FolderKey& folder) {
  uint64_t h = folder.device * 0x9E3779B97F4A7C15ull ^ folder.inode * 0xC2B2AE3D27D4EB4Full;
  return static_cast<size_t>((h >> 32) % kFolderChangeCounts);
}

// The slot's room lies inside the machine file (a damaged machine's may not).
bool roomInside(const SharedListing& slot) {
  uint64_t fileBytes = machine().fileBytes;
  return slot.offset >= kMachineFixedBytes && slot.offset % kPage == 0 && slot.offset <= fileBytes &&
         slot.capacity <= fileBytes - slot.offset && slot.used <= slot.capacity;
}

SharedListing* slotOf(uint64_t hash) {
  for (SharedListing& slot : shared().slots)
    if (slot.folderHash == hash) return &slot;
  return nullptr;
}

SharedListing& leastLatelyUsed() {
  SharedListings& s = shared();
  return *std::min_element(std::begin(s.slots), std::end(s.slots),
                           [](const SharedListing& a, const SharedListing& b) { return a.lastUse < b.lastUse; });
}

void drop(SharedListing& slot) {
  slot.folderHash = 0;
  slot.used = 0;
  slot.lastUse = 0;
}

}  // namespace

uint32_t changesOf(const FolderKey& folder) { return shared().changes[countAt(folder)]; }

uint32_t countChange(const FolderKey& folder) { return ++shared().changes[countAt(folder)]; }

void shareListing(const Listing& listing) {
  std::string bytes;
  uint64_t hash = folderHash(listing.hostDir, listing.rootReal);
  SharedListing* slot = slotOf(hash);
  if (!listing.encode(bytes, kMostPerListing)) {
    if (slot) drop(*slot);
    return;
  }
  if (!slot) slot = &leastLatelyUsed();
  drop(*slot);
  SharedListings& s = shared();
  if (slot->offset == 0 || !roomInside(*slot) || slot->capacity < bytes.size()) {
    uint32_t want = std::clamp<uint32_t>((static_cast<uint32_t>(bytes.size()) * 3 / 2 + kPage - 1) / kPage * kPage,
                                         kLeastRoom, kMostPerListing);
    if (want > kMostRoom - std::min(s.roomBytes, kMostRoom)) return;
    uint64_t at = growMachine(want);
    if (at == 0) return;
    slot->offset = at;
    slot->capacity = want;
    s.roomBytes += want;
  }
  // `used` stays 0 until the bytes are all there: a program killed while
  // it writes leaves no listing behind.
  std::memcpy(machineBytesAt(slot->offset), bytes.data(), bytes.size());
  slot->used = static_cast<uint32_t>(bytes.size());
  slot->folderHash = hash;
  slot->lastUse = ++s.uses;
}

bool sharedListing(const std::string& hostDir, const std::string& rootReal, Listing& listing) {
  SharedListing* slot = slotOf(folderHash(hostDir, rootReal));
  if (!slot || slot->used == 0 || !roomInside(*slot)) return false;
  if (!listing.decode(std::string_view(machineBytesAt(slot->offset), slot->used)) || listing.hostDir != hostDir ||
      listing.rootReal != rootReal)
    return false;
  slot->lastUse = ++shared().uses;
  return true;
}

void forgetSharedListings() {
  for (SharedListing& slot : shared().slots) drop(slot);
}

}  // namespace pcside::dos::hostfs
