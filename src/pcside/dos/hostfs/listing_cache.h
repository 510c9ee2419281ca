// The listings of the folders used lately, kept while each folder is
// unchanged. A few folders are kept (and at most so many entries in all),
// so a search left unfinished holds nothing of its own.
#pragma once

#include <memory>
#include <string>

#include "pcside/dos/hostfs/folder_listing.h"

namespace pcside::dos::hostfs {

enum class Purpose {
  Lookup,  // finding one name: a listing our own writes kept up to date will do
  Search,  // listing the folder: a change hidden within the time granularity must show
};

// The folder's listing, read again when the folder changed since. Null when
// the folder cannot be read. `seen`: the folder's stamp as the caller took
// it a moment ago (resolving a path), so that it is not taken again.
std::shared_ptr<Listing> listingOf(const std::string& hostDir, const std::string& rootReal, Purpose purpose,
                                   const FolderStamp* seen = nullptr);

// Our own changes to a folder, applied to its kept listing (if any).
void noteAdded(const std::string& hostDir, const std::string& hostName, const std::string& dosName);
void noteRemoved(const std::string& hostDir, const std::string& hostName);

// Forgets every listing (tests that change the host behind a stamp).
void forgetListings();

}  // namespace pcside::dos::hostfs
