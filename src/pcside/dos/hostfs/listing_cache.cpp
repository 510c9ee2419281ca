#include "pcside/dos/hostfs/listing_cache.h"

#include <malloc.h>

#include <list>

namespace pcside::dos::hostfs {
namespace {

constexpr size_t kKeptFolders = 16;
constexpr size_t kKeptEntries = 200'000;
constexpr size_t kTrimAfterEntries = 2'000;

struct Cache {
  uint64_t powerOnId = 0;
  std::list<std::shared_ptr<Listing>> recent;  // most recently used first
};

Cache& cache() {
  static Cache c;
  uint64_t id = powerOn();
  if (c.powerOnId != id) {
    c.recent.clear();
    c.powerOnId = id;
  }
  return c;
}

std::list<std::shared_ptr<Listing>>::iterator find(Cache& c, const std::string& hostDir) {
  for (auto it = c.recent.begin(); it != c.recent.end(); ++it)
    if ((*it)->hostDir == hostDir) return it;
  return c.recent.end();
}

void trim(Cache& c) {
  size_t entries = 0;
  for (const auto& l : c.recent) entries += l->size();
  while (c.recent.size() > 1 && (c.recent.size() > kKeptFolders || entries > kKeptEntries)) {
    entries -= c.recent.back()->size();
    c.recent.pop_back();
  }
}

// A kept listing of ours changed: it stands for the folder as it is now.
void restamp(Listing& listing) {
  FolderStamp stamp;
  if (stampFolder(listing.hostDir, stamp)) listing.stamp = stamp;
  listing.settled = false;
}

}  // namespace

std::shared_ptr<Listing> listingOf(const std::string& hostDir, const std::string& rootReal, Purpose purpose) {
  Cache& c = cache();
  auto it = find(c, hostDir);
  if (it != c.recent.end()) {
    std::shared_ptr<Listing> kept = *it;
    c.recent.erase(it);
    FolderStamp now;
    if (kept->rootReal == rootReal && stampFolder(hostDir, now) && now == kept->stamp &&
        (kept->settled || purpose == Purpose::Lookup)) {
      c.recent.push_front(kept);
      return kept;
    }
  }
  auto fresh = std::make_shared<Listing>();
  if (!readListing(hostDir, rootReal, *fresh)) return nullptr;
  c.recent.push_front(fresh);
  trim(c);
  // Naming a big folder's entries takes far more room for a moment than
  // its listing keeps: that room goes back to the system.
  if (fresh->size() >= kTrimAfterEntries) malloc_trim(0);
  return fresh;
}

void noteAdded(const std::string& hostDir, const std::string& hostName, const std::string& dosName) {
  Cache& c = cache();
  auto it = find(c, hostDir);
  if (it == c.recent.end()) return;
  Listing& listing = **it;
  std::optional<std::string_view> owner = rememberedNames(listing.stamp.key).hostOf(dosName);
  if (owner && *owner != hostName)
    rememberName(listing.stamp.key, hostName, dosName);
  listing.add(hostName, dosName, false);
  restamp(listing);
}

void noteRemoved(const std::string& hostDir, const std::string& hostName) {
  Cache& c = cache();
  auto it = find(c, hostDir);
  if (it == c.recent.end()) return;
  (*it)->remove(hostName);
  restamp(**it);
}

void forgetListings() { cache().recent.clear(); }

}  // namespace pcside::dos::hostfs
