#include "pcside/dos/folder_map.h"

#include "pcside/dos/hostfs/listing_cache.h"

namespace pcside::dos {

std::optional<FolderEntry> findEntry(const std::string& hostDir, const std::string& rootReal,
                                     const std::string& dosName) {
  auto listing = hostfs::listingOf(hostDir, rootReal, hostfs::Purpose::Lookup);
  if (!listing) return std::nullopt;
  auto it = listing->byDos.find(dosName);
  if (it == listing->byDos.end()) return std::nullopt;
  return FolderEntry{it->second->first, dosName, it->second->second.outsideLink};
}

}  // namespace pcside::dos
