#include "pcside/dos/folder_map.h"

#include "pcside/dos/hostfs/listing_cache.h"

namespace pcside::dos {

std::optional<FolderEntry> findEntry(const std::string& hostDir, const std::string& rootReal,
                                     const std::string& dosName, const hostfs::FolderStamp* seen) {
  auto listing = hostfs::listingOf(hostDir, rootReal, hostfs::Purpose::Lookup, seen);
  if (!listing) return std::nullopt;
  // Only a name in its DOS form is found: the FCB form alone would also
  // take a name cut to 8.3.
  names::Fcb fcb = names::nameFcb(dosName);
  if (names::fcbText(fcb) != dosName) return std::nullopt;
  const hostfs::ListedEntry* entry = listing->withDosName(fcb);
  if (!entry) return std::nullopt;
  return FolderEntry{std::string(listing->hostView(*entry)), dosName, entry->outsideLink};
}

}  // namespace pcside::dos
