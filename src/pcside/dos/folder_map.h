// The DOS view of one host folder: which host entries DOS sees and the DOS
// name of each, from the folder's kept listing (see hostfs/listing_cache).
#pragma once

#include <optional>
#include <string>

#include "pcside/dos/hostfs/folder_listing.h"

namespace pcside::dos {

struct FolderEntry {
  std::string hostName;
  std::string dosName;
  // A link to a host program outside the drive: it can be run and its link
  // removed or renamed, but DOS reaches nothing of its target otherwise.
  bool outsideLink = false;
};

// The entry of a DOS name (upper-case 8.3) in a folder; rootReal is the
// real path of the drive's root.
// `seen` as for hostfs::listingOf.
std::optional<FolderEntry> findEntry(const std::string& hostDir, const std::string& rootReal,
                                     const std::string& dosName, const hostfs::FolderStamp* seen = nullptr);

using hostfs::insideRoot;

}  // namespace pcside::dos
