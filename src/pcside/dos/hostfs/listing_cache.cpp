#include "pcside/dos/hostfs/listing_cache.h"

#include <malloc.h>

#include <list>

#include "pcside/dos/hostfs/shared_listings.h"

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

// A kept listing of ours changed: it stands for the folder as it is now,
// and is left for the next program.
void restamp(Listing& listing) {
  FolderStamp stamp;
  if (stampFolder(listing.hostDir, stamp)) listing.stamp = stamp;
  listing.settled = false;
  listing.changes = countChange(listing.stamp.key);
  shareListing(listing);
}

// The kept listing our change is to be applied to: only one that has seen
// every change of ours before (else it is dropped, to be read again). A
// change with no listing kept is counted all the same.
std::shared_ptr<Listing> changedListing(const std::string& hostDir) {
  Cache& c = cache();
  auto it = find(c, hostDir);
  if (it != c.recent.end() && (*it)->changes == changesOf((*it)->stamp.key)) return *it;
  if (it != c.recent.end()) c.recent.erase(it);
  FolderStamp stamp;
  if (stampFolder(hostDir, stamp)) countChange(stamp.key);
  return nullptr;
}

}  // namespace

std::shared_ptr<Listing> listingOf(const std::string& hostDir, const std::string& rootReal, Purpose purpose,
                                   const FolderStamp* seen) {
  Cache& c = cache();
  std::shared_ptr<Listing> kept;
  if (auto it = find(c, hostDir); it != c.recent.end()) {
    kept = *it;
    c.recent.erase(it);
  }
  FolderStamp now;
  if (seen) now = *seen;
  else if (!stampFolder(hostDir, now)) return nullptr;
  uint32_t changes = changesOf(now.key);
  auto current = [&](const Listing& l) {
    return l.rootReal == rootReal && l.stamp == now && l.changes == changes && (l.settled || purpose == Purpose::Lookup);
  };
  if (!kept || !current(*kept)) {
    kept = std::make_shared<Listing>();
    // The listing another program of ours left, when the folder is still as
    // it was left; else the folder is read.
    if (!sharedListing(hostDir, rootReal, *kept) || !current(*kept)) {
      if (!readListing(hostDir, rootReal, *kept)) return nullptr;
      kept->changes = changes;
      shareListing(*kept);
      // Naming a big folder's entries takes far more room for a moment than
      // its listing keeps: that room goes back to the system.
      if (kept->size() >= kTrimAfterEntries) malloc_trim(0);
    }
  }
  c.recent.push_front(kept);
  trim(c);
  return kept;
}

void noteAdded(const std::string& hostDir, const std::string& hostName, const std::string& dosName) {
  std::shared_ptr<Listing> listing = changedListing(hostDir);
  if (!listing) return;
  std::optional<std::string_view> owner = rememberedNames(listing->stamp.key).hostOf(dosName);
  if (owner && *owner != hostName)
    rememberName(listing->stamp.key, hostName, dosName);
  listing->add(hostName, dosName, false);
  restamp(*listing);
}

void noteRemoved(const std::string& hostDir, const std::string& hostName) {
  std::shared_ptr<Listing> listing = changedListing(hostDir);
  if (!listing) return;
  listing->remove(hostName);
  restamp(*listing);
}

void forgetListings() { cache().recent.clear(); }

}  // namespace pcside::dos::hostfs
